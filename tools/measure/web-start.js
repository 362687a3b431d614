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
const { spawn, execFileSync } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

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

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch (e) {
    console.error('web-start.js: no chromium on PATH (set CHROMIUM)');
    process.exit(2);
  }
}

// Lighthouse's mobile profile.
const NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const CPU_SLOWDOWN = 4;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Runs in the page before its own script: notes long tasks, paints, the loading
// bar's width and the first WebGL draw.
function watchStart() {
  const m = { longTasks: [], paints: {}, bar: [], firstDraw: null, firstFrame: null };
  window.__start = m;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) m.longTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) m.paints[e.name] = e.startTime;
  }).observe({ type: 'paint', buffered: true });
  new MutationObserver(() => {
    const bar = document.getElementById('loading-bar');
    if (!bar) return;
    const w = bar.style.width;
    if (!m.bar.length || m.bar[m.bar.length - 1][1] !== w) m.bar.push([performance.now(), w]);
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
  // The frame is shown once the task that drew it ends: the next task's start.
  const drew = () => {
    if (m.firstDraw !== null) return;
    m.firstDraw = performance.now();
    const ch = new MessageChannel();
    ch.port1.onmessage = () => { m.firstFrame = performance.now(); };
    ch.port2.postMessage(0);
  };
  for (const proto of [WebGLRenderingContext.prototype, self.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
    if (!proto) continue;
    for (const name of ['drawArrays', 'drawElements']) {
      const f = proto[name];
      proto[name] = function (...a) {
        drew();
        return f.apply(this, a);
      };
    }
  }
}

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '../web/serve.py'), '--port', '0', '--dir', dir],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/\S+/.exec(out);
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`serve.py for ${dir} ended (${code})`)));
  });
}

async function visit(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => window.__start.firstFrame !== null, { timeout: 120000, polling: 100 });
  const firstFrame = await page.evaluate(() => window.__start.firstFrame);
  // The title plays: a second for the rest of its pictures, then the play window.
  await page.waitForFunction((t) => performance.now() > t, { timeout: 120000, polling: 200 },
                             firstFrame + 1000 + playSeconds * 1000);
  return page.evaluate((playFrom, playTo) => {
    const m = window.__start;
    const end = (name) => {
      const e = performance.getEntriesByType('resource').find((r) => new URL(r.name).pathname.endsWith('/' + name));
      return e ? e.responseEnd : null;
    };
    const paint = m.paints['first-contentful-paint'] ?? m.paints['first-paint'] ?? null;
    const longest = (from, to) => Math.max(0, ...m.longTasks.filter(([s, d]) => s + d > from && s < to).map(([, d]) => d));
    const full = m.bar.find(([, w]) => w === '100%');
    return {
      paint, data: end('index.data'), wasm: end('index.wasm'), barFull: full ? full[0] : null,
      firstFrame: m.firstFrame, longestAfterPaint: longest(paint ?? 0, playTo),
      longestBeforeFrame: longest(paint ?? 0, m.firstFrame), longestInPlay: longest(playFrom, playTo),
      longTasks: m.longTasks.map(([s, d]) => [Math.round(s), Math.round(d)])
    };
  }, firstFrame + 1000, firstFrame + 1000 + playSeconds * 1000);
}

async function measure(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
    await page.evaluateOnNewDocument(watchStart);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', NETWORK);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    const first = await visit(page, url + '?seed=1');
    // The second visit once the service worker holds the build.
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && (await caches.keys()).length);
    }, { timeout: 120000, polling: 200 });
    const second = await visit(page, url + '?seed=1');
    return { first, second };
  } finally {
    await context.close();
  }
}

const ms = (v) => (v === null || v === undefined ? '-' : String(Math.round(v)));
function median(xs) {
  const v = xs.filter((x) => x !== null).sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

(async () => {
  const chromium = findChromium();
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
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
  console.log(`medians of ${runs} runs, ms from navigation; 390x844@3, 150 ms RTT, 1.6/0.75 Mbit/s, CPU x${CPU_SLOWDOWN}`);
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
