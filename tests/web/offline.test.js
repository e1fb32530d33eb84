'use strict';
// The game kept on the phone: after one visit it loads and plays with the network gone, and a
// new build, once served, takes over at a later start of the game without mixing with the old.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launchChromium } = require('./driver/chromium');
const { startServer, REPO, WEB_BUILD } = require('./driver/server');
const { Game } = require('./driver/game');
const { PHONES } = require('./phones');
const { startButton } = require('./layout');


// Opens the game and waits until the worker has kept every file of the build.
async function visitAndKeep(game, url, options) {
  await game.open(url, options);
  await game.frames(3);
  return game.page.waitFor(
    `navigator.serviceWorker.ready.then(async (ready) => {
      if (!ready.active) return false;
      const names = await caches.keys();
      return names.length === 1 && names[0];
    })`,
    { what: 'the worker to keep the build' }
  );
}

test('after one visit the game loads and plays with the network gone', async () => {
  const server = await startServer();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.emulatePhone(PHONES[0]);
    const game = new Game(page);
    const fetched = new Set();
    page.on('Network.requestWillBeSent', ({ request }) => {
      const url = new URL(request.url);
      if (url.origin + '/' === server.url) fetched.add(url.pathname);
    });
    const options = { scene: 'runner', seed: 1, fixedFps: 30, trace: 1, step: 1, watch: 'Hero', mute: 1 };
    const kept = await visitAndKeep(game, server.url, options);
    assert.notEqual(kept, 'escort-unstamped', 'the web build named its version in the worker');
    const keptFiles = await page.evaluate(`caches.open(${JSON.stringify(kept)})
      .then((cache) => cache.keys()).then((requests) => requests.map((r) => new URL(r.url).pathname))`);
    const missing = [...fetched].filter((file) => file !== '/' && file !== '/sw.js' && !keptFiles.includes(file));
    assert.deepEqual(missing, [], 'every file the game fetched is kept');

    await server.stop();
    await page.setOffline(true);
    assert.equal(await page.evaluate('fetch("escort.js?not-kept").then(() => "reached", () => "cut")'), 'cut');

    await game.reload();
    await game.frames(5);
    assert.equal(game.events('scene')[0]?.name, 'runner', 'the game started from what the phone kept');
    await game.tap(await game.pointOf(...startButton('runner')));
    const startedAt = game.position('Hero')[2];
    await game.frames(60);
    const ranTo = game.position('Hero')[2];
    assert.ok(ranTo - startedAt > 10, `the hero ran with no network (z ${startedAt} -> ${ranTo})`);
    assert.equal(await page.evaluate(`document.getElementById('message').hidden`), true, 'no message stands over it');
  } finally {
    await browser.close();
    await server.stop();
  }
});

test('a new build takes over at a later start, never mixed with the one kept before', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'escort-web-build-'));
  fs.cpSync(WEB_BUILD, folder, { recursive: true });
  const server = await startServer(folder);
  const browser = await launchChromium();
  // One start of the game: which builds the phone keeps, and the manifest the page was served.
  // findsNew: wait for the worker to have fetched a new build before the game is closed.
  const visit = async ({ findsNew = false } = {}) => {
    const page = await browser.newPage();
    await page.emulatePhone(PHONES[1]);
    const game = new Game(page);
    await game.open(server.url, { step: 1, fixedFps: 60, mute: 1 });
    await game.frames(3);
    const seen = await page.evaluate(`Promise.all([caches.keys(),
      fetch('manifest.webmanifest').then((reply) => reply.json()).then((manifest) => manifest.description)])`);
    if (findsNew) {
      await page.waitFor('navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)', {
        what: 'the new build to be fetched',
      });
    }
    await browser.send('Target.closeTarget', { targetId: page.targetId });
    return seen;
  };
  try {
    const page = await browser.newPage();
    const first = await visitAndKeep(new Game(page), server.url, { step: 1, fixedFps: 60, mute: 1 });
    await browser.send('Target.closeTarget', { targetId: page.targetId });

    // The next build: one file changed, the worker stamped again as the web build does.
    const manifestFile = path.join(folder, 'manifest.webmanifest');
    const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
    const oldDescription = manifest.description;
    manifest.description = `${oldDescription} (the next build)`;
    fs.writeFileSync(manifestFile, JSON.stringify(manifest));
    execFileSync('python3', [path.join(REPO, 'tools', 'stamp-web.py'), folder], { stdio: 'ignore' });

    // The start that finds it plays the kept build whole, while the new one is fetched.
    const [namesThen, descriptionThen] = await visit({ findsNew: true });
    assert.ok(namesThen.includes(first), 'the kept build still served the start that found the new one');
    assert.equal(descriptionThen, oldDescription, 'and all of it came from the kept build');

    // A later start plays the new build, and the old one is gone from the phone. The new worker
    // takes over once the last page of the old is gone, which a busy machine may take a moment
    // to finish after the tab is closed: a start before then still plays the old build whole.
    let names;
    let description;
    for (let starts = 1; starts <= 5; starts++) {
      [names, description] = await visit();
      if (!names.includes(first)) break;
      assert.equal(description, oldDescription, 'a start before the new build took over is wholly the old');
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    assert.equal(names.length, 1, `one build kept: ${names}`);
    assert.notEqual(names[0], first);
    assert.equal(description, manifest.description, 'the new build is the one served');
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
