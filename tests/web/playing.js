'use strict';
// The web build played on a phone's browser by touch: START tapped, the hero steered by a
// dragging finger to the level's result, the reward taken with CONTINUE, and the money still
// there when the page is loaded again. A runner level and a dome level on each phone.
//
// Frames run one by one as the test asks (?step=1, a fixed 30 fps: a phone's pace, and half the
// frames for SwiftShader to draw on the CPU at a phone's pixel ratio), so a busy machine cannot
// change what the game sees; the finger steers by where the trace says the hero is, along the
// path the native autoplay bot takes on the same seed and road.
//
// Each phone has a test file of its own (play-*.test.js), so that the two can run side by side.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium } = require('./driver/chromium');
const { startServer } = require('./driver/server');
const { Game } = require('./driver/game');
const { SteeringFinger } = require('./driver/finger');
const { botPath, savedState } = require('./native');
const { screenshot } = require('./shots');
const { startButton, continueButton } = require('./layout');

const FPS = 30;
const seconds = (count) => Math.round(count * FPS);


// pictures: what to take along the way, each at its frame after the start tap; the start screen
// and the result screen are taken where the level shows them.
const LEVELS = [
  { scene: 'runner', seed: 1, hero: 'Hero', start: true, result: true, pictures: { play: seconds(5) } },
  { scene: 'dome', seed: 5, hero: 'Runner', pictures: { dome: seconds(6) } },
];

const rewardOf = (result) => Math.round(result.money * result.multiplier);

function playLevelsOn(phone) {
  describe(`a ${phone.name} phone at pixel ratio ${phone.deviceScaleFactor}`, () => {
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

    for (const level of LEVELS) {
      test(`plays a ${level.scene} level by touch to its reward and keeps the money`, async (t) => {
        const bot = botPath(level.scene, level.seed, level.hero, { fps: FPS });
        const page = await browser.newPage();
        try {
          await page.emulatePhone(phone);
          const { reward, frame } = await playAndReload(new Game(page), phone, level, bot, server.url);
          t.diagnostic(`won at frame ${frame}, reward ${reward}; the bot's ${rewardOf(bot.result)} at ${bot.result.frame}`);
        } catch (error) {
          error.message += `\npage console:\n  ${page.console.slice(-15).join('\n  ')}`;
          throw error;
        } finally {
          await browser.send('Target.closeTarget', { targetId: page.targetId });
        }
      });
    }
  });
}

async function playAndReload(game, phone, level, bot, url) {
  const options = {
    scene: level.scene,
    seed: level.seed,
    fixedFps: FPS,
    trace: 1,
    step: 1,
    watch: level.hero,
    data: `${level.scene}-test`,
  };
  await game.open(url, options);
  await game.frames(20);
  assert.equal(game.events('scene')[0]?.name, level.scene, 'the first trace line names the scene');
  assert.ok(
    game.events('store', (line) => line.key === 'money' && line.value === 0).length === 1,
    'a fresh save starts with no money'
  );
  if (level.start) await screenshot(game.page, phone, 'start');
  // Each picture once, at the first slide at or after its frame.
  const taken = new Set();
  const picture = async (what, frame) => {
    if (frame < level.pictures[what] || taken.has(what)) return;
    taken.add(what);
    await screenshot(game.page, phone, what);
  };

  await game.tap(await game.pointOf(...startButton(level.scene)));
  assert.ok(game.events('sound', (line) => line.name === 'start').length === 1, 'START heard the tap');

  const finger = new SteeringFinger(game, level.hero);
  const { before, there, back } = await finger.calibrate();
  assert.ok(there - before > 0.2, `a slide to the right steered the hero right (x ${before} -> ${there})`);
  assert.ok(Math.abs(back - before) < 0.2, `a slide back steered him back (x ${there} -> ${back})`);

  await finger.follow(bot.path, {
    done: (line) => line.event === 'result',
    maxFrames: seconds(60),
    onFrame: async (frame) => {
      for (const what of Object.keys(level.pictures)) await picture(what, frame);
    },
  });
  const [result] = game.events('result');
  const [x, , z] = game.position(level.hero);
  assert.ok(result.completed, `the level was lost at x ${x}, z ${z} (the bot won it: ${JSON.stringify(bot.result)})`);

  // The victory menu comes a second after the result and counts the reward up; then CONTINUE.
  await game.framesUntil((line) => line.frame >= result.frame + seconds(3), {
    maxFrames: seconds(10),
    what: 'the count-up',
  });
  if (level.result) await screenshot(game.page, phone, 'result');
  const reloads = game.events('scene').length;
  const tapContinue = async () => game.tap(await game.pointOf(...continueButton()));
  await tapContinue();
  for (let tries = 1; !game.events('sound', (line) => line.name === 'press').length; tries++) {
    assert.ok(tries < 5, 'CONTINUE never took a tap');
    await game.frames(seconds(0.5));
    await tapContinue();
  }
  await game.framesUntil(() => game.events('scene').length > reloads, {
    maxFrames: seconds(15),
    what: 'the scene loaded again after the coin shower',
  });
  const money = game.events('store', (line) => line.key === 'money');
  const kept = money[money.length - 1].value;
  assert.equal(kept, rewardOf(result), 'the coins that flew home add up to the reward');
  const advancedLevel = game.events('store', (line) => line.key === 'level').pop().value;

  // Saved means flushed to IndexedDB: wait until the flushes have stopped coming, then reload.
  await waitForSavesToSettle(game.page);
  await game.reload();
  await game.frames(5);
  assert.equal(game.events('scene')[0]?.name, level.scene);
  assert.deepEqual(game.events('store'), [], 'a kept save writes no first values again at the next load');
  const saved = savedState(await game.savedFiles(options.data));
  assert.equal(saved.money, kept, 'IndexedDB holds the money after the reload');
  assert.equal(saved.level, advancedLevel, 'and the level the reward advanced');
  return { reward: kept, frame: result.frame };
}

async function waitForSavesToSettle(page) {
  let last = -1;
  for (let quiet = 0; quiet < 4; ) {
    const saves = await page.evaluate('escort.saves');
    quiet = saves === last ? quiet + 1 : 0;
    last = saves;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  assert.ok(last > 0, 'the game told the page it saved (escort.onSaved)');
}

module.exports = { playLevelsOn };
