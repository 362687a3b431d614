// Saved progress in the page, in headless Chromium: what the game saves reaches
// IndexedDB and is read back after a reload, and a damaged prefs.json found
// there is set aside with a message, as on the desktop.
//   node tests/webprefs/damaged_prefs_page.js SITE   (puppeteer-core on NODE_PATH)
'use strict';
const { PrefsKey, serve, launch, readStore, waitFor } = require('./page-kit.js');

const site = process.argv[2];
if (!site) {
  console.error('usage: damaged_prefs_page.js SITE');
  process.exit(2);
}

// Writes a file into IndexedDB as another visit would have left it: from a
// page of the same site without the game (the game's page, when it goes,
// keeps its own files in a copy that the next start puts back), with no
// such copy left behind.
async function writeFile(page, url, key, text) {
  await page.goto(url + 'manifest.webmanifest', { waitUntil: 'load' });
  // A write the game's page began as it went may still land: wait until ours
  // is the one that stays.
  for (let tries = 0; ; ++tries) {
    await page.evaluate(() => localStorage.clear());
    await put(page, key, text);
    await new Promise((r) => setTimeout(r, 300));
    if ((await readStore(page))[key] === text) break;
    if (tries === 20) throw new Error('IndexedDB does not keep ' + key);
  }
  await page.goto(url, { waitUntil: 'load' });
}

function put(page, key, text) {
  return page.evaluate((key, text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) }, key);
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  }), key, text);
}

// True for the text of a whole store the game wrote (and false for a damaged
// or half-synced one, rather than throwing).
function parsesAsPrefs(text) {
  try {
    return !!text && JSON.parse(text).format === 'tumbo-prefs';
  } catch (e) {
    return false;
  }
}

(async () => {
  const { server, url } = await serve(site);
  const browser = await launch();
  const failures = [];
  const check = (ok, what) => {
    console.log((ok ? 'ok: ' : 'FAILED: ') + what);
    if (!ok) failures.push(what);
  };
  try {
    const page = await browser.newPage();
    const messages = [];
    page.on('console', (m) => messages.push(m.text()));
    page.on('pageerror', (e) => messages.push('page error: ' + e.message));
    await page.goto(url, { waitUntil: 'load' });
    const started = () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true);
    await waitFor('the game to start', started);
    // The game saves its first keys at start; the save reaches IndexedDB.
    const first = await waitFor('the first save in IndexedDB', async () => {
      const text = (await readStore(page))[PrefsKey];
      return parsesAsPrefs(text) && text;
    });

    // Progress of a player's own, without the key the game writes at start:
    // the game writes that key again, and keeps the coins only if it read them.
    const saved = JSON.parse(first);
    check('DefaultTrail' in saved.ints, 'the game writes DefaultTrail at start');
    delete saved.ints.DefaultTrail;
    saved.ints.TumboCoins = 4321;
    messages.length = 0;
    await writeFile(page, url, PrefsKey, JSON.stringify(saved));
    await waitFor('the game to start', started);
    const resaved = await waitFor('the start\'s save in IndexedDB', async () => {
      const text = (await readStore(page))[PrefsKey];
      return parsesAsPrefs(text) && 'DefaultTrail' in JSON.parse(text).ints && JSON.parse(text);
    });
    check(resaved.ints.TumboCoins === 4321, 'saved progress was read back after the reload');
    check(!messages.some((m) => m.includes('damaged')), 'a sound file gives no message');

    // A damaged file: set aside beside it, with a message, and defaults saved.
    messages.length = 0;
    await writeFile(page, url, PrefsKey, '{ "ints": { "TumboCoins": 12');
    const message = await waitFor('the damaged-file message', () => messages.find((m) => m.includes('is damaged')));
    check(message.includes(PrefsKey) && message.includes('kept as'), 'the message names the file and where it was kept: ' + message);
    // The set-aside copy and the defaults reach IndexedDB in syncs of their
    // own, in either order on a busy machine: wait for the store that holds
    // both, then look at it.
    const store = await waitFor('the set-aside file and sound defaults in IndexedDB', async () => {
      const s = await readStore(page);
      return Object.keys(s).some((k) => k.startsWith(PrefsKey + '.damaged-')) && parsesAsPrefs(s[PrefsKey]) && s;
    });
    const aside = Object.keys(store).find((k) => k.startsWith(PrefsKey + '.damaged-'));
    check(store[aside] === '{ "ints": { "TumboCoins": 12', 'the damaged file was kept as it was');
    check((JSON.parse(store[PrefsKey]).ints.TumboCoins || 0) === 0, 'prefs.json holds the defaults, not the damaged coins');

    messages.length = 0;
    await page.reload({ waitUntil: 'load' });
    await waitFor('the game to start', started);
    // The store is read before the game's main runs; once its first saves have
    // settled in IndexedDB, any message about the store has been printed.
    await waitFor('the start\'s saves to settle', () => page.evaluate(() => !Module.tumboPrefsSyncing()));
    check(!messages.some((m) => m.includes('is damaged')), 'the next start finds nothing damaged');
    check(!messages.some((m) => m.startsWith('page error')), 'no page errors: ' + messages.filter((m) => m.startsWith('page error')).join('; '));
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`damaged_prefs_page: ${failures.length ? failures.length + ' failed' : 'all passed'}`);
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.error('damaged_prefs_page: ' + e.stack);
  process.exit(1);
});
