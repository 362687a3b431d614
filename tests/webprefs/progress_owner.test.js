// web/progress-owner.js against stand-ins for the browser's Web Locks and
// BroadcastChannel, shared by the pages of one test: one page owns the
// progress, another waits with its card until the owner hands over, and a page
// being left (which holds the lock and answers nothing) delays the next one
// without the card.
//   node --test tests/webprefs/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'progress-owner.js'), 'utf8');

// One browser profile: its locks and its channels.
function profile() {
  const queue = [];  // waiting requests: {grant, signal}
  let held = false;
  const abortError = () => Object.assign(new Error('aborted'), { name: 'AbortError' });
  function grant(cb) {
    held = true;
    return Promise.resolve(cb({})).then((v) => {
      held = false;
      const next = queue.shift();
      if (next) next.grant();
      return v;
    });
  }
  const locks = {
    request(name, options, cb) {
      if (!cb) [cb, options] = [options, {}];
      if (!held) return grant(cb);
      if (options.ifAvailable) return Promise.resolve(cb(null));
      return new Promise((resolve, reject) => {
        const entry = { grant: () => grant(cb).then(resolve, reject) };
        if (options.signal) {
          options.signal.addEventListener('abort', () => {
            const i = queue.indexOf(entry);
            if (i >= 0) queue.splice(i, 1);
            reject(abortError());
          });
        }
        queue.push(entry);
      });
    },
  };
  const channels = [];
  class BroadcastChannel {
    constructor() { channels.push(this); this.onmessage = null; }
    postMessage(data) {
      for (const c of channels) if (c !== this) setImmediate(() => c.onmessage && c.onmessage({ data }));
    }
    close() { channels.splice(channels.indexOf(this), 1); }
  }
  return { locks, BroadcastChannel };
}

// A page of the site in the profile, the game's start and hand-over watched.
function page(browser, { locks = true } = {}) {
  const log = [];
  const p = { log, card: null, handOverDone: null, reloaded: false };
  const session = new Map();
  const context = {
    Module: {
      tumboElsewhere: (playHere) => { p.card = playHere; log.push(playHere ? 'card' : 'no card'); },
    },
    navigator: locks ? { locks: browser.locks } : {},
    BroadcastChannel: browser.BroadcastChannel,
    AbortController,
    setTimeout: () => 0,  // the wait for an answer never runs out here
    clearTimeout: () => {},
    sessionStorage: { getItem: (k) => (session.has(k) ? session.get(k) : null), setItem: (k, v) => session.set(k, v),
                      removeItem: (k) => session.delete(k) },
    location: { reload: () => { p.reloaded = true; } },
  };
  vm.runInNewContext(source, context);
  p.Module = context.Module;
  p.open = () => context.Module.tumboOwnProgress(
    () => log.push('start'),
    (done) => { log.push('hand over'); p.handOverDone = done; });
  p.mainRan = () => context.Module.postRun.forEach((fn) => fn());
  return p;
}

const settle = async () => {
  for (let i = 0; i < 20; ++i) await new Promise((r) => setImmediate(r));
};

test('one page owns the progress; another waits with the card until the owner has handed over', async () => {
  const browser = profile();
  const a = page(browser);
  a.open();
  await settle();
  assert.deepStrictEqual(a.log, ['no card', 'start']);
  a.mainRan();

  const b = page(browser);
  b.open();
  await settle();
  assert.deepStrictEqual(b.log, ['card'], 'the owner answers: the card shows, the game waits');
  b.card();
  await settle();
  assert.deepStrictEqual(a.log.slice(2), ['hand over']);
  assert.ok(!b.log.includes('start'), 'nothing starts before the owner\'s writes have settled');
  a.handOverDone();
  await settle();
  assert.deepStrictEqual(b.log, ['card', 'no card', 'no card', 'start']);
  assert.strictEqual(a.log[a.log.length - 1], 'card', 'the stopped page shows the card');

  // The stopped page's "Play here" reloads it into taking the game back.
  a.card();
  assert.strictEqual(a.reloaded, true);
});

test('a hand-over asked before the owner\'s game runs waits for it', async () => {
  const browser = profile();
  const a = page(browser);
  a.open();
  const b = page(browser);
  b.open();
  await settle();
  b.card();
  await settle();
  assert.ok(!a.log.includes('hand over'), 'no game to stop yet');
  a.mainRan();
  assert.ok(a.log.includes('hand over'));
});

test('a page being left holds the lock and answers nothing: the next one waits for it, without the card', async () => {
  const browser = profile();
  let leave;
  browser.locks.request('tumbo-progress', () => new Promise((r) => { leave = r; }));
  const b = page(browser);
  b.open();
  await settle();
  assert.deepStrictEqual(b.log, []);
  leave();
  await settle();
  assert.deepStrictEqual(b.log, ['no card', 'start']);
});

test('without Web Locks the page starts at once', () => {
  const p = page(profile(), { locks: false });
  p.open();
  assert.deepStrictEqual(p.log, ['start']);
});
