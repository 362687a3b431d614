// A page left in the middle of a round, in headless Chromium: reloaded, or its
// tab closed. Either is the app quitting, so the round's best score is saved
// with the rest (coins, planets counted), and the next visit's title shows it.
//   node tests/webprefs/leave_mid_round_page.js SITE   (puppeteer-core on NODE_PATH)
'use strict';
const kit = require('./page-kit');

const site = process.argv[2];
if (!site) {
  console.error('usage: leave_mid_round_page.js SITE');
  process.exit(2);
}

const Keys = ['HiScore', 'TumboCoins', 'PlanetsDestroyed'];
const prefs = (page) => page.evaluate((ks) => Object.fromEntries(ks.map((k) => [k, window.tumbo.pref(k)])), Keys);
const text = (page, name) => page.evaluate((n) => window.tumbo.object(n).text, name);

// Each way of leaving: what it does to the page, and the page the next visit is in.
const Leaving = [
  { how: 'a reload', leave: async (page) => {
    await page.reload();
    return page;
  } },
  { how: 'the tab closed', leave: async (page, browser) => {
    await page.close();
    const next = await browser.newPage();
    await next.goto(kit.url);
    return next;
  } },
];

(async () => {
  const { server, url } = await kit.serve(site);
  kit.url = url;
  const browser = await kit.launch();
  const { failures, check } = kit.checker();
  const problems = [];
  try {
    for (const { how, leave } of Leaving) {
      const plain = await browser.newPage();
      await plain.goto(url + 'manifest.webmanifest');
      await kit.writeStore(plain, { TumboCoins: 10, TutorialCheck: 1, HiScore: 2 });
      await plain.close();

      const page = await browser.newPage();
      page.on('pageerror', (e) => problems.push(`${how}: ${e.message}`));
      await page.goto(url);
      await kit.gameOn(page, 'title');
      await kit.tap(page, 'Start Broken');
      await kit.gameOn(page, 'game');
      await kit.tapPlanets(page, 4);
      const score = Number(await text(page, 'ScoreText'));
      const before = await prefs(page);
      const next = await leave(page, browser);
      next.on('pageerror', (e) => problems.push(`${how}, the next visit: ${e.message}`));
      await kit.gameOn(next, 'title');
      const after = await prefs(next);
      check(score > 2 && after.HiScore === score, `after ${how} mid-round the round's best score is kept`, { score, after });
      check(await text(next, 'BestTxt') === `Best: ${score}`, `after ${how} the title shows it`, await text(next, 'BestTxt'));
      check(after.TumboCoins === before.TumboCoins && after.PlanetsDestroyed === before.PlanetsDestroyed,
            `after ${how} the coins and the planets counted are kept`, { before, after });
      await next.close();
    }
    check(problems.length === 0, 'no page errors', problems);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`leave_mid_round_page: ${failures.length ? failures.length + ' failed' : 'all passed'}`);
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.error('leave_mid_round_page: ' + e.stack);
  process.exit(1);
});
