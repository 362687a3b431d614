// What the saved-progress page tests share: the site served on a port of its
// own, headless Chromium, IndexedDB's records read and written from a page of
// the site, and waiting for a state.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const PrefsKey = '/libsdl/Tumbo/Tumbo/prefs.json';

function serve(site) {
  const server = spawn('python3', [path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py'), '--port', '0', '--dir', site],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

// Chromium from the CHROMIUM setting or PATH; the sandbox is off only for root.
function launch() {
  const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: true, args, protocolTimeout: 60000 });
}

// The records IDBFS keeps, by path: text of files, null for folders. The
// connection is closed at once: an open one would hold back the game's own.
function readStore(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve({});
      }
      const out = {};
      db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) {
          db.close();
          return resolve(out);
        }
        out[c.key] = c.value.contents ? new TextDecoder().decode(c.value.contents) : null;
        c.continue();
      };
    };
  }));
}

// The saved store's values ({ints, reals}), or null while there is none whole.
async function savedPrefs(page) {
  try {
    const doc = JSON.parse((await readStore(page))[PrefsKey]);
    return doc.format === 'tumbo-prefs' ? doc : null;
  } catch (e) {
    return null;
  }
}

// Writes the store's records as a visit of the site before would have left
// them: a folder record for each folder above the file, and the file.
function writeStore(page, ints) {
  const text = JSON.stringify({ format: 'tumbo-prefs', version: 1, ints, reals: {} });
  return page.evaluate((key, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl', 21);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const when = new Date();
      for (const dir of ['/libsdl/Tumbo', '/libsdl/Tumbo/Tumbo']) store.put({ timestamp: when, mode: 0o40777 }, dir);
      store.put({ timestamp: when, mode: 0o100644, contents: new TextEncoder().encode(text) }, key);
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  }), PrefsKey, text);
}

// A page that is navigating (a reload) answers with an error: asked again.
async function waitFor(what, check, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (let last = null; ;) {
    try {
      const v = await check();
      if (v) return v;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + (last ? ' (' + last.message + ')' : ''));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The game runs the named scene and has drawn some frames.
function gameOn(page, scene) {
  return waitFor(`the ${scene} in the page`, () => page.evaluate((s) => {
    if (!window.tumbo) return false;
    const st = window.tumbo.state();
    return st.ready && st.scene === s && st.frames > 20;
  }, scene));
}

// Every write the game asked for has reached IndexedDB (or failed).
function syncsSettled(page) {
  return waitFor('the syncs to settle', () => page.evaluate(() => !window.Module.tumboPrefsSyncing()));
}

// A click on a control of the game, once it has been on screen a while (a
// control takes no press for 0.3 s after it shows), where the game says the
// control is.
async function tap(page, name) {
  const since = await waitFor(`${name} to show`, () => page.evaluate((n) => {
    const o = window.tumbo.object(n);
    return o.found && o.shown && window.tumbo.state().frames;
  }, name));
  await waitFor(`${name} on screen for 24 frames`, () => page.evaluate((f) => window.tumbo.state().frames >= f, since + 24));
  const p = await page.evaluate((n) => window.tumbo.pointOf(n), name);
  const frames = await page.evaluate(() => window.tumbo.state().frames);
  await page.mouse.click(p.x, p.y);
  await waitFor('the click to be taken', () => page.evaluate((f) => window.tumbo.state().frames >= f, frames + 3));
}

// Taps planets of the round's first environment, as many as asked.
const Planets = ['PurplePlanet', 'GoldPlanet', 'RedPlanet2', 'RedPlanet3', 'RedPlanet4', 'RedPlanet5'].map((n) => n + '(Clone)');
async function tapPlanets(page, count) {
  for (let i = 0; i < count; ++i) {
    const name = await waitFor('a planet', () => page.evaluate((names) => names.find((n) => {
      const o = window.tumbo.object(n);
      return o.found && o.shown;
    }), Planets));
    await tap(page, name);
  }
}

function checker() {
  const failures = [];
  const check = (ok, what, detail) => {
    console.log((ok ? 'ok: ' : 'FAILED: ') + what + (ok || detail === undefined ? '' : ': ' + JSON.stringify(detail)));
    if (!ok) failures.push(what);
    return ok;
  };
  return { failures, check };
}

module.exports = { PrefsKey, serve, launch, readStore, savedPrefs, writeStore, waitFor, gameOn, syncsSettled, tap, Planets, tapPlanets,
                   checker };
