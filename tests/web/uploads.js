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
// next three seconds of game time (steps), in at least MIN_COUNTED_FRAMES
// frames. A busy machine draws fewer frames, each after up to five steps:
// counted by frames, its count would reach further into the round than a
// quick machine's.
const SETTLE_FRAMES = 90, SETTLE_MS = 1500, COUNTED_STEPS = 180, MIN_COUNTED_FRAMES = 30;

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`uploads: ok   ${what}`);
  else {
    failures++;
    console.log(`uploads: FAIL ${what}${detail === undefined ? '' : `: ${JSON.stringify(detail)}`}`);
  }
  return cond;
}

// In the page before any of its scripts: every texture upload and every
// animation frame (the game draws once a frame) is counted.
function countUploads() {
  window.__uploads = { calls: 0, frames: 0, byName: {} };
  for (const proto of [window.WebGLRenderingContext, window.WebGL2RenderingContext].map((c) => c && c.prototype)) {
    if (!proto) continue;
    for (const name of ['texImage2D', 'texSubImage2D']) {
      const real = proto[name];
      proto[name] = function (...args) {
        window.__uploads.calls++;
        window.__uploads.byName[name] = (window.__uploads.byName[name] || 0) + 1;
        return real.apply(this, args);
      };
    }
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (fn) => raf((t) => {
    window.__uploads.frames++;
    fn(t);
  });
}

// Progress of a player past the guided round, as the page's own unsynced copy
// of the saved files, which it reads before the game starts.
function pastTheGuidedRound() {
  const prefs = { format: 'tumbo-prefs', version: 1, ints: { TutorialCheck: 1 }, reals: {} };
  localStorage.setItem('tumbo-progress-unsynced', JSON.stringify({ '/libsdl/Tumbo/Tumbo/prefs.json': JSON.stringify(prefs) }));
}

async function waitFor(page, fn, arg, timeout) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

// Uploads per second in `scene` after its first second.
async function steadyUploads(page, scene) {
  if (!await waitFor(page, (s) => window.tumbo && window.tumbo.state().ready && window.tumbo.state().scene === s,
                     scene, 60000)) return { error: `no ${scene}` };
  const start = await page.evaluate(() => ({ frames: window.__uploads.frames, at: performance.now() }));
  await waitFor(page, ([f, t]) => window.__uploads.frames >= f && performance.now() >= t,
                [start.frames + SETTLE_FRAMES, start.at + SETTLE_MS], 120000);
  const from = await page.evaluate(() => ({ ...window.__uploads, byName: { ...window.__uploads.byName },
                                            at: performance.now(), scene: window.tumbo.state().scene,
                                            steps: window.tumbo.state().frames }));
  await waitFor(page, ([f, s]) => window.__uploads.frames >= f && window.tumbo.state().frames >= s,
                [from.frames + MIN_COUNTED_FRAMES, from.steps + COUNTED_STEPS], 120000);
  const to = await page.evaluate(() => ({ ...window.__uploads, byName: { ...window.__uploads.byName },
                                          at: performance.now(), scene: window.tumbo.state().scene }));
  const seconds = (to.at - from.at) / 1000;
  const byName = {};
  for (const k of Object.keys(to.byName)) byName[k] = to.byName[k] - (from.byName[k] || 0);
  return { perSecond: (to.calls - from.calls) / seconds, byName, frames: to.frames - from.frames,
           seconds: Number(seconds.toFixed(1)), sameScene: from.scene === scene && to.scene === scene };
}

async function screen(browser, s) {
  for (const [scene, query] of [['title', ''], ['game', '?autoplay=60&seed=3']]) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(countUploads);
      if (scene === 'game') await page.evaluateOnNewDocument(pastTheGuidedRound);
      await page.emulate({ viewport: s.viewport, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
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
