// What the measurements of the page in headless Chromium share: the counters
// set up in the page before its own script (long tasks, paints, the loading
// bar, the first frame, texture uploads, animation frames), Lighthouse's
// mobile profile, the emulated screen, waits that name what did not happen,
// a steady window's figures, a visit's start figures, and the page's memory.
// (puppeteer-core on NODE_PATH; the page functions run inside the page.)
'use strict';

// Lighthouse's mobile profile: Slow 4G (150 ms round trip, 1.6 Mbit/s down,
// 750 kbit/s up) and the processor four times slower.
const MOBILE_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const MOBILE_CPU_SLOWDOWN = 4;
const MB = 1024 * 1024;

// In the page: notes long tasks, paints, the loading bar's width and the first
// WebGL draw.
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

// In the page: every texture upload (texImage2D, texSubImage2D) and every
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

// In the page: the progress of a player past the guided round, as the page's
// own unsynced copy of the saved files, which it reads before the game starts.
function pastTheGuidedRound() {
  const prefs = { format: 'tumbo-prefs', version: 1, ints: { TutorialCheck: 1 }, reals: {} };
  localStorage.setItem('tumbo-progress-unsynced', JSON.stringify({ '/libsdl/Tumbo/Tumbo/prefs.json': JSON.stringify(prefs) }));
}

// A screen: its CSS size at a pixel ratio, a phone's or tablet's (touch, a
// mobile user agent) or a desktop's.
async function emulateScreen(page, browser, viewport) {
  const agent = (await browser.userAgent()).replace('Headless', '');
  await page.emulate({ viewport, userAgent: viewport.isMobile ? agent + ' Mobile' : agent });
}

// The page's errors and console errors, kept for the message of a wait that fails.
function noteErrors(page) {
  page.__errors = [];
  page.on('pageerror', (e) => page.__errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') page.__errors.push(m.text());
  });
  return page;
}

// Navigates to url, its load event within `seconds`.
async function load(page, url, seconds = 120) {
  try {
    await page.goto(url, { waitUntil: 'load', timeout: seconds * 1000 });
  } catch (e) {
    throw new Error(`${url}: the page's load event: not within ${seconds} s (${e.message.split('\n')[0]})${await pageSays(page)}`);
  }
}

// Waits until fn(arg) holds in the page, at most `seconds`; a page that shows
// its failure card ends the wait at once. Either way the error says what did
// not happen, and what the page said.
async function waitInPage(page, what, fn, arg, seconds = 120) {
  const expr = `(async () => {
    if (await (${fn})(${JSON.stringify(arg)})) return 'held';
    const card = document.querySelector('#loading.failed');
    return card ? 'failed' : false;
  })()`;
  let result;
  try {
    result = await (await page.waitForFunction(expr, { timeout: seconds * 1000, polling: 100 })).jsonValue();
  } catch (e) {
    const late = /exceeded|timed? ?out/i.test(e.message);
    throw new Error(`${what}: ${late ? `not within ${seconds} s` : 'the wait broke off'} (${e.message.split('\n')[0]})` +
                    await pageSays(page));
  }
  if (result === 'failed') throw new Error(`${what}: the page failed${await pageSays(page)}`);
}

async function pageSays(page) {
  const card = await page.evaluate(() => {
    const t = document.getElementById('loading-text');
    return t ? t.textContent.trim() : '';
  }).catch(() => '');
  const errors = page.__errors || [];
  return (card ? `; its loading card says "${card}"` : '') + (errors.length ? `; page errors: ${errors.join(' | ')}` : '');
}

// The counters now, and the longest task since `since` (ms on the page's clock).
function snapshot(page, since) {
  return page.evaluate((from) => {
    const u = window.__uploads || { calls: 0, frames: 0, byName: {} };
    const tasks = window.__start ? window.__start.longTasks : [];
    const now = performance.now();
    return {
      at: now, calls: u.calls, frames: u.frames, byName: { ...u.byName },
      scene: window.tumbo && window.tumbo.state().scene,
      longest: Math.max(0, ...tasks.filter(([s, d]) => s + d > from && s < now).map(([, d]) => d))
    };
  }, since ?? 0);
}

// Frames and texture uploads a second between two snapshots, and the longest
// task between them.
function rates(from, to) {
  const seconds = (to.at - from.at) / 1000;
  const byName = {};
  for (const k of Object.keys(to.byName)) byName[k] = to.byName[k] - (from.byName[k] || 0);
  return { seconds, frames: to.frames - from.frames, fps: (to.frames - from.frames) / seconds,
           uploadsPerSecond: (to.calls - from.calls) / seconds, byName, longestTask: to.longest,
           sameScene: from.scene === to.scene ? to.scene : null };
}

// A steady window: once `settle` frames have been drawn and `settleMs` have
// passed since now, the figures over the next `count` frames and `countMs`.
async function steadyWindow(page, what, { settle, settleMs, count, countMs, seconds = 120 }) {
  const start = await snapshot(page);
  await waitInPage(page, `${what}: ${settle} frames and ${settleMs} ms to settle`,
                   ([f, t]) => window.__uploads.frames >= f && performance.now() >= t,
                   [start.frames + settle, start.at + settleMs], seconds);
  const from = await snapshot(page);
  await waitInPage(page, `${what}: ${count} frames and ${countMs} ms counted`,
                   ([f, t]) => window.__uploads.frames >= f && performance.now() >= t,
                   [from.frames + count, from.at + countMs], seconds);
  return rates(from, await snapshot(page, from.at));
}

// One load of the page to its first frame and a while of the title: the
// loading screen's first paint, when index.data and index.wasm have arrived,
// when the bar is first full, the first frame, the bytes fetched to it, the
// longest tasks (after the first paint; before the first frame; in play) and,
// with countUploads in the page, the play window's frames and uploads a
// second. The play window starts `settleMs` after the first frame and once
// `settle` more frames have been drawn, and lasts `play` seconds.
async function visit(page, url, { play, settle = 0, settleMs = 1000, seconds = 120 }) {
  await load(page, url, seconds);
  await waitInPage(page, `${url}: the first frame`, () => window.__start.firstFrame !== null, null, seconds);
  const shown = await snapshot(page);
  const firstFrame = await page.evaluate(() => window.__start.firstFrame);
  await waitInPage(page, `${url}: the title's first ${settle} frames and ${settleMs} ms`,
                   ([f, t]) => (window.__uploads ? window.__uploads.frames : 0) >= f && performance.now() >= t,
                   [shown.frames + settle, firstFrame + settleMs], seconds);
  const from = await snapshot(page);
  const playTo = from.at + play * 1000;
  await waitInPage(page, `${url}: ${play} s of the title`, (t) => performance.now() >= t, playTo, seconds);
  const inPlay = rates(from, await snapshot(page, from.at));
  const figures = await page.evaluate((playFrom, playTo) => {
    const m = window.__start;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const end = (name) => {
      const e = entries.find((r) => new URL(r.name).pathname.endsWith('/' + name));
      return e ? e.responseEnd : null;
    };
    const paint = m.paints['first-contentful-paint'] ?? m.paints['first-paint'] ?? null;
    const longest = (from, to) => Math.max(0, ...m.longTasks.filter(([s, d]) => s + d > from && s < to).map(([, d]) => d));
    const full = m.bar.find(([, w]) => w === '100%');
    return {
      paint, data: end('index.data'), wasm: end('index.wasm'), barFull: full ? full[0] : null,
      firstFrame: m.firstFrame, longestAfterPaint: longest(paint ?? 0, playTo),
      longestBeforeFrame: longest(paint ?? 0, m.firstFrame), longestInPlay: longest(playFrom, playTo),
      // Over the network (a file from a cache counts nothing), headers included.
      bytesToFirstFrame: entries.filter((e) => e.responseEnd <= m.firstFrame).reduce((n, e) => n + e.transferSize, 0),
      longTasks: m.longTasks.map(([s, d]) => [Math.round(s), Math.round(d)])
    };
  }, from.at, playTo);
  return { ...figures, playFps: inPlay.fps, playUploadsPerSecond: inPlay.uploadsPerSecond };
}

// The page's service worker holds the build: the next visit is a second one.
function offlineCopyReady(page, seconds = 120) {
  return waitInPage(page, 'the service worker holding the build', async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && reg.active && (await caches.keys()).length);
  }, null, seconds);
}

// The page's memory: the JavaScript heap (DevTools' Runtime.getHeapUsage: its
// objects, and the array buffers' bytes beside them, the page's in-memory files
// among them) and the wasm memory (Module.HEAP8.length, not among the
// buffers), in MB, after a garbage collection.
async function heapAndWasm(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  const [wasm, perf] = await page.evaluate(() => [window.Module.HEAP8.length,
                                                   performance.memory ? performance.memory.usedJSHeapSize : 0]);
  const buffers = heap.backingStorageSize || 0;
  return { heapUsedMB: heap.usedSize / MB, buffersMB: buffers / MB, perfMB: perf / MB, wasmMB: wasm / MB,
           totalMB: (heap.usedSize + buffers + wasm) / MB };
}

// Lighthouse's mobile profile on this page, from its next load on.
async function throttle(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', MOBILE_NETWORK);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: MOBILE_CPU_SLOWDOWN });
  return cdp;
}

module.exports = {
  MOBILE_NETWORK, MOBILE_CPU_SLOWDOWN, watchStart, countUploads, pastTheGuidedRound, emulateScreen, noteErrors,
  load, waitInPage, snapshot, rates, steadyWindow, visit, offlineCopyReady, heapAndWasm, throttle
};
