// The page's frames against the native game's: the title at 1080x1920, held at
// a game time (?hold=S), against `tumbo --screenshot` of the same seed and time.
//   node tests/web/frames.js URL --native PATH [--chromium PATH] [--out DIR]
// (tests/web/run.sh serves the site and runs this). On a failure the
// difference picture is written to DIR (build/web/compare by default).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const png = require('./png');
const { compareFrames } = require('./compare-frames');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const url = process.argv[2];
const native = option('--native');
const chromium = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
const out = option('--out', path.join(__dirname, '..', '..', 'build', 'web', 'compare'));
if (!url || !native) {
  console.error('usage: node frames.js URL --native PATH [--chromium PATH] [--out DIR]');
  process.exit(2);
}
if (!fs.existsSync(native)) {
  console.error(`frames: no native game at ${native} (build it: cmake --build --preset release)`);
  process.exit(2);
}

const SIZE = { width: 1080, height: 1920 };
const SEED = 7;
// Two times of the title: the default ship still flying in (0.5 s), and at
// rest beside the start control, cracked at 1.5 s (3 s).
const TIMES = [0.5, 3];

let failures = 0;
function check(cond, what) {
  console.log(`frames: ${cond ? 'ok  ' : 'FAIL'} ${what}`);
  if (!cond) failures++;
}

function nativeFrame(seconds) {
  fs.mkdirSync(out, { recursive: true });
  const file = path.join(out, `native-${seconds}s.png`);
  execFileSync(native, ['--screenshot', file, '--seconds', String(seconds), '--scene', 'title',
                        '--size', `${SIZE.width}x${SIZE.height}`, '--seed', String(SEED)], { stdio: 'pipe' });
  return png.decode(fs.readFileSync(file));
}

// The page at one CSS pixel a device pixel, its canvas the game's size: the
// canvas's pixels are the game's own, with no letterbox.
async function pageAt(browser, seconds, problems) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  await page.setViewport({ ...SIZE, deviceScaleFactor: 1 });
  await page.goto(`${url}?hold=${seconds}&seed=${SEED}&size=${SIZE.width}x${SIZE.height}&nosw`, { waitUntil: 'load' });
  // The title up, and the loading card gone from over the canvas.
  await page.waitForFunction(() => {
    const s = window.tumbo && window.tumbo.state();
    return s && s.ready && s.scene === 'title' && getComputedStyle(document.getElementById('loading')).display === 'none';
  }, { timeout: 60000, polling: 50 });
  if (!('held' in await page.evaluate(() => window.tumbo.state())))
    throw new Error('the page does not hold at a game time (?hold=S)');
  await page.waitForFunction(() => window.tumbo.state().held, { timeout: 30000, polling: 50 });
  return page;
}

async function pageFrame(page) {
  // Two animation frames: the page has presented since the last change.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const shot = await page.screenshot({ clip: { x: 0, y: 0, ...SIZE }, type: 'png' });
  return png.decode(Buffer.from(shot));
}

function describe(r) {
  const worst = r.cells.map((v, i) => [v, i]).sort((p, q) => q[0] - p[0]).slice(0, 3)
    .filter(([v]) => v > 0).map(([v, i]) => `cell (${i % 6}, ${Math.floor(i / 6)}) ${(100 * v).toFixed(1)} %`);
  return `${(100 * r.share).toFixed(2)} % of pixels match` +
         (r.box ? `; differences within x ${r.box[0]}..${r.box[0] + r.box[2] - 1}, y ${r.box[1]}..${r.box[1] + r.box[3] - 1}` +
                  (worst.length ? ` (most in ${worst.join(', ')} of a 6x8 grid)` : '') : '');
}

// The page's frame beside the difference, for a look at what it drew.
function writeDiff(seconds, got, r) {
  fs.writeFileSync(path.join(out, `page-${seconds}s.png`), png.encode(got));
  const file = path.join(out, `diff-${seconds}s.png`);
  fs.writeFileSync(file, png.encode(r.diff));
  return file;
}

(async () => {
  const problems = [];
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', '--hide-scrollbars'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 60000 });
  const natives = [], pages = [];
  try {
    for (const seconds of TIMES) {
      const want = nativeFrame(seconds);
      natives.push(want);
      const page = await pageAt(browser, seconds, problems);
      const frames = (await page.evaluate(() => window.tumbo.state())).frames;
      check(frames === Math.round(seconds * 60), `the page held at frame ${frames} for ${seconds} s`);
      const got = await pageFrame(page);
      pages.push(got);
      const r = compareFrames(want, got);
      if (!r.matches) console.log(`frames: the difference is in ${writeDiff(seconds, got, r)}`);
      check(r.matches, `the title at ${seconds} s matches the native screenshot: ${describe(r)}`);

      // A page that draws only the background has to fail the same comparison.
      await page.evaluate(() => window.tumbo.hideAllBut('Background'));
      const bare = compareFrames(want, await pageFrame(page));
      check(!bare.matches, `the background alone does not match at ${seconds} s: ${describe(bare)}`);
      await page.close();
    }
    // Nor does the title at another time: the comparison sees the animation.
    const early = compareFrames(natives[0], pages[1]);
    check(!early.matches, `the page at ${TIMES[1]} s does not match the native ${TIMES[0]} s: ${describe(early)}`);
  } catch (e) {
    check(false, e.stack || String(e));
  } finally {
    await browser.close();
  }
  check(problems.length === 0, `no page errors${problems.length ? ':\n  ' + problems.join('\n  ') : ''}`);
  console.log(`frames: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})();
