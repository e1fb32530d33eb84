'use strict';
// Starts Debian's headless Chromium with a fresh profile and drives it over its debugging pipe.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { CdpConnection } = require('./cdp');
const { Page } = require('./page');

// CHROMIUM names the browser; otherwise the first of these found on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium, or set CHROMIUM to its path');
}

// The flags every run needs: a quiet browser that fetches nothing of its own, WebGL 2 drawn by
// SwiftShader on the CPU (no GPU here), and no sandbox only where the tests run as root, which
// Chromium refuses otherwise. Unpaced, a page's animation frames come as fast as it draws them,
// not at the screen's 60 a second: tests that hand out frames themselves (?step=1) see the same
// game in a tenth of the time, since putting each frame on a screen is the slow part on a CPU.
// A benchmark of the frame's pace asks for paced frames.
function chromiumArgs({ userDataDir, webgl, paced }) {
  const args = [
    '--headless',
    '--remote-debugging-pipe',
    `--user-data-dir=${userDataDir}`,
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-extensions',
    '--disable-default-apps',
    '--disable-breakpad',
    '--metrics-recording-only',
    '--password-store=basic',
    '--mute-audio',
    '--autoplay-policy=user-gesture-required',
    // A page in the background must keep its frames: the tests and the benchmarks own the clock.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (webgl) {
    args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist');
  } else {
    args.push('--disable-webgl', '--disable-webgl2', '--disable-3d-apis');
  }
  if (!paced) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

class Browser {
  constructor(child, connection, userDataDir) {
    this.child = child;
    this.connection = connection;
    this.userDataDir = userDataDir;
    this.stderrTail = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => {
      this.stderrTail = (this.stderrTail + text).slice(-4000);
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  send(method, params) {
    return this.connection.send(method, params);
  }

  // A new tab, attached with a flat session, its domains enabled.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this.connection, sessionId, targetId);
    await page.enable();
    return page;
  }

  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.send('Browser.close').catch(() => {});
      const killer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await this.exited;
      clearTimeout(killer);
    }
    fs.rmSync(this.userDataDir, { recursive: true, force: true });
  }
}

// A test stopped by a signal exits through 'exit', so that its browsers are killed too.
let stoppingOnSignals = false;
function stopOnSignals() {
  if (stoppingOnSignals) return;
  stoppingOnSignals = true;
  for (const signal of ['SIGTERM', 'SIGINT']) process.once(signal, () => process.exit(128 + os.constants.signals[signal]));
}

// Starts a browser with a new empty profile. webgl: false starts one without WebGL at all;
// paced: true keeps animation frames to the screen's pace.
async function launchChromium({ webgl = true, paced = false, extraArgs = [] } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'escort-chromium-'));
  const args = [...chromiumArgs({ userDataDir, webgl, paced }), ...extraArgs, 'about:blank'];
  const child = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  const connection = new CdpConnection(child.stdio[3], child.stdio[4]);
  const browser = new Browser(child, connection, userDataDir);
  // A test that dies takes its browser with it: Chromium outlives a closed debugging pipe.
  const killWithUs = () => {
    child.kill('SIGKILL');
    fs.rmSync(userDataDir, { recursive: true, force: true, maxRetries: 3 });
  };
  process.once('exit', killWithUs);
  stopOnSignals();
  child.on('exit', (code, signal) => {
    process.removeListener('exit', killWithUs);
    connection.close(`the browser exited (${signal || code})`);
  });
  try {
    await browser.send('Browser.getVersion');
  } catch (error) {
    await browser.close();
    throw new Error(`Chromium did not start: ${error.message}\n${browser.stderrTail}`);
  }
  return browser;
}

module.exports = { launchChromium, findChromium, chromiumArgs };
