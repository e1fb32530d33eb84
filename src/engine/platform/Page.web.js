// What the browser's build of the engine calls in the page: each function is declared
// extern "C" beside its caller (Page.web.cpp, SaveFlush.web.cpp, audio/HapticMotor.web.cpp).
// Linked with --js-library (cmake/WebProgram.cmake).

mergeInto(LibraryManager.library, {
  // SDL's audio calls these from JavaScript of its own, which the link cannot see: brought in
  // with the first function here every game calls.
  escort_page_query__deps: ["$autoResumeAudioContext", "$dynCall"],
  // The query string without its "?", into `out` (room for `room` bytes); its length in bytes.
  escort_page_query: function (out, room) {
    const query = location.search.startsWith("?") ? location.search.substring(1) : location.search;
    stringToUTF8(query, out, room);
    return lengthBytesUTF8(query);
  },

  // window.escort[name](text), or window.escort[name]() without text, when the page has it.
  escort_tell_page: function (name, text, withText) {
    const page = typeof window !== "undefined" ? window.escort : undefined;
    const called = UTF8ToString(name);
    if (!page || typeof page[called] !== "function") return;
    try {
      if (withText) page[called](UTF8ToString(text));
      else page[called]();
    } catch (error) {
      console.error("escort." + called + " threw", error);
    }
  },

  escort_console: function (text) {
    console.log(UTF8ToString(text));
  },

  // Where before-main.js mounted the save, and this tab's hold on it: 0 held, 1 another tab's,
  // 2 no Web Locks in this browser.
  escort_save_folder: function (out, room) {
    const folder = Module.escortSave ? Module.escortSave.folder : "";
    stringToUTF8(folder, out, room);
    return lengthBytesUTF8(folder);
  },
  escort_save_lock: function () {
    return Module.escortSave ? Module.escortSave.lock : 2;
  },

  // After the frame the sync was in: by then each of its transactions has ended, so IndexedDB
  // only ever holds whole commits. The file is marked changed with a time of its own, later
  // than any before, since IDBFS copies only files whose time has changed and two commits can
  // fall in one millisecond. A request while a copy is under way is one more copy after it.
  escort_keep_soon: function (file) {
    const path = UTF8ToString(file);
    const keeping = Module.escortKeeping || (Module.escortKeeping = { busy: false, again: false, stamp: 0 });
    keeping.stamp = Math.max(Date.now(), keeping.stamp + 1);
    try {
      FS.utime(path, keeping.stamp, keeping.stamp);
    } catch (error) {
      // A journal already gone: the copy finds the folder as it is.
    }
    if (keeping.busy) {
      keeping.again = true;
      return;
    }
    keeping.busy = true;
    const tell = (name, text) => {
      const page = typeof window !== "undefined" ? window.escort : undefined;
      if (page && typeof page[name] === "function") page[name](text);
    };
    const copy = () => {
      keeping.again = false;
      FS.syncfs(false, (error) => {
        if (error) {
          const line = "escort: the save could not be kept in this browser's storage (" + error + ")";
          console.error(line);
          tell("onMessage", line);
        } else {
          tell("onSaved");
        }
        if (keeping.again) setTimeout(copy, 0);
        else keeping.busy = false;
      });
    };
    setTimeout(copy, 0);
  },

  escort_can_vibrate: function () {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
  },
  escort_vibrate: function (milliseconds) {
    try {
      navigator.vibrate(milliseconds);
    } catch (error) {
      // A page not yet tapped may not vibrate: the pulse is only traced.
    }
  },
});
