'use strict';
// The DevTools protocol over Chromium's debugging pipe (--remote-debugging-pipe): JSON messages
// each ended by a NUL byte, commands written to the browser's fd 3, answers and events read from
// its fd 4. No WebSocket client needed, and no port for another program to find.

class CdpError extends Error {}

class CdpConnection {
  constructor(toBrowser, fromBrowser) {
    this.toBrowser = toBrowser;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.closed = null;
    let buffered = '';
    fromBrowser.setEncoding('utf8');
    fromBrowser.on('data', (chunk) => {
      buffered += chunk;
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const text = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        this.dispatch(JSON.parse(text));
      }
    });
    fromBrowser.on('close', () => this.close('the browser closed its debugging pipe'));
    toBrowser.on('error', (error) => this.close(`writing to the browser failed: ${error.message}`));
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) {
        waiter.reject(new CdpError(`${waiter.method}: ${message.error.message}`));
      } else {
        waiter.resolve(message.result);
      }
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  // One command; sessionId picks the page (flat sessions), none the browser itself.
  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new CdpError(`${method}: ${this.closed}`));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.toBrowser.write(JSON.stringify(message) + '\0');
    });
  }

  // Every event, as { method, params, sessionId }; returns the function that stops listening.
  onEvent(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  close(reason) {
    if (this.closed) return;
    this.closed = reason;
    for (const waiter of this.pending.values()) {
      waiter.reject(new CdpError(`${waiter.method}: ${reason}`));
    }
    this.pending.clear();
  }
}

module.exports = { CdpConnection, CdpError };
