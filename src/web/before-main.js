// Before the game's main(): the save taken from the browser's storage and this tab's hold on
// it, a recording fetched when the address names one, and the sound let out on the first tap.
// Emscripten puts this at the top of escort.js, where FS and IDBFS are its own.

(function () {
  const params = new URLSearchParams(location.search);
  // The same names the game takes (app/PageOptions.cpp); anything else is the game's default.
  const asked = params.get("data") || "";
  const name = /^[A-Za-z0-9_-]{1,64}$/.test(asked) ? asked : "escort";
  // IDBFS names its IndexedDB database after the folder: "/saves/NAME".
  const folder = "/saves/" + name;
  const replay = params.get("replay");

  // 0: this tab holds the save's lock; 1: another tab does; 2: the browser has no Web Locks
  // (a page not served over https or from localhost), and the tab saves unguarded.
  function takeLock() {
    return new Promise((resolve) => {
      if (!navigator.locks || typeof navigator.locks.request !== "function") return resolve(2);
      navigator.locks
        .request("escort-save:" + name, { ifAvailable: true }, (lock) => {
          if (!lock) return resolve(1);
          resolve(0);
          // Held until the tab goes.
          return new Promise(() => {});
        })
        .catch(() => resolve(2));
    });
  }

  function fetchRecording() {
    if (!replay) return Promise.resolve();
    return fetch(replay)
      .then((response) => {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => FS.writeFile("/replay.rec", new Uint8Array(bytes)))
      .catch((error) => {
        const line = "escort: the recording " + replay + " could not be fetched (" + error.message + ")";
        console.error(line);
        if (window.escort && typeof window.escort.onMessage === "function") window.escort.onMessage(line);
      });
  }

  function openSave() {
    addRunDependency("save");
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    Promise.all([takeLock(), fetchRecording()]).then(([lock]) => {
      Module.escortSave = { folder: folder, lock: lock };
      FS.syncfs(true, (error) => {
        if (error) console.error("escort: the save could not be read from this browser's storage", error);
        removeRunDependency("save");
      });
    });
  }
  Module.preRun = [].concat(Module.preRun || [], [openSave]);

  // A phone lets a page make sound only from a tap's end (touchend, pointerup, click), and
  // emscripten resumes audio only on touchstart: each of these resumes it, if it is waiting.
  function letSoundOut() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended" && typeof context.resume === "function") context.resume();
  }
  for (const event of ["touchend", "pointerup", "click", "keydown"])
    document.addEventListener(event, letSoundOut, { capture: true, passive: true });
})();
