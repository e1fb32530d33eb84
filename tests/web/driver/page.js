'use strict';
// One tab over a flat DevTools session: navigation, script, a phone's screen, touches, pictures.
const fs = require('node:fs');

class Page {
  constructor(connection, sessionId, targetId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.targetId = targetId;
    // What the page said on its console and what it threw, kept for a failing test to show.
    this.console = [];
    this.on('Runtime.consoleAPICalled', ({ type, args }) => {
      this.keep(`${type}: ${args.map((a) => a.value ?? a.description ?? '').join(' ')}`);
    });
    this.on('Runtime.exceptionThrown', ({ exceptionDetails }) => {
      const text = exceptionDetails.exception?.description || exceptionDetails.text;
      this.keep(`exception: ${text}`);
    });
  }

  keep(line) {
    this.console.push(line);
    if (this.console.length > 200) this.console.shift();
  }

  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  async enable() {
    await Promise.all([this.send('Page.enable'), this.send('Runtime.enable'), this.send('Network.enable')]);
  }

  // Calls listener(params) for each event of this tab named method; returns the unsubscriber.
  on(method, listener) {
    return this.connection.onEvent((message) => {
      if (message.sessionId === this.sessionId && message.method === method) listener(message.params);
    });
  }

  waitForEvent(method, timeoutMs = 30000, predicate = () => true) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        stop();
        reject(new Error(`no ${method} within ${timeoutMs} ms`));
      }, timeoutMs);
      const stop = this.on(method, (params) => {
        if (!predicate(params)) return;
        clearTimeout(timer);
        stop();
        resolve(params);
      });
    });
  }

  // A page's load waits long: a phone's page on a starved machine may take minutes.
  async goto(url, timeoutMs = 300000) {
    const loaded = this.waitForEvent('Page.loadEventFired', timeoutMs);
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) {
      loaded.catch(() => {});
      throw new Error(`could not open ${url}: ${errorText}`);
    }
    await loaded;
  }

  async reload(timeoutMs = 300000) {
    const loaded = this.waitForEvent('Page.loadEventFired', timeoutMs);
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of an expression in the page, promises awaited; a throw in the page throws here.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      const text = exceptionDetails.exception?.description || exceptionDetails.text;
      throw new Error(`in the page: ${text}`);
    }
    return result.value;
  }

  // Polls an expression until it is truthy; returns its value.
  async waitFor(expression, { timeoutMs = 30000, intervalMs = 50, what = expression } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waited ${timeoutMs} ms for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, intervalMs));
    }
  }

  // A phone held upright: its screen in CSS pixels, its pixel ratio, touch and a phone's viewport.
  async emulatePhone({ width, height, deviceScaleFactor }) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width,
      height,
      deviceScaleFactor,
      mobile: true,
      screenWidth: width,
      screenHeight: height,
      screenOrientation: { type: 'portraitPrimary', angle: 0 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    // A phone shows one app at a time, and it has the focus: a game out of focus stands still.
    await this.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  }

  // Touches at CSS pixels of the viewport. Only one finger: the game is played with one.
  touchStart(x, y) {
    return this.touch('touchStart', [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }]);
  }

  touchMove(x, y) {
    return this.touch('touchMove', [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }]);
  }

  touchEnd() {
    return this.touch('touchEnd', []);
  }

  touch(type, touchPoints) {
    return this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  // Two fingers spread apart about a point, as a pinch to zoom.
  async pinch(x, y, spread = 120) {
    const finger = (id, dx, dy) => ({ id, x: x + dx, y: y + dy, radiusX: 8, radiusY: 8, force: 1 });
    await this.touch('touchStart', [finger(1, -10, -5), finger(2, 10, 5)]);
    for (let step = 1; step <= 12; step++) {
      const d = 10 + (spread * step) / 12;
      await this.touch('touchMove', [finger(1, -d, -d / 2), finger(2, d, d / 2)]);
    }
    await this.touchEnd();
  }

  async tap(x, y) {
    await this.touchStart(x, y);
    await this.touchEnd();
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }

  // Cuts the tab off the network (its requests fail as a phone's do with no signal) or restores it.
  async setOffline(offline) {
    await this.send('Network.emulateNetworkConditions', {
      offline,
      latency: 0,
      downloadThroughput: -1,
      uploadThroughput: -1,
    });
  }
}

module.exports = { Page };
