'use strict';
// The page around the game: the loading bar, the one-line messages, what the game tells the page
// (window.escort), the frames handed out one by one for a driver that asks, and the service worker
// that keeps the game on the phone.
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const statusLine = loading.querySelector('.status');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');

  // A stop the player must see: one line instead of the game, never a frozen or blank screen.
  function stop(text) {
    message.textContent = text;
    message.hidden = false;
    loading.hidden = true;
  }

  function oneLine(text) {
    const line = String(text).split('\n')[0].trim();
    return line.length > 140 ? line.slice(0, 137) + '...' : line;
  }

  let noticeTimer = 0;
  function say(text) {
    notice.textContent = oneLine(text);
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => (notice.hidden = true), 6000);
  }

  // Asked before anything is downloaded: without WebGL 2 there is nothing the game could draw.
  function hasWebGL2() {
    try {
      const probe = document.createElement('canvas').getContext('webgl2');
      probe?.getExtension('WEBGL_lose_context')?.loseContext(); // the game makes its own
      return !!probe;
    } catch (error) {
      return false;
    }
  }

  // The bar only moves forward: the data's bytes, then the last steps before the first frame.
  let shown = 0;
  function progress(fraction, text) {
    shown = Math.max(shown, Math.min(1, fraction));
    fill.style.width = (shown * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(shown * 100)));
    if (text !== undefined) statusLine.textContent = text;
  }

  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);

  const escort = (window.escort = {
    trace: [],
    messages: [],
    saves: 0,
    firstFrameAt: null,
    onFirstFrame() {
      escort.firstFrameAt = performance.now();
      progress(1, '');
      loading.hidden = true;
      keepOnThePhone();
    },
    onMessage(text) {
      escort.messages.push(text);
      console.warn(text);
      say(text);
    },
    onSaved() {
      escort.saves += 1;
    },
  });
  if (params.get('trace') === '1') escort.onTrace = (line) => escort.trace.push(line);

  // Bytes arrived of the two big files: the code (fetched here, below) and the data (reported by
  // the loader through setStatus). A file whose size is not known yet counts for nothing.
  const arrived = { code: [0, 0], data: [0, 0] };
  function showArrived() {
    const done = arrived.code[0] + arrived.data[0];
    const total = arrived.code[1] + arrived.data[1];
    if (total > 0) progress(0.05 + 0.85 * Math.min(1, done / total), `${megabytes(done)} / ${megabytes(total)} MB`);
  }

  // The game's code, fetched by the page so that its bytes move the bar as they arrive.
  async function fetchCode(file) {
    const reply = await fetch(file, { credentials: 'same-origin' });
    if (!reply.ok) throw new Error(`${file}: ${reply.status} ${reply.statusText}`);
    const size = Number(reply.headers.get('Content-Length')) || 0;
    if (!reply.body || !size) return reply;
    arrived.code = [0, size];
    const reader = reply.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) return controller.close();
        arrived.code[0] += value.byteLength;
        showArrived();
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: reply.headers });
  }

  let dependencies = 0;
  const Module = (window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (file) => file,
    setStatus(text) {
      const bytes = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (bytes && Number(bytes[2]) > 0) {
        arrived.data = [Number(bytes[1]), Number(bytes[2])];
        showArrived();
      }
    },
    monitorRunDependencies(left) {
      dependencies = Math.max(dependencies, left);
      if (dependencies > 0 && left === 0) progress(0.95, 'Starting...');
    },
    instantiateWasm(imports, receive) {
      const file = Module.locateFile('escort.wasm');
      fetchCode(file)
        .then((reply) =>
          WebAssembly.instantiateStreaming
            ? WebAssembly.instantiateStreaming(reply, imports)
            : reply.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports))
        )
        .then(({ instance, module }) => receive(instance, module))
        .catch((error) => stop(oneLine(`The game could not be started: ${error.message}`)));
      return {}; // the instance comes later, through receive
    },
    onAbort(what) {
      stop(oneLine(`The game stopped: ${what}`));
    },
  });

  // ?step=1: a frame runs only when a driver asks for it (escort.step(n) runs n frames), so a
  // test or a benchmark sees the same game however busy the machine is. Only with fixedFps.
  // Between steps the game's loop rests, not spinning on frames it would skip.
  if (params.get('step') === '1') {
    let granted = 0;
    let framesRun = 0;
    let resting = false;
    const waiting = [];
    const rest = () => {
      if (resting) return;
      resting = true;
      Module.pauseMainLoop();
    };
    Module.preMainLoop = () => {
      if (granted > 0) return true;
      rest();
      return false;
    };
    Module.postMainLoop = () => {
      framesRun += 1;
      granted -= 1;
      if (granted > 0) return;
      rest();
      waiting.splice(0).forEach((resolve) => resolve(framesRun));
    };
    escort.step = (frames) =>
      new Promise((resolve) => {
        granted += frames;
        waiting.push(resolve);
        if (resting) {
          resting = false;
          Module.resumeMainLoop();
        }
      });
    escort.framesRun = () => framesRun;
  }

  // Where a browser does not honour touch-action, the page refuses pinches, scrolls and menus.
  const refuse = (event) => event.preventDefault();
  document.addEventListener('touchmove', refuse, { passive: false });
  for (const type of ['gesturestart', 'gesturechange', 'contextmenu', 'dblclick', 'selectstart']) {
    document.addEventListener(type, refuse);
  }

  // The game sizes its drawing to the canvas when the window tells it of a resize. The safe area
  // can move the canvas with no resize of the window (the notch's side when the phone is
  // turned), so a change of the canvas's own size is told as one too.
  let drawnSize = '';
  new ResizeObserver(([entry]) => {
    const size = `${entry.contentRect.width}x${entry.contentRect.height}`;
    if (drawnSize && size !== drawnSize) window.dispatchEvent(new Event('resize'));
    drawnSize = size;
  }).observe(canvas);

  // Once the game has drawn, the service worker may keep its files for the next visit (not
  // sooner: its downloads would race the first load for the same bytes).
  let keeping = false;
  function keepOnThePhone() {
    if (keeping || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    keeping = true;
    // A kept build is checked against the server at every start (a phone's browser would wait
    // for the worker to go idle, which a game being played never lets it).
    navigator.serviceWorker
      .register('sw.js')
      .then((registration) => registration.active && registration.update())
      .catch((error) => console.warn(`the game cannot be kept for offline play: ${error.message}`));
  }

  // A file that fails to arrive before the first frame leaves nothing to play: say so. Later
  // errors are the game's to report; it plays on.
  window.addEventListener('error', (event) => {
    console.warn(`page: ${event.message}`);
    if (escort.firstFrameAt === null) stop(oneLine(`The game could not be loaded: ${event.message}`));
  });

  if (!hasWebGL2()) {
    stop('This game needs WebGL 2, which this browser does not offer.');
    return;
  }
  progress(0.02, 'Loading...');
  const game = document.createElement('script');
  game.src = 'escort.js';
  game.async = true;
  game.onerror = () => stop('The game could not be downloaded: check the connection and try again.');
  document.body.appendChild(game);
})();
