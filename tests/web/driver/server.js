'use strict';
// Serves a web build for a test or a benchmark: the same server as `make serve-web`, on a free
// port of 127.0.0.1, stopped (and awaited) by stop(). The build is build-web/ of this checkout,
// or the folder ESCORT_WEB_BUILD names.
const { spawn } = require('node:child_process');
const path = require('node:path');

const REPO = path.resolve(__dirname, '..', '..', '..');
const WEB_BUILD = process.env.ESCORT_WEB_BUILD || path.join(REPO, 'build-web');

async function startServer(folder = WEB_BUILD, { timeoutMs = 20000 } = {}) {
  const script = path.join(REPO, 'tools', 'serve-web.py');
  const child = spawn('python3', [script, '--root', folder, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, ESCORT_SERVE_QUIET: '1' },
  });
  let said = '';
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => fail(`no address within ${timeoutMs} ms`), timeoutMs);
    function fail(why) {
      clearTimeout(timer);
      child.kill('SIGKILL');
      reject(new Error(`tools/serve-web.py: ${why}\n${said}`));
    }
    const read = (text) => {
      said += text;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(said);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    };
    child.stdout.setEncoding('utf8');
    child.stderr.setEncoding('utf8');
    child.stdout.on('data', read);
    child.stderr.on('data', (text) => (said += text));
    child.once('exit', (code) => fail(`exited (${code}) before it served`));
  });
  child.removeAllListeners('exit');
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    url,
    folder,
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      child.kill('SIGTERM');
      const killer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(killer);
    },
  };
}

module.exports = { startServer, REPO, WEB_BUILD };
