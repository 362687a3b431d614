// web/prefs-sync.js against a stand-in for emscripten's file system and the
// page: saved progress is read back before the game starts, syncs asked for
// while one runs are merged into one more sync after it, a damaged copy left
// in localStorage never stops the start, and a database that goes under the
// running page is opened again and written.
//   node --test tests/webprefs/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'prefs-sync.js'), 'utf8');
const CopyKey = 'tumbo-progress-unsynced';
const PrefsPath = '/libsdl/Tumbo/Tumbo/prefs.json';

function storage(entries = {}) {
  const items = new Map(Object.entries(entries));
  return {
    items,
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => items.set(k, String(v)),
    removeItem: (k) => items.delete(k),
  };
}

// A connection as IDBFS keeps it: events, close, and transactions whose
// abort the test can fire.
function connection() {
  const listeners = {};
  const db = {
    closed: false,
    transactions: [],
    addEventListener(name, fn) { (listeners[name] = listeners[name] || []).push(fn); },
    fire(name) { (listeners[name] || []).forEach((fn) => fn()); },
    close() { db.closed = true; },
    transaction(names, mode) {
      const tl = {};
      const tx = { mode, error: null, addEventListener(n, fn) { (tl[n] = tl[n] || []).push(fn); },
                   abort(error) { tx.error = error; (tl.abort || []).forEach((fn) => fn()); } };
      db.transactions.push(tx);
      return tx;
    },
  };
  return db;
}

function page({ local = {} } = {}) {
  const calls = [];  // each FS.syncfs: {populate, done}
  const listeners = {};
  const on = (name, fn) => { (listeners[name] = listeners[name] || []).push(fn); };
  const deps = new Set();
  const files = {};  // the file system: path -> text
  const warnings = [];
  const opened = [];  // each connection IDBFS opened
  const ccalls = [];
  const IDBFS = {
    dbs: {},
    getDB(name, callback) {
      if (IDBFS.dbs[name]) return callback(null, IDBFS.dbs[name]);
      const db = connection();
      opened.push(db);
      IDBFS.dbs[name] = db;
      callback(null, db);
    },
    reconcile() {},
  };
  const context = {
    Module: { ccall: (...args) => ccalls.push(args) },
    IDBFS,
    console: { warn: (m) => warnings.push(m) },
    localStorage: storage(local),
    FS: {
      mkdir(p) { calls.mkdir = p; },
      mount(type, opts, p) { calls.mount = p; },
      mkdirTree() {},
      writeFile(p, text) { files[p] = text; },
      readdir() { return ['.', '..']; },
      syncfs(populate, done) {
        calls.push({ populate, done });
        // A write opens the database as IDBFS does, through getDB.
        if (!populate) IDBFS.getDB('/libsdl', () => {});
      },
    },
    addRunDependency: (id) => deps.add(id),
    removeRunDependency: (id) => deps.delete(id),
    setTimeout: (fn) => { context.timers.push(fn); return context.timers.length; },
    timers: [],
    document: { visibilityState: 'visible', addEventListener: on },
    window: { addEventListener: on },
  };
  vm.runInNewContext(source, context);
  const fire = (name) => (listeners[name] || []).forEach((fn) => fn());
  // Runs the start: the folder read back from IndexedDB, the game's main run.
  const start = (err = null) => {
    context.Module.preRun[0]();
    calls[0].done(err);
    context.Module.calledRun = true;
    context.Module.postRun.forEach((fn) => fn());
  };
  return { calls, deps, fire, context, files, warnings, opened, ccalls, start, Module: context.Module,
           notices: () => ccalls.filter((c) => c[0] === 'tumbo_page_copy_problem').map((c) => c[3][0]) };
}

test('the saved folder is read back before the game starts', () => {
  const p = page();
  assert.strictEqual(p.Module.preRun.length, 1);
  p.Module.preRun[0]();
  assert.strictEqual(p.calls.mount, '/libsdl');
  assert.strictEqual(p.calls.length, 1);
  assert.strictEqual(p.calls[0].populate, true, 'reads IndexedDB into the file system');
  assert.strictEqual(p.deps.size, 1, 'main waits for the read');
  p.calls[0].done(null);
  assert.strictEqual(p.deps.size, 0);
});

// A page whose start has run, with the start's own syncfs calls left out.
function started(options) {
  const p = page(options);
  p.start();
  p.calls.length = 0;
  return p;
}

test('nothing is written before the saved folder is read back', () => {
  const p = page();
  p.Module.tumboSyncPrefs();
  p.fire('pagehide');
  assert.strictEqual(p.calls.length, 0, 'a sync now would delete every saved file');
  p.start();
  p.Module.tumboSyncPrefs();
  assert.deepStrictEqual(p.calls.map((c) => c.populate), [true, false]);
});

test('syncs asked for while one runs are merged into one more', () => {
  const p = started();
  p.Module.tumboSyncPrefs();
  assert.strictEqual(p.calls.length, 1);
  assert.strictEqual(p.calls[0].populate, false, 'writes the file system to IndexedDB');
  for (let i = 0; i < 3; ++i) p.Module.tumboSyncPrefs();
  assert.strictEqual(p.calls.length, 1, 'nothing overlaps the running sync');
  assert.strictEqual(p.Module.tumboPrefsSyncing(), true);
  p.calls[0].done(null);
  assert.strictEqual(p.calls.length, 2, 'one more sync sees every change made meanwhile');
  p.calls[1].done(null);
  assert.strictEqual(p.calls.length, 2);
  assert.strictEqual(p.Module.tumboPrefsSyncing(), false);
});

test('a failed sync is tried again on a new connection, then the player is told until one gets through', () => {
  const p = started();
  p.Module.tumboSyncPrefs();
  const first = p.opened[0];
  const full = Object.assign(new Error('the quota is used up'), { name: 'QuotaExceededError' });
  p.calls[0].done(full);
  assert.strictEqual(p.calls.length, 2, 'tried again at once');
  assert.ok(first.closed && p.opened.length === 2, 'on a connection opened again');
  assert.deepStrictEqual(p.notices(), [], 'one failure that the next try mends says nothing');
  p.calls[1].done(full);
  assert.deepStrictEqual(p.notices(), ['storage full']);
  assert.strictEqual(p.warnings.length, 1, p.warnings.join('\n'));
  assert.ok(p.context.localStorage.getItem(CopyKey) !== null, 'the copy keeps the progress meanwhile');
  // Tried again by itself, with no new save.
  assert.strictEqual(p.context.timers.length, 1);
  p.context.timers.shift()();
  assert.strictEqual(p.calls.length, 3);
  p.calls[2].done(null);
  assert.deepStrictEqual(p.notices(), ['storage full', ''], 'the notice goes once a sync gets through');
  assert.strictEqual(p.context.localStorage.getItem(CopyKey), null, 'and the copy with it');
  p.Module.tumboSyncPrefs();
  assert.strictEqual(p.calls.length, 4);
});

test('a database deleted or cleared under the page is opened again and written again', () => {
  for (const event of ['versionchange', 'close']) {
    const p = started();
    p.Module.tumboSyncPrefs();
    p.calls[0].done(null);
    const db = p.opened[0];
    db.fire(event);
    if (event === 'versionchange') assert.strictEqual(db.closed, true, 'the old connection is closed, so the deletion goes on');
    assert.strictEqual(p.calls.length, 2, `${event}: every file is written again, with no new save`);
    assert.strictEqual(p.opened.length, 2, `${event}: on a new connection`);
    p.calls[1].done(null);
    p.Module.tumboSyncPrefs();
    assert.strictEqual(p.opened.length, 2, `${event}: the new connection is kept`);
  }
});

test('a write that the database stops ends the sync, which IDBFS never calls back', () => {
  const p = started();
  p.Module.tumboSyncPrefs();
  const tx = p.opened[0].transaction(['FILE_DATA'], 'readwrite');
  tx.abort(Object.assign(new Error('full'), { name: 'QuotaExceededError' }));
  assert.strictEqual(p.calls.length, 2, 'the sync ended and was tried again');
  assert.strictEqual(p.Module.tumboPrefsSyncing(), true);
  p.calls[1].done(null);
  p.calls[0].done(null);  // a late answer from the stopped write changes nothing
  assert.strictEqual(p.calls.length, 2);
  assert.strictEqual(p.Module.tumboPrefsSyncing(), false);
});

test('a store that cannot be read at start is never written over, and the player is told', () => {
  const p = page();
  p.start(new Error('UnknownError'));
  assert.strictEqual(p.deps.size, 0, 'the game starts');
  p.Module.tumboSyncPrefs();
  p.fire('pagehide');
  assert.strictEqual(p.calls.length, 1, 'only the read');
  assert.deepStrictEqual(p.notices(), ["storage can't be read"]);
});

// The copy a page closed mid-write leaves: anything but {path: text} of files
// under the folder is set aside under a key of its own, and the game starts.
test('a damaged copy in localStorage is set aside with a message and the game starts', () => {
  const cases = [
    ['{not json', 'not valid JSON'],
    ['null', 'not an object of files but null'],
    ['42', 'not an object of files but a number'],
    ['"text"', 'not an object of files but a string'],
    ['[]', 'not an object of files but an array'],
    ['', 'not valid JSON'],
    [JSON.stringify({ [PrefsPath]: 5 }), 'the file /libsdl/Tumbo/Tumbo/prefs.json holds no text'],
    [JSON.stringify({ [PrefsPath]: { ints: {} } }), 'holds no text'],
    [JSON.stringify({ '/etc/prefs.json': '{}' }), 'outside /libsdl'],
    [JSON.stringify({ '/libsdl/../prefs.json': '{}' }), 'outside /libsdl'],
  ];
  for (const [text, why] of cases) {
    const p = page({ local: { [CopyKey]: text } });
    assert.doesNotThrow(() => p.start(), text);
    assert.strictEqual(p.deps.size, 0, `${JSON.stringify(text)}: the game starts`);
    assert.deepStrictEqual(p.files, {}, `${JSON.stringify(text)}: nothing of it is put back`);
    const items = p.context.localStorage.items;
    assert.strictEqual(items.has(CopyKey), false, `${JSON.stringify(text)}: the copy is gone from its key`);
    const aside = [...items.keys()].filter((k) => /^tumbo-progress-unsynced\.damaged-\d{8}-\d{6}$/.test(k));
    assert.strictEqual(aside.length, 1, `${JSON.stringify(text)}: kept under a key of its own: ${[...items.keys()]}`);
    assert.strictEqual(items.get(aside[0]), text, `${JSON.stringify(text)}: kept as it was`);
    assert.strictEqual(p.warnings.length, 1, `${JSON.stringify(text)}: one message`);
    assert.ok(p.warnings[0].includes(CopyKey) && p.warnings[0].includes(why) && p.warnings[0].includes(aside[0]),
              `${JSON.stringify(text)}: the message names the copy, what is wrong and where it was kept: ${p.warnings[0]}`);
  }
});

test('a sound copy is put back before the game starts and written to IndexedDB', () => {
  const text = JSON.stringify({ [PrefsPath]: '{"format": "tumbo-prefs"}' });
  const p = page({ local: { [CopyKey]: text } });
  p.start();
  assert.deepStrictEqual(p.files, { [PrefsPath]: '{"format": "tumbo-prefs"}' });
  assert.deepStrictEqual(p.warnings, []);
  assert.deepStrictEqual(p.calls.map((c) => c.populate), [true, false], 'written to IndexedDB');
  p.calls[1].done(null);
  assert.strictEqual(p.context.localStorage.getItem(CopyKey), null, 'the copy is dropped once IndexedDB has it');
});

test('hiding or leaving the page syncs', () => {
  const p = started();
  p.context.document.visibilityState = 'hidden';
  p.fire('visibilitychange');
  assert.strictEqual(p.calls.length, 1);
  p.calls[0].done(null);
  p.fire('pagehide');
  assert.strictEqual(p.calls.length, 2);
  p.calls[1].done(null);
  p.context.document.visibilityState = 'visible';
  p.fire('visibilitychange');
  assert.strictEqual(p.calls.length, 2, 'showing the page again writes nothing');
});
