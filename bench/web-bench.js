#!/usr/bin/env node
// The web build's figures in headless Chromium (SwiftShader's WebGL 2) on this machine, for
// bench/README.md: the download, gzipped; the first drawn frame from a cold and a warm cache; a
// recorded runner level played again at a phone's size, its frames' costs (the game's own work
// beside the native build's on the same road, the drawing, the whole frame and its p99); and
// the wasm heap at the end of the level.
//
//   node --experimental-websocket bench/web-bench.js [build-web] [build]   (Node 20; 22 needs no flag)
//
// It makes its own recording in the desktop window under Xvfb (escort play --input), and starts
// tools/serve-web.py and Chromium itself.
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const web = path.resolve(process.argv[2] || "build-web");
const native = path.resolve(process.argv[3] || "build");
const root = path.resolve(__dirname, "..");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
if (typeof WebSocket !== "function") {
  console.error("web-bench: this node has no WebSocket: run it with --experimental-websocket (Node 20) or Node 22");
  process.exit(2);
}

// The download: every file the page fetches, as a server compressing it would send it.
function downloadSize() {
  let raw = 0, gzipped = 0;
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isSymbolicLink()) continue;
      if (entry.isDirectory()) {
        // The page's own folders (icons/ ...), not the build's.
        if (!["CMakeFiles", "engine-include", "generated", "test-replays", ".cmake"].includes(entry.name)) walk(file);
        continue;
      }
      if (/^bake_ui_font|\.stamp$|^ui-font\.bin$|\.ninja|^CMake|\.cmake$/.test(entry.name)) continue;
      if (dir === web && !/\.(html|js|wasm|data|webmanifest|json|png|svg|ico|css)$/.test(entry.name)) continue;
      const bytes = fs.readFileSync(file);
      raw += bytes.length;
      gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
    }
  };
  walk(web);
  return { raw, gzipped };
}

// A runner level won in the desktop window, by the wall clock, recorded as a player's would be.
function recordInWindow() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "web-bench-"));
  execFileSync("xvfb-run", ["-a", "-s", "-screen 0 800x1000x24", path.join(native, "escort"), "play", "--data", data,
    "--input", path.join(root, "tests/run/scripts/win_cycle1.jsonl"), "--seed", "1", "--quit-after", "24", "--mute"],
    { stdio: "ignore" });
  const folder = path.join(data, "recordings");
  return path.join(folder, fs.readdirSync(folder)[0]);
}

function nativeSimulation(recording) {
  const start = process.hrtime.bigint();
  const run = require("child_process").spawnSync(path.join(native, "escort"), ["replay", recording], { encoding: "utf8" });
  const out = run.stdout + run.stderr;
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const frames = Number((out.match(/replayed (\d+) of/) || [0, 0])[1]);
  return { seconds, frames };
}

async function main() {
  const size = downloadSize();
  const recording = recordInWindow();
  fs.mkdirSync(path.join(web, "test-replays"), { recursive: true });
  fs.copyFileSync(recording, path.join(web, "test-replays", "bench.rec"));
  const nativeRun = nativeSimulation(recording);

  const port = 8700 + Math.floor(Math.random() * 200);
  const server = spawn("python3", [path.join(root, "tools/serve-web.py"), "--root", web, "--port", String(port)],
    { stdio: "ignore", env: { ...process.env, ESCORT_SERVE_QUIET: "1" } });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "web-bench-chromium-"));
  const debugPort = port + 1000;
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    `--remote-debugging-port=${debugPort}`, `--user-data-dir=${profile}`, "--no-first-run", "about:blank"];
  if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
  const chromium = spawn("chromium", flags, { stdio: "ignore" });
  try {
    let target;
    for (let i = 0; i < 100 && !target; i++) {
      await sleep(200);
      try { target = (await (await fetch(`http://127.0.0.1:${debugPort}/json`)).json()).find((t) => t.type === "page"); } catch (e) {}
    }
    const socket = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((resolve) => (socket.onopen = resolve));
    let next = 0;
    const waiting = new Map();
    socket.onmessage = (message) => {
      const m = JSON.parse(message.data);
      if (m.id && waiting.has(m.id)) { waiting.get(m.id)(m.result); waiting.delete(m.id); }
    };
    const send = (method, params = {}) => new Promise((resolve) => {
      const id = ++next; waiting.set(id, resolve); socket.send(JSON.stringify({ id, method, params }));
    });
    const value = async (expression) => (await send("Runtime.evaluate", { expression, returnByValue: true })).result.value;
    await send("Page.enable");
    await send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await send("Page.addScriptToEvaluateOnNewDocument", { source:
      "window.escort = { onFirstFrame() { window.benchFirst = performance.now(); }, onEnded() { window.benchEnded = 1; }," +
      " onFrameTime(t) { (window.benchFrames = window.benchFrames || []).push(t.split(' ').map(Number)); } };" });
    const url = `http://127.0.0.1:${port}/index.html?mute=1&data=bench`;
    const firstFrame = async (address) => {
      await send("Page.navigate", { url: address });
      for (let i = 0; i < 600; i++) { await sleep(50); const t = await value("window.benchFirst"); if (t) return t; }
      throw new Error("no first frame at " + address);
    };
    const cold = await firstFrame(url);
    const warm = [];
    for (let i = 0; i < 3; i++) warm.push(await firstFrame(url));
    await firstFrame(`http://127.0.0.1:${port}/index.html?mute=1&data=bench-replay&replay=test-replays/bench.rec`);
    for (let i = 0; i < 3000 && !(await value("window.benchEnded")); i++) await sleep(200);
    const frames = await value("window.benchFrames");
    const heap = await value("HEAP8.length");
    const sorted = (column) => frames.map((f) => f[column]).sort((a, b) => a - b);
    const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
    const p99 = (list) => list[Math.min(list.length - 1, Math.floor(list.length * 0.99))];
    const sim = sorted(0), draw = sorted(1), whole = sorted(2);
    const nativeMs = (nativeRun.seconds * 1000) / Math.max(nativeRun.frames, 1);
    const line = (name, figure) => console.log(`${name.padEnd(44)} ${figure}`);
    line("download, gzip -9 (raw)", `${(size.gzipped / 1e6).toFixed(2)} MB (${(size.raw / 1e6).toFixed(2)} MB)`);
    line("first drawn frame, cold cache", `${cold.toFixed(0)} ms`);
    line("first drawn frame, warm cache (median of 3)", `${warm.sort((a, b) => a - b)[1].toFixed(0)} ms`);
    line("frames played (recorded runner level)", `${frames.length}`);
    line("game's own work a frame, browser: mean, p99", `${mean(sim).toFixed(2)} ms, ${p99(sim).toFixed(2)} ms`);
    line("the same road natively (escort replay)", `${nativeMs.toFixed(2)} ms a frame (${nativeRun.frames} frames)`);
    line("drawing a frame (WebGL 2 calls): mean, p99", `${mean(draw).toFixed(2)} ms, ${p99(draw).toFixed(2)} ms`);
    line("whole frame in the browser: mean, p99", `${mean(whole).toFixed(2)} ms, ${p99(whole).toFixed(2)} ms`);
    line("wasm heap at the end of the level", `${(heap / 1048576).toFixed(0)} MiB`);
  } finally {
    chromium.kill();
    server.kill();
  }
}

main().catch((error) => { console.error("web-bench:", error.message); process.exit(1); });
