// web/prefs-sync.js against a stand-in for emscripten's file system and the
// page: saved progress is read back before the game starts, and syncs asked for
// while one runs are merged into one more sync after it.
//   node --test tests/webprefs/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'prefs-sync.js'), 'utf8');

function page() {
  const calls = [];  // each FS.syncfs: {populate, done}
  const listeners = {};
  const on = (name, fn) => { (listeners[name] = listeners[name] || []).push(fn); };
  const deps = new Set();
  const context = {
    Module: {},
    IDBFS: {},
    console: { warn() {} },
    FS: {
      mkdir(p) { calls.mkdir = p; },
      mount(type, opts, p) { calls.mount = p; },
      syncfs(populate, done) { calls.push({ populate, done }); },
    },
    addRunDependency: (id) => deps.add(id),
    removeRunDependency: (id) => deps.delete(id),
    document: { visibilityState: 'visible', addEventListener: on },
    window: { addEventListener: on },
  };
  vm.runInNewContext(source, context);
  const fire = (name) => (listeners[name] || []).forEach((fn) => fn());
  return { calls, deps, fire, context, Module: context.Module };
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

test('syncs asked for while one runs are merged into one more', () => {
  const p = page();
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

test('a failed sync still lets the next one run', () => {
  const p = page();
  p.Module.tumboSyncPrefs();
  p.calls[0].done(new Error('quota'));
  p.Module.tumboSyncPrefs();
  assert.strictEqual(p.calls.length, 2);
});

test('hiding or leaving the page syncs', () => {
  const p = page();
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
