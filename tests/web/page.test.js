'use strict';
// The page as a phone app: it fills the screen inside the safe area at the device's pixel
// ratio, a drag never scrolls, zooms or selects, a bar fills while the files arrive, a browser
// without WebGL 2 is told so in one line, and the manifest and worker make it installable.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium } = require('./driver/chromium');
const { startServer } = require('./driver/server');
const { Game } = require('./driver/game');
const { decodePng } = require('./driver/png');
const { PHONES } = require('./phones');

const OPTIONS = { step: 1, fixedFps: 60, mute: 1 };

// A notch above and a home bar below, as on a tall phone; sideways when it is turned.
const UPRIGHT_INSETS = { top: 47, bottom: 34, left: 0, right: 0 };
const TURNED_INSETS = { top: 0, bottom: 21, left: 47, right: 47 };

describe('the page on a phone', () => {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  async function open(phone, insets = UPRIGHT_INSETS) {
    const page = await browser.newPage();
    await page.emulatePhone(phone);
    await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
    const game = new Game(page);
    await game.open(server.url, OPTIONS);
    await game.frames(3);
    return game;
  }

  const close = (game) => browser.send('Target.closeTarget', { targetId: game.page.targetId });

  function assertFillsSafeArea(box, width, height, insets, ratio, when) {
    const expected = {
      left: insets.left,
      top: insets.top,
      width: width - insets.left - insets.right,
      height: height - insets.top - insets.bottom,
    };
    assert.deepEqual(
      { left: box.left, top: box.top, width: box.width, height: box.height },
      expected,
      `${when}: the canvas covers the screen inside the safe area`
    );
    assert.deepEqual(
      [box.bufferWidth, box.bufferHeight],
      [Math.round(expected.width * ratio), Math.round(expected.height * ratio)],
      `${when}: the game draws at the device's pixel ratio (${ratio})`
    );
  }

  for (const phone of PHONES) {
    test(`${phone.name}: the canvas fills the safe area at pixel ratio ${phone.deviceScaleFactor}, upright and turned`, async () => {
      const game = await open(phone);
      try {
        const ratio = phone.deviceScaleFactor;
        assertFillsSafeArea(await game.canvas(), phone.width, phone.height, UPRIGHT_INSETS, ratio, 'upright');

        const turned = { ...phone, width: phone.height, height: phone.width };
        await game.page.send('Emulation.setDeviceMetricsOverride', {
          width: turned.width,
          height: turned.height,
          deviceScaleFactor: ratio,
          mobile: true,
          screenOrientation: { type: 'landscapePrimary', angle: 90 },
        });
        await game.page.send('Emulation.setSafeAreaInsetsOverride', { insets: TURNED_INSETS });
        await game.frames(3);
        assertFillsSafeArea(await game.canvas(), turned.width, turned.height, TURNED_INSETS, ratio, 'turned');
      } finally {
        await close(game);
      }
    });
  }

  test('a drag or a pinch never scrolls or zooms the page, on the game or beside it', async () => {
    const phone = PHONES[0];
    const game = await open(phone);
    try {
      const { page } = game;
      // On the game, and on the bands the notch and the home bar leave beside it.
      for (const y of [700, phone.height - 15, 20]) {
        await page.touchStart(200, y);
        for (let step = 1; step <= 12; step++) await page.touchMove(200 - step * 10, Math.max(1, y - step * 40));
        await page.touchEnd();
        await page.pinch(195, y);
        await game.frames(3);
      }
      const after = await page.evaluate(`({
        zoom: visualViewport.scale, scrolledX: scrollX, scrolledY: scrollY,
        pageLeft: visualViewport.pageLeft, pageTop: visualViewport.pageTop,
      })`);
      assert.deepEqual(after, { zoom: 1, scrolledX: 0, scrolledY: 0, pageLeft: 0, pageTop: 0 });
    } finally {
      await close(game);
    }
  });
});

test('the loading bar fills while the files arrive and goes with the first frame', async () => {
  const server = await startServer();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.emulatePhone(PHONES[1]);
    // A slow phone line (4 Mbit/s) so the download takes long enough to be watched.
    await page.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 40,
      downloadThroughput: 500000,
      uploadThroughput: 500000,
    });
    await page.send('Page.navigate', { url: server.url });
    const seen = [];
    for (const deadline = Date.now() + 60000; Date.now() < deadline; ) {
      const state = await page.evaluate(`(() => {
        const loading = document.getElementById('loading');
        return loading && { shown: !loading.hidden, fill: parseFloat(loading.querySelector('.fill').style.width) || 0,
                            status: loading.querySelector('.status').textContent,
                            firstFrame: !!(window.escort && escort.firstFrameAt) };
      })()`).catch(() => null);
      if (state) seen.push(state);
      if (state?.firstFrame) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const last = seen[seen.length - 1];
    assert.ok(last?.firstFrame, 'the game drew its first frame over a slow line');
    assert.equal(last.shown, false, 'the bar went with the first frame');
    const loading = seen.filter((state) => state.shown);
    const between = loading.filter((state) => state.fill > 10 && state.fill < 90);
    assert.ok(between.length >= 2, `the bar stood part way more than once: ${loading.map((s) => s.fill).join(' ')}`);
    for (let i = 1; i < loading.length; i++) {
      assert.ok(loading[i].fill >= loading[i - 1].fill, 'the bar never moves back');
    }
    assert.ok(loading.some((state) => / MB$/.test(state.status)), 'it says how much has arrived');
  } finally {
    await browser.close();
    await server.stop();
  }
});

test('a browser without WebGL 2 is told so in one line, and the game is not downloaded', async () => {
  const server = await startServer();
  const browser = await launchChromium({ webgl: false });
  try {
    const page = await browser.newPage();
    await page.emulatePhone(PHONES[0]);
    const requested = [];
    page.on('Network.requestWillBeSent', ({ request }) => requested.push(new URL(request.url).pathname));
    await page.goto(server.url);
    const shown = await page.waitFor(`(() => {
      const message = document.getElementById('message');
      return !message.hidden && getComputedStyle(message).display !== 'none' && message.textContent;
    })()`);
    assert.equal(shown, 'This game needs WebGL 2, which this browser does not offer.');
    assert.equal(await page.evaluate(`document.getElementById('loading').hidden`), true);
    const game = requested.filter((file) => /escort\.(js|wasm|data)$/.test(file));
    assert.deepEqual(game, [], 'nothing of the game is fetched');
  } finally {
    await browser.close();
    await server.stop();
  }
});

test('the manifest, the icons the game drew and the worker make it installable', async () => {
  const server = await startServer();
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.emulatePhone(PHONES[0]);
    const game = new Game(page);
    await game.open(server.url, OPTIONS);
    await game.frames(3);
    const { errors, data } = await page.send('Page.getAppManifest', {});
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'an icon a phone may cut to its shape');
    for (const icon of manifest.icons) {
      const text = await page.evaluate(`fetch(${JSON.stringify(icon.src)}).then(async (reply) => {
        if (!reply.ok) return null;
        const bytes = new Uint8Array(await reply.arrayBuffer());
        return btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''));
      })`);
      assert.ok(text, `${icon.src} is served`);
      const { width, height } = decodePng(Buffer.from(text, 'base64'));
      assert.equal(`${width}x${height}`, icon.sizes, `${icon.src} is as large as the manifest says`);
    }
    await page.waitFor('navigator.serviceWorker.ready.then((ready) => !!ready.active)', { what: 'the worker' });
    const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await browser.close();
    await server.stop();
  }
});
