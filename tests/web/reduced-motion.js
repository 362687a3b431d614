// Reduced motion starts from the system: a first visit from a browser whose
// system asks for reduced motion (Chromium's emulated prefers-reduced-motion)
// stores "ReducedMotion" 1, which a round then plays with; a first visit
// without that stores nothing (the game as it always was); and once stored,
// the setting is the player's: a later visit under another system choice
// keeps it.
//   node tests/web/reduced-motion.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this).
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('./chromium.js');
const { PHONE, waitFor, watch, gameReady, pref, startControl, touchTap } = require('./touch-kit.js');

const url = process.argv[2];
if (!url) {
  console.error('usage: node reduced-motion.js URL [--chromium PATH]');
  process.exit(2);
}
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()];

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`reduced-motion: ok   ${what}`);
  else {
    failures++;
    console.log(`reduced-motion: FAIL ${what}${detail === undefined ? '' : `: ${JSON.stringify(detail)}`}`);
  }
  return cond;
}

async function visit(page, motion) {
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
  await page.goto(url, { waitUntil: 'load' });
  return gameReady(page, 'title');
}

(async () => {
  const problems = [];
  const browser = await puppeteer.launch({ executablePath: chromiumPath(chromiumArg()), headless: true, args: FLAGS,
                                           protocolTimeout: 30000 });
  try {
    // A system that asks for reduced motion: the first visit turns it on.
    let context = await browser.createBrowserContext();
    let page = await context.newPage();
    watch(page, 'reduce', problems);
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
    if (check(await visit(page, 'reduce'), 'reduce: the title starts')) {
      check(await pref(page, 'ReducedMotion') === 1, 'reduce: a first visit stores ReducedMotion 1',
            await pref(page, 'ReducedMotion'));
      // Into a round: the scene change writes the store, which then reaches IndexedDB.
      await touchTap(page, await startControl(page));
      check(await gameReady(page, 'game'), 'reduce: the round starts');
      check(await pref(page, 'ReducedMotion') === 1, 'reduce: the round plays with it');
      check(await waitFor(page, () => !window.Module.tumboPrefsSyncing(), null, 'the save to settle'),
            'reduce: the store is saved');
      // The same player on a system that no longer asks: the stored choice holds.
      if (check(await visit(page, 'no-preference'), 'reduce, then no preference: the title starts again'))
        check(await pref(page, 'ReducedMotion') === 1, 'reduce, then no preference: the stored 1 is kept',
              await pref(page, 'ReducedMotion'));
    }
    await context.close();

    // A system with no preference: nothing stored, the game as it always was.
    context = await browser.createBrowserContext();
    page = await context.newPage();
    watch(page, 'no preference', problems);
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
    if (check(await visit(page, 'no-preference'), 'no preference: the title starts'))
      check(await pref(page, 'ReducedMotion') === null, 'no preference: ReducedMotion is not stored',
            await pref(page, 'ReducedMotion'));
    await context.close();
  } finally {
    await browser.close();
  }
  check(problems.length === 0, 'no page errors', problems);
  console.log(`reduced-motion: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error('reduced-motion: ' + e.stack);
  process.exit(1);
});
