#pragma once
// A game in a browser page and the page around it (web/index.html): what the page asked for in
// its address, and what the game tells it, through the functions it may define on
// `window.escort` (onTrace, onFirstFrame, onSaved, onMessage). Only the browser's build has these.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace escort::platform {

// The page's query string, without its "?".
std::string pageQuery();

// Calls window.escort[function](text) when the page defined it, and with no text when `text` is
// empty and `withText` false.
void tellPage(std::string_view function, std::string_view text, bool withText = true);

// A stream whose every line goes to window.escort[function], and to the browser's console as
// well when `console` is set.
std::unique_ptr<std::ostream> pageLines(std::string function, bool console);

// Where the page put the save, and whether this tab may write it (src/web/before-main.js).
struct PageSave {
    std::string folder;  // in the game's file system, kept in IndexedDB
    enum class Lock {
        Held,  // this tab's: it saves
        HeldByAnotherTab,  // it plays without saving
        NoLocks,  // the browser has no Web Locks (a page not served securely): it saves unguarded
    } lock = Lock::NoLocks;
};
PageSave pageSave();

}  // namespace escort::platform
