// Saved progress in the page when storage goes wrong, in headless Chromium: a
// damaged copy of unsaved progress in localStorage is set aside with a
// message and the game starts; the database deleted by another page or
// cleared by the browser under the running game is written again and later
// saves reach it; a save that really fails shows the player the game's notice
// until saving works again.
//   node tests/webprefs/storage_loss_page.js SITE   (puppeteer-core on NODE_PATH)
'use strict';
const kit = require('./page-kit');

const site = process.argv[2];
if (!site) {
  console.error('usage: storage_loss_page.js SITE');
  process.exit(2);
}
const CopyKey = 'tumbo-progress-unsynced';
const Coins = 4321;

(async () => {
  const { server, url } = await kit.serve(site);
  const browser = await kit.launch();
  const { failures, check } = kit.checker();
  try {
    // A page of the site without the game, for its storage.
    const plain = await browser.newPage();
    await plain.goto(url + 'manifest.webmanifest');
    await kit.writeStore(plain, { TumboCoins: Coins, TutorialCheck: 1 });
    const game = await browser.newPage();
    const messages = [];
    game.on('console', (m) => messages.push(m.text()));
    game.on('pageerror', (e) => messages.push('page error: ' + e.message));
    const pref = (key) => game.evaluate((k) => window.tumbo.pref(k), key);
    const notice = () => game.evaluate(() => window.tumbo.state().notice);

    // ---- a damaged copy left in localStorage
    const damaged = ['{not json', 'null', '42', JSON.stringify({ [kit.PrefsKey]: 5 })];
    for (const text of damaged) {
      await plain.evaluate((key, text) => {
        localStorage.clear();
        localStorage.setItem(key, text);
      }, CopyKey, text);
      messages.length = 0;
      await game.goto(url);
      await kit.gameOn(game, 'title');
      const local = await game.evaluate(() => Object.assign({}, localStorage));
      const aside = Object.keys(local).filter((k) => k.startsWith(CopyKey + '.damaged-'));
      check(aside.length === 1 && local[aside[0]] === text && !(CopyKey in local),
            `${text}: the game starts and the copy is kept under another key as it was`, local);
      const said = messages.find((m) => m.includes(CopyKey) && m.includes('is damaged'));
      check(!!said && said.includes(aside[0]), `${text}: a message names the copy and where it was kept`, said);
      check(await pref('TumboCoins') === Coins, `${text}: the game has the coins IndexedDB holds`, await pref('TumboCoins'));
      check(!messages.some((m) => m.startsWith('page error')), `${text}: no page errors`, messages);
      await game.goto(url + 'manifest.webmanifest');
    }

    await game.goto(url);
    await kit.gameOn(game, 'title');
    await kit.syncsSettled(game);

    // ---- another page deletes the database under the running game
    const deleted = await plain.evaluate(() => new Promise((resolve) => {
      const del = indexedDB.deleteDatabase('/libsdl');
      del.onsuccess = () => resolve('deleted');
      del.onerror = () => resolve('failed: ' + del.error);
      // A page that keeps its connection open holds the deletion back for good.
      setTimeout(() => resolve('blocked'), 10000);
    }));
    check(deleted === 'deleted', 'another page deletes the database under the running game', deleted);
    const rewritten = await kit.waitFor('the progress written again', () => kit.savedPrefs(plain), 20).catch(() => null);
    check(rewritten && rewritten.ints.TumboCoins === Coins, 'the game writes its progress into the database again', rewritten);
    // A later save reaches the new database: a round's start saves its lives.
    await kit.tap(game, 'Start Broken');
    await kit.gameOn(game, 'game');
    const later = await kit.waitFor('the round\'s save', async () => {
      const p = await kit.savedPrefs(plain);
      return p && p.reals.Heart === 6 && p;
    }, 20).catch(() => null);
    check(!!later, 'a save after the deletion reaches IndexedDB', later);

    // ---- the browser clears the site's IndexedDB (its connections are closed by force)
    const cdp = await game.createCDPSession();
    const origin = new URL(url).origin;
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    const again = await kit.waitFor('the progress written again', () => kit.savedPrefs(plain), 20).catch(() => null);
    check(again && again.ints.TumboCoins === Coins, 'after the browser clears IndexedDB the game writes its progress again', again);
    await kit.tap(game, 'Pausebtn');
    await kit.tap(game, 'SoundOff');
    const muted = await kit.waitFor('the sound switch saved', async () => {
      const p = await kit.savedPrefs(plain);
      return p && p.ints.Sound === 1 && p;
    }, 20).catch(() => null);
    check(!!muted, 'a save after the browser cleared IndexedDB reaches it', muted);
    check(await notice() === '', 'and the player is told of nothing', await notice());

    // ---- saving really fails: another page makes the database one the game
    // cannot open (a later version of it), and deletes it again later
    await plain.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/libsdl', 1000);
      open.onsuccess = () => {
        open.result.close();
        resolve();
      };
      open.onerror = () => reject(open.error);
    }));
    await kit.tap(game, 'SoundOn');
    const told = await kit.waitFor('the notice', async () => (await notice()) || null, 20).catch(() => null);
    check(told === "Progress can't be saved: storage error", 'a save that fails shows the notice', told);
    check(messages.some((m) => m.includes('saving progress to IndexedDB failed')), 'and says why in the console');
    await plain.evaluate(() => new Promise((resolve) => {
      indexedDB.deleteDatabase('/libsdl').onsuccess = resolve;
    }));
    const cleared = await kit.waitFor('the notice to go', async () => (await notice()) === '', 20).catch(() => false);
    check(cleared, 'the notice goes once saving works again, with no new save');
    const resumed = await kit.savedPrefs(plain);
    check(resumed && resumed.ints.Sound === 0 && resumed.ints.TumboCoins === Coins, 'and the failed save is written', resumed);

    await kit.syncsSettled(game);
    await game.reload();
    await kit.gameOn(game, 'title');
    check(await pref('TumboCoins') === Coins && await pref('Sound') === 0, 'after a reload every key is there',
          { coins: await pref('TumboCoins'), sound: await pref('Sound') });
    check(!messages.some((m) => m.startsWith('page error')), 'no page errors', messages.filter((m) => m.startsWith('page error')));
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`storage_loss_page: ${failures.length ? failures.length + ' failed' : 'all passed'}`);
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.error('storage_loss_page: ' + e.stack);
  process.exit(1);
});
