'use strict';
// What the native game says of the same level, for the browser tests to compare with: the path
// its autoplay bot steers on a seed, and the saved state of a save folder.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { REPO } = require('./driver/server');

const ESCORT = process.env.ESCORT || path.join(REPO, 'build', 'escort');

// The bot's level on a fresh save at fps frames a second: where `object` stood, frame by frame,
// up to the level's result.
function botPath(scene, seed, object, { fps = 60, seconds = 60 } = {}) {
  const args = ['sim', '--scene', scene, '--bot', '--seed', String(seed), '--fps', String(fps), '--seconds', String(seconds)];
  const out = execFileSync(ESCORT, [...args, '--watch', object, '--trace', '-'], {
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'ignore'],
    maxBuffer: 256 * 1024 * 1024,
  });
  const lines = out.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
  const end = lines.findIndex((line) => line.event === 'result');
  if (end < 0) throw new Error(`the native bot reached no result on ${scene} at seed ${seed}`);
  const result = lines[end];
  if (!result.completed) throw new Error(`the native bot lost ${scene} at seed ${seed}: pick another seed`);
  const points = lines
    .slice(0, end)
    .filter((line) => line.event === 'watch' && line.object === object)
    .map((line) => ({ x: line.position[0], z: line.position[2] }));
  return { path: points, result };
}

// The saved state of files taken out of a save folder ({ name: bytes }), as `escort store` reads it.
function savedState(files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'escort-web-save-'));
  try {
    for (const [name, bytes] of Object.entries(files)) {
      fs.writeFileSync(path.join(folder, path.basename(name)), bytes);
    }
    const out = execFileSync(ESCORT, ['store', '--data', folder], { encoding: 'utf8' });
    const state = {};
    for (const [, key, value] of out.matchAll(/^\s+(\w+): (-?\d+)$/gm)) state[key] = Number(value);
    return state;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

module.exports = { botPath, savedState, ESCORT };
