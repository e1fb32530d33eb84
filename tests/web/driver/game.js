'use strict';
// The game in a tab: its page options, its frames handed out one by one, the trace lines it
// gives the page, the screen's design units turned into the finger's CSS pixels, the save read
// back out of IndexedDB.

// Canvases are laid out for a 9:16 screen 56.25 units across and 100 up, origin in the middle,
// y up; a taller screen keeps the width, a wider one the height.
const DESIGN = { width: 56.25, height: 100 };

function gameUrl(base, options = {}) {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(options)) {
    if (value !== undefined && value !== null && value !== false) query.set(key, String(value));
  }
  const text = query.toString();
  return text ? `${base}?${text}` : base;
}

class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
  }

  // Opens the game; with step: 1 it waits until the first frame can be run.
  async open(base, options = {}) {
    this.lines = [];
    await this.page.goto(gameUrl(base, options));
  }

  async reload() {
    this.lines = [];
    await this.page.reload();
  }

  // Runs frames (the page opened with step=1) and returns the trace lines they wrote.
  async frames(count, timeoutMs = 120000) {
    await withTimeout(this.page.evaluate(`escort.step(${count})`), timeoutMs, `${count} frames`);
    return this.readTrace();
  }

  // Runs frames a few at a time until a trace line answers; returns that line.
  async framesUntil(predicate, { maxFrames, chunk = 30, what = 'a trace line' }) {
    let run = 0;
    for (;;) {
      const found = this.lines.find(predicate);
      if (found) return found;
      if (run >= maxFrames) throw new Error(`no ${what} in ${maxFrames} frames`);
      await this.frames(chunk);
      run += chunk;
    }
  }

  // The trace lines written since the last read, parsed; all of them are kept in this.lines.
  async readTrace() {
    const texts = await this.page.evaluate(`escort.trace.slice(${this.lines.length})`);
    const fresh = texts.map((text) => JSON.parse(text));
    this.lines.push(...fresh);
    return fresh;
  }

  events(event, where = () => true) {
    return this.lines.filter((line) => line.event === event && where(line));
  }

  // The last position the trace gave of an object the page was asked to watch.
  position(object) {
    for (let i = this.lines.length - 1; i >= 0; i--) {
      const line = this.lines[i];
      if (line.event === 'watch' && line.object === object) return line.position;
    }
    throw new Error(`the trace has no position of ${object} (open the game with watch=${object})`);
  }

  // The canvas on the page, in CSS pixels, and the size of its drawing buffer.
  canvas() {
    return this.page.evaluate(`(() => {
      const box = canvas.getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height,
               bufferWidth: canvas.width, bufferHeight: canvas.height, ratio: devicePixelRatio };
    })()`);
  }

  // A point of the game's screen design (canvas units) as CSS pixels of the page.
  async pointOf(x, y) {
    const box = await this.canvas();
    const unit = Math.min(box.width / DESIGN.width, box.height / DESIGN.height);
    return { x: box.left + box.width / 2 + x * unit, y: box.top + box.height / 2 - y * unit };
  }

  // A finger's tap as a player makes it: down, held a few frames, up.
  async tap({ x, y }, holdFrames = 4) {
    await this.page.touchStart(x, y);
    await this.frames(holdFrames);
    await this.page.touchEnd();
    await this.frames(2);
  }

  // Every file of a save (data=NAME) as IndexedDB holds it: { path: Buffer }. The game keeps
  // each save in a database named after its folder, /saves/NAME.
  async savedFiles(data = 'escort') {
    const files = await this.page.evaluate(`(async () => {
      const files = {};
      for (const name of [${JSON.stringify(`/saves/${data}`)}]) {
        const db = await new Promise((ok, fail) => {
          const open = indexedDB.open(name);
          open.onsuccess = () => ok(open.result);
          open.onerror = () => fail(open.error);
        });
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); continue; }
        const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
        const keys = await new Promise((ok) => { const r = store.getAllKeys(); r.onsuccess = () => ok(r.result); });
        const values = await new Promise((ok) => { const r = store.getAll(); r.onsuccess = () => ok(r.result); });
        keys.forEach((key, i) => {
          const contents = values[i] && values[i].contents;
          if (contents) files[key] = btoa(Array.from(contents, (b) => String.fromCharCode(b)).join(''));
        });
        db.close();
      }
      return files;
    })()`);
    return Object.fromEntries(Object.entries(files).map(([key, text]) => [key, Buffer.from(text, 'base64')]));
  }
}

function withTimeout(promise, timeoutMs, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not run within ${timeoutMs} ms`)), timeoutMs);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

module.exports = { Game, gameUrl, DESIGN };
