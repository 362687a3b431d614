// What the page's long tasks spend their time on: loads a built site under
// Lighthouse's mobile profile (as web-start.js) at 390x844@3, samples the
// main thread with DevTools' profiler from a second after the title's first
// frame for --play seconds (with --from-start, from the navigation on), and
// prints each task of 50 ms or more with the functions its samples were in
// (self time, and time under each function). The wasm's functions have names
// when the page is linked with --profiling-funcs ("wasm-function[N]" otherwise).
//   node tools/measure/web-long-tasks.js SITE_DIR [--play SECONDS] [--top N] [--from-start]
//   (puppeteer-core on NODE_PATH, as web-start.js)
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumPath, sandboxFlags } = require('../../tests/web/chromium.js');
const { serve } = require('../../tests/webprefs/page-kit.js');
const { watchStart, emulateScreen, load, waitInPage, throttle } = require('./page-watch.js');
const { PHONE } = require('../../tests/web/touch-kit.js');

const args = process.argv.slice(2);
let site = null, playSeconds = 8, top = 8, fromStart = false;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--play') playSeconds = Number(args[++i]);
  else if (args[i] === '--from-start') fromStart = true;
  else if (args[i] === '--top') top = Number(args[++i]);
  else site = args[i];
}
if (!site || !(playSeconds > 0) || !(top > 0)) {
  console.error('usage: node tools/measure/web-long-tasks.js SITE_DIR [--play SECONDS] [--top N] [--from-start]');
  process.exit(2);
}

// Per long task: self and inclusive sample time by function name.
function attribute(profile, tasks, offsetMs) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'program'})`;
  const out = tasks.map(([start, duration]) => ({ start, duration, self: new Map(), under: new Map() }));
  let t = profile.startTime / 1000 - offsetMs;
  for (let i = 0; i < profile.samples.length; i++) {
    t += profile.timeDeltas[i] / 1000;
    const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const task = out.find((k) => t >= k.start && t < k.start + k.duration);
    if (!task) continue;
    let node = byId.get(profile.samples[i]);
    task.self.set(name(node), (task.self.get(name(node)) || 0) + dt);
    const seen = new Set();
    for (let id = node.id; id !== undefined; id = parent.get(id)) {
      const n = name(byId.get(id));
      if (seen.has(n)) continue;
      seen.add(n);
      task.under.set(n, (task.under.get(n) || 0) + dt);
    }
  }
  return out;
}

const shortName = (s) => (s.length > 90 ? s.slice(0, 87) + '...' : s);
const topOf = (m) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, top)
  .map(([n, ms]) => `${Math.round(ms)} ${shortName(n)}`);

(async () => {
  const { server, url } = await serve(site);
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, protocolTimeout: 180000,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()]
  });
  try {
    const page = await browser.newPage();
    await emulateScreen(page, browser, PHONE);
    await page.evaluateOnNewDocument(watchStart);
    await throttle(page);
    const cdp = await page.createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Performance.enable');
    if (fromStart) await cdp.send('Profiler.start');
    await load(page, url + '?seed=1');
    await waitInPage(page, 'the first frame', () => window.__start.firstFrame !== null);
    const firstFrame = await page.evaluate(() => window.__start.firstFrame);
    let from = 0;
    if (!fromStart) {
      await waitInPage(page, 'a second after the first frame', (t) => performance.now() >= t, firstFrame + 1000);
      from = await page.evaluate(() => performance.now());
      await cdp.send('Profiler.start');
    }
    await waitInPage(page, `${playSeconds} s of the title`, (t) => performance.now() >= t,
                     (fromStart ? firstFrame + 1000 : from) + playSeconds * 1000);
    const { profile } = await cdp.send('Profiler.stop');
    // The profiler's clock against the page's: DevTools' own timestamp read
    // beside the page's clock.
    const { metrics } = await cdp.send('Performance.getMetrics');
    const pageNow = await page.evaluate(() => performance.now());
    const offsetMs = metrics.find((m) => m.name === 'Timestamp').value * 1000 - pageNow;
    const tasks = await page.evaluate((t) => window.__start.longTasks.filter(([s]) => s >= t), from);
    console.log(`${tasks.length} long tasks from ${Math.round(from)} ms (first frame ${Math.round(firstFrame)} ms)`);
    for (const k of attribute(profile, tasks, offsetMs)) {
      console.log(`task at ${Math.round(k.start)} ms, ${Math.round(k.duration)} ms`);
      console.log('  self:  ' + topOf(k.self).join('\n         '));
      console.log('  under: ' + topOf(k.under).join('\n         '));
    }
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
