#pragma once
// The save in a browser lives in memory, in the game's file system, and is kept in IndexedDB
// (the folder mounted by src/web/before-main.js). What SQLite asks to be made lasting (each
// commit's sync) is copied there soon after, while the game plays on: the game never waits on it.

namespace escort::platform {

// Makes every SQLite file's sync a request to keep its folder in IndexedDB, once the frame it is
// in returns to the browser. Requests while one is under way are one more after it. Each copy
// that completes is told to the page (window.escort.onSaved).
void keepSavesInIndexedDb();

}  // namespace escort::platform
