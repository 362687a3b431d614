// The page's start in headless Chromium: the wasm is fetched at once and
// compiled as it streams, and the loading bar follows the download and the
// start and is full only once the game's first frame is on screen.
//   node tests/web/page-start.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this). A first visit on a slow
// network (the wasm takes seconds to arrive) and a second one from the
// service worker's copy (everything at once). The bar's width is noted each
// time it changes (a MutationObserver), and the first frame's moment comes
// from the game's own hook (Module.tumboFirstPresent, called once the first
// frame is presented), wrapped before the page's script runs.
'use strict';
const puppeteer = require('puppeteer-core');
const { PHONE } = require('./touch-kit.js');

const url = process.argv[2];
const chromiumAt = process.argv.indexOf('--chromium');
const chromium = chromiumAt > 0 ? process.argv[chromiumAt + 1] : process.env.CHROMIUM || 'chromium';
if (!url) {
  console.error('usage: node page-start.js URL [--chromium PATH]');
  process.exit(2);
}
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
if (process.getuid?.() === 0) FLAGS.push('--no-sandbox');
// Slow enough that the wasm's download takes a few seconds.
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`page-start: ok   ${what}`);
  else {
    failures++;
    console.log(`page-start: FAIL ${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  }
}

// Before the page's script: the bar's widths as they change, the first
// present with the bar's width at that moment (before the page's own handler),
// and the wasm compiled from a stream (its Content-Type, and whether it worked).
function watchStart() {
  const seen = { widths: [], present: null, streamed: [] };
  window.__start = seen;
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = function (source, ...rest) {
    const call = { type: null, compiled: false };
    seen.streamed.push(call);
    Promise.resolve(source).then((r) => { call.type = r.headers.get('Content-Type'); }, () => {});
    return streaming.call(this, source, ...rest).then((result) => {
      call.compiled = true;
      return result;
    });
  };
  const note = () => {
    const bar = document.getElementById('loading-bar');
    const w = bar ? bar.style.width : '';
    if (bar && (!seen.widths.length || seen.widths[seen.widths.length - 1].width !== w))
      seen.widths.push({ at: performance.now(), width: w });
  };
  new MutationObserver(note).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m === module) return;
      module = m;
      const own = m.tumboFirstPresent;
      m.tumboFirstPresent = function (...a) {
        if (!seen.present) {
          const bar = document.getElementById('loading-bar');
          seen.present = { at: performance.now(), width: bar ? bar.style.width : '' };
        }
        if (own) return own.apply(this, a);
      };
    }
  });
}

// No width yet is an empty bar.
const percent = (w) => (w === '' ? 0 : /^\d+(\.\d+)?%$/.test(w) ? Number(w.slice(0, -1)) : NaN);

// One load: waits for the first present and the bar to be full, then checks.
async function load(page, name, slow) {
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  const done = await page.waitForFunction(() => {
    const s = window.__start;
    const bar = document.getElementById('loading-bar');
    return s.present && bar && bar.style.width === '100%';
  }, { timeout: 120000, polling: 50 }).then(() => true, (e) => {
    console.log(`page-start: ${name}: ${e.message}`);
    return false;
  });
  const seen = await page.evaluate(() => {
    const entry = (file) => performance.getEntriesByType('resource').find((r) => new URL(r.name).pathname.endsWith('/' + file));
    const wasm = entry('index.wasm'), js = entry('index.js');
    return { ...window.__start, wasm: wasm ? { from: wasm.fetchStart, to: wasm.responseEnd } : null,
             jsIn: js ? js.responseEnd : null };
  });
  const widths = seen.widths.map((w) => percent(w.width));
  check(seen.streamed.length === 1 && seen.streamed[0].type === 'application/wasm' && seen.streamed[0].compiled,
        `${name}: the wasm is compiled as it streams in, given as application/wasm`, seen.streamed);
  // The page asks for the wasm itself, not once index.js has come and run.
  if (slow)
    check(seen.wasm && seen.jsIn !== null && seen.wasm.from < seen.jsIn,
          `${name}: the wasm's download starts before index.js has arrived`, { wasm: seen.wasm, jsIn: seen.jsIn });
  check(done, `${name}: the game presents its first frame and the bar ends full`, seen);
  if (!done) return;
  check(seen.present.width !== '100%', `${name}: the bar is not full when the first frame is presented`,
        { atPresent: seen.present, widths: seen.widths });
  check(seen.widths.every((w) => w.width !== '100%' || w.at >= seen.present.at),
        `${name}: the bar reaches its end only after the first frame`, { present: seen.present, widths: seen.widths });
  check(widths.every((w, i) => !Number.isNaN(w) && (i === 0 || w >= widths[i - 1])), `${name}: the bar never goes back`,
        seen.widths);
  if (slow) {
    // The wasm is most of the download: the bar moves while it arrives and
    // is still short of its end when it has.
    const during = seen.widths.filter((w) => w.at > seen.wasm.from && w.at < seen.wasm.to).map((w) => percent(w.width));
    check(seen.wasm && during.length >= 3 && during[during.length - 1] - during[0] >= 20 &&
          during[during.length - 1] < 100,
          `${name}: the bar moves on while the wasm arrives`, { wasm: seen.wasm, widths: seen.widths });
  }
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: FLAGS, protocolTimeout: 120000 });
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => check(false, `no page error (${e.message})`));
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
    await page.evaluateOnNewDocument(watchStart);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW);
    await load(page, 'first visit on a slow network', true);
    // The second visit from the service worker's copy.
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && navigator.serviceWorker.controller);
    }, { timeout: 60000, polling: 100 });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await load(page, 'second visit from the offline copy', false);
    await context.close();
  } finally {
    await browser.close();
  }
  console.log(`page-start: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
