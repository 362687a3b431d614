// The page's start as a phone on a slow network sees it: Lighthouse's mobile
// profile (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up, the processor
// four times slower) in Debian's headless Chromium, a first visit (empty
// caches) and a second one (the service worker's copy), at 390x844 and pixel
// ratio 3. Each site is served by tools/web/serve.py on a port of its own;
// several sites are measured side by side, alternating, in one run.
//   node tools/measure/web-start.js SITE_DIR [SITE_DIR...] [--runs N] [--play SECONDS] [--json]
//   (puppeteer-core on NODE_PATH: tools/web.sh --build-only --with-browser;
//    CHROMIUM=path, else chromium on PATH)
//
// Per visit: the loading screen's first paint, when index.data and index.wasm
// have arrived, when the loading bar is first full, the first frame (the end of
// the task that made the game's first WebGL draw), and the main thread's long
// tasks (PerformanceObserver 'longtask'): the longest after the first paint,
// and the longest while the title plays (from a second after its first frame,
// for --play seconds, 8 by default).
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumPath, sandboxFlags } = require('../../tests/web/chromium.js');
const { serve } = require('../../tests/webprefs/page-kit.js');
const { MOBILE_CPU_SLOWDOWN, watchStart, emulateScreen, visit, offlineCopyReady, throttle } = require('./page-watch.js');
const { median } = require('./figures-table.js');
const { PHONE } = require('../../tests/web/touch-kit.js');

const args = process.argv.slice(2);
const sites = [];
let runs = 3, playSeconds = 8, json = false;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--play') playSeconds = Number(args[++i]);
  else if (args[i] === '--json') json = true;
  else sites.push(args[i]);
}
if (!sites.length || !(runs > 0) || !(playSeconds > 0)) {
  console.error('usage: node tools/measure/web-start.js SITE_DIR [SITE_DIR...] [--runs N] [--play SECONDS] [--json]');
  process.exit(2);
}


async function measure(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await emulateScreen(page, browser, PHONE);
    await page.evaluateOnNewDocument(watchStart);
    await throttle(page);
    const first = await visit(page, url + '?seed=1', { play: playSeconds });
    // The second visit once the service worker holds the build.
    await offlineCopyReady(page);
    const second = await visit(page, url + '?seed=1', { play: playSeconds });
    return { first, second };
  } finally {
    await context.close();
  }
}

const ms = (v) => (v === null || v === undefined ? '-' : String(Math.round(v)));
(async () => {
  const chromium = chromiumPath();
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()];
  const served = [];
  for (const dir of sites) served.push({ dir, ...(await serve(dir)) });
  const results = served.map(() => []);
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, protocolTimeout: 180000 });
  try {
    for (let r = 0; r < runs; r++)
      for (let i = 0; i < served.length; i++) results[i].push(await measure(browser, served[i].url));
  } finally {
    await browser.close();
    for (const s of served) s.server.kill();
  }
  if (json) {
    console.log(JSON.stringify(served.map((s, i) => ({ site: s.dir, runs: results[i] }))));
    return;
  }
  const cols = ['paint', 'data', 'wasm', 'barFull', 'firstFrame', 'longestBeforeFrame', 'longestAfterPaint', 'longestInPlay'];
  console.log(`medians of ${runs} runs, ms from navigation; 390x844@3, 150 ms RTT, 1.6/0.75 Mbit/s, CPU x${MOBILE_CPU_SLOWDOWN}`);
  console.log(['site', 'visit', ...cols].join('\t'));
  served.forEach((s, i) => {
    for (const v of ['first', 'second'])
      console.log([s.dir, v, ...cols.map((c) => ms(median(results[i].map((r) => r[v][c]))))].join('\t'));
  });
  served.forEach((s, i) => {
    results[i].forEach((r, k) => {
      for (const v of ['first', 'second'])
        console.log(`${s.dir} run ${k + 1} ${v}: frame ${ms(r[v].firstFrame)}, long tasks [start, ms] ${JSON.stringify(r[v].longTasks)}`);
    });
  });
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
