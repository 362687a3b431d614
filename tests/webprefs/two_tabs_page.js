// Two tabs of one browser profile playing, in headless Chromium: with the title
// open in tab B, tab A plays a round (a best score) and buys a bomb (coins and
// the bomb count change); tab B then plays and switches the sound off. No key written in one tab is lost by
// the other: the second tab says the game is open in another tab, and its
// "Play here" takes the game over from the first, which saves and stops.
//   node tests/webprefs/two_tabs_page.js SITE   (puppeteer-core on NODE_PATH)
'use strict';
const kit = require('./page-kit');

const site = process.argv[2];
if (!site) {
  console.error('usage: two_tabs_page.js SITE');
  process.exit(2);
}

// The tab's card: its text and control, or null while it is not shown.
function card(page) {
  return page.evaluate(() => {
    const c = document.getElementById('elsewhere');
    if (!c || !c.classList.contains('shown')) return null;
    const button = c.querySelector('button');
    return { text: c.textContent.replace(button.textContent, '').trim(), control: button.textContent, takes: !button.disabled };
  });
}
// The game runs its title, or the card shows: whichever comes.
function titleOrCard(page) {
  return kit.waitFor('the title or the card', () => page.evaluate(() => {
    const c = document.getElementById('elsewhere');
    if (c && c.classList.contains('shown')) return 'card';
    const st = window.tumbo && window.tumbo.state();
    return st && st.ready && st.scene === 'title' && st.frames > 20 && 'title';
  }));
}
// "Play here", once it takes presses.
async function playHere(page) {
  await kit.waitFor('Play here to take presses', async () => (await card(page) || {}).takes);
  await page.click('#elsewhere button');
}

const prefs = (page, keys) => page.evaluate((ks) => Object.fromEntries(ks.map((k) => [k, window.tumbo.pref(k)])), keys);
const Keys = ['HiScore', 'TumboCoins', 'Bombs', 'Sound'];

(async () => {
  const { server, url } = await kit.serve(site);
  const browser = await kit.launch();
  const { failures, check } = kit.checker();
  const problems = [];
  const watch = (page, name) => page.on('pageerror', (e) => problems.push(`${name}: ${e.message}`));
  try {
    const plain = await browser.newPage();
    await plain.goto(url + 'manifest.webmanifest');
    await kit.writeStore(plain, { TumboCoins: 1000, TutorialCheck: 1 });

    const a = await browser.newPage();
    watch(a, 'A');
    await a.goto(url);
    await kit.gameOn(a, 'title');
    const b = await browser.newPage();
    watch(b, 'B');
    await b.goto(url);
    const first = await titleOrCard(b);
    const told = await card(b);
    check(first === 'card' && told.text === 'Tumbo is open in another tab' && told.control === 'Play here',
          'the second tab says the game is open in another tab and offers to play here', { first, told });
    check(!(await b.evaluate(() => window.tumbo.state().ready)), 'the second tab\'s game has not started');

    // Tab A earns and spends while tab B is open (only the tab in front runs frames).
    await a.bringToFront();
    await kit.tap(a, 'Start Broken');
    await kit.gameOn(a, 'game');
    await kit.tapPlanets(a, 3);
    await kit.tap(a, 'Pausebtn');
    await kit.tap(a, 'PauseMenu');
    await kit.gameOn(a, 'title');
    const played = await prefs(a, Keys);
    check(played.HiScore > 0, 'tab A plays a round for a best score', played);
    await kit.tap(a, 'PowerupBtn');
    await kit.tap(a, 'ItemsBombBtn');
    await kit.tap(a, 'BombUIBuyBtn');
    const earned = await prefs(a, Keys);
    check(earned.TumboCoins === played.TumboCoins - 100 && earned.Bombs === 1, 'tab A buys a bomb for 100 coins', earned);
    await kit.syncsSettled(a);

    // Tab B takes over (a page that started at once plays on as it is).
    await b.bringToFront();
    if (first === 'card') {
      await playHere(b);
      await kit.gameOn(b, 'title');
      check(await kit.waitFor('tab A\'s card', () => card(a)).then((c) => c.text === 'Tumbo is open in another tab'),
            'tab A, handing over, says the game is open in another tab');
      check(!(await a.evaluate(() => window.tumbo.state().ready)), 'tab A\'s game has stopped');
    }
    const readB = await prefs(b, Keys);
    check(readB.HiScore === earned.HiScore && readB.TumboCoins === earned.TumboCoins && readB.Bombs === 1,
          'tab B plays with what tab A saved', { readB, earned });
    await kit.tap(b, 'Start Broken');
    await kit.gameOn(b, 'game');
    await kit.tap(b, 'Pausebtn');
    await kit.tap(b, 'SoundOff');
    // The switch is saved a moment after the press.
    const saved = await kit.waitFor('the sound switch in IndexedDB', async () => {
      const p = await kit.savedPrefs(plain);
      return p && p.ints.Sound === 1 && p;
    }, 20).catch(() => kit.savedPrefs(plain));
    const want = { ...earned, Sound: 1 };
    const kept = saved && Object.fromEntries(Keys.map((k) => [k, saved.ints[k]]));
    check(JSON.stringify(kept) === JSON.stringify(want), 'no key written in one tab is lost by the other', { kept, want });

    // And back: tab A's "Play here" reloads it and takes the game from tab B.
    await a.bringToFront();
    if (await card(a)) {
      await playHere(a);
      await kit.gameOn(a, 'title');
      await kit.waitFor('tab B\'s card', () => card(b));
      const readA = await prefs(a, Keys);
      check(JSON.stringify(readA) === JSON.stringify(want), 'tab A takes the game back with every key', readA);
      check(!(await b.evaluate(() => window.tumbo.state().ready)), 'tab B\'s game has stopped');
    }
    // The owner closes: the other tab's "Play here" starts at once.
    await a.close();
    await b.bringToFront();
    if (await card(b)) {
      await playHere(b);
      await kit.gameOn(b, 'title');
      const readB2 = await prefs(b, Keys);
      check(JSON.stringify(readB2) === JSON.stringify(want), 'with the owner closed, Play here starts the game with every key', readB2);
    }
    check(problems.length === 0, 'no page errors', problems);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`two_tabs_page: ${failures.length ? failures.length + ' failed' : 'all passed'}`);
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.error('two_tabs_page: ' + e.stack);
  process.exit(1);
});
