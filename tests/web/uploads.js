// Texture uploads in steady frames: the page's WebGL calls that fill a
// texture (texImage2D, texSubImage2D) counted once a scene's first second is
// over, on the title and in an ordinary round, on a phone at pixel ratio 3 (a canvas
// taller than the largest texture the game makes) and on a 1440x3200 screen.
//   node tests/web/uploads.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this). A scene readies all its
// pictures and glyphs in its first second; after that no frame uploads any.
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('./chromium.js');
const { countUploads, pastTheGuidedRound, emulateScreen, waitInPage, steadyWindow } = require('../../tools/measure/page-watch.js');

const url = process.argv[2];
const chromium = chromiumPath(chromiumArg());
if (!url) {
  console.error('usage: node uploads.js URL [--chromium PATH]');
  process.exit(2);
}

const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
FLAGS.push(...sandboxFlags());
const SCREENS = [
  { name: 'phone 390x844 at pixel ratio 3', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: '1440x3200 (360x800 at pixel ratio 4)', viewport: { width: 360, height: 800, deviceScaleFactor: 4, isMobile: true, hasTouch: true } },
];
// The scene's first second is over once this many frames have been drawn in
// it, and at least this long has passed; then uploads are counted over the
// next frames.
const SETTLE_FRAMES = 90, SETTLE_MS = 1500, COUNTED_FRAMES = 120, COUNTED_MS = 3000;

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`uploads: ok   ${what}`);
  else {
    failures++;
    console.log(`uploads: FAIL ${what}${detail === undefined ? '' : `: ${JSON.stringify(detail)}`}`);
  }
  return cond;
}

// Uploads per second in `scene` after its first second.
async function steadyUploads(page, scene) {
  try {
    await waitInPage(page, `the ${scene}`, (s) => window.tumbo && window.tumbo.state().ready && window.tumbo.state().scene === s,
                     scene, 60);
    const r = await steadyWindow(page, `the ${scene}`, { settle: SETTLE_FRAMES, settleMs: SETTLE_MS, count: COUNTED_FRAMES,
                                                         countMs: COUNTED_MS });
    return { perSecond: r.uploadsPerSecond, byName: r.byName, frames: r.frames, seconds: Number(r.seconds.toFixed(1)),
             sameScene: r.sameScene === scene };
  } catch (e) {
    return { error: e.message };
  }
}

async function screen(browser, s) {
  for (const [scene, query] of [['title', ''], ['game', '?autoplay=60&seed=3']]) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(countUploads);
      if (scene === 'game') await page.evaluateOnNewDocument(pastTheGuidedRound);
      await emulateScreen(page, browser, s.viewport);
      await page.goto(url + query, { waitUntil: 'load' });
      const r = await steadyUploads(page, scene);
      if (scene === 'game') r.ordinaryRound = await page.evaluate(() => window.tumbo.pref('TutorialCheck')) === 1;
      check(!r.error && r.sameScene && r.ordinaryRound !== false && r.perSecond === 0,
            `${s.name}, ${scene === 'game' ? 'a round' : 'the title'}: ${r.error || `${r.perSecond.toFixed(1)} texture uploads a second after its first second (${r.frames} frames in ${r.seconds} s)`}`,
            r);
    } finally {
      await context.close();
    }
  }
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: FLAGS, protocolTimeout: 60000 });
  try {
    for (const s of SCREENS) {
      try {
        await screen(browser, s);
      } catch (e) {
        check(false, `${s.name}: ${e.stack || e}`);
      }
    }
  } finally {
    await browser.close();
  }
  console.log(`uploads: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})();
