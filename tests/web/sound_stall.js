// The game's sound through a long task on the page's main thread, in headless
// Chromium (with --mute-audio, which still runs the audio graph):
//   node tests/web/sound_stall.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this). A probe on the audio
// thread listens to what goes to the speakers while the title's music plays
// and the main thread is held for 300 ms; a gap is what a listener hears as
// one: silence, or a stuck buffer played again. The game's audio worklet plays
// through; the same stall is heard as a gap with a ring too short for it and
// through SDL's output on the main thread.
'use strict';
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
const chromiumAt = process.argv.indexOf('--chromium');
const chromium = chromiumAt > 0 ? process.argv[chromiumAt + 1] : process.env.CHROMIUM || 'chromium';
if (!url) {
  console.error('usage: node sound_stall.js URL [--chromium PATH]');
  process.exit(2);
}

const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
               '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) FLAGS.unshift('--no-sandbox');
const Rate = 44100;
const StallMs = 300;

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`sound: ok   ${what}`);
  else {
    failures++;
    console.log(`sound: FAIL ${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  }
  return cond;
}

async function waitFor(page, fn, arg, timeout = 30000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

// The probe: an audio worklet of the test's own, fed by the node that feeds
// the speakers (the game's worklet or SDL's ScriptProcessor), counting the
// frames of each 128-frame block as sound, silence, or a repeat of one of the
// last 64 blocks (a player's buffer the main thread did not refill in time).
const PROBE = `
class Probe extends AudioWorkletProcessor {
  constructor() { super(); this.reset(); this.port.onmessage = () => this.reset(); }
  reset() { this.counts = { sound: 0, silent: 0, repeated: 0 }; this.recent = []; }
  process(inputs) {
    const channels = inputs[0], n = 128;
    let silent = true, hash = 2166136261;
    for (const c of channels)
      for (let i = 0; i < n; i++) {
        if (c[i] !== 0) silent = false;
        hash = Math.imul(hash ^ Math.round(c[i] * 1e7), 16777619);
      }
    if (silent || channels.length === 0) this.counts.silent += n;
    else if (this.recent.includes(hash)) this.counts.repeated += n;
    else this.counts.sound += n;
    this.recent.push(hash);
    if (this.recent.length > 64) this.recent.shift();
    this.port.postMessage(this.counts);
    return true;
  }
}
registerProcessor('tumbo-test-probe', Probe);
`;

async function attachProbe(page) {
  await page.evaluate(async (code) => {
    const ctx = window.tumbo.audioContext();
    const feed = (window.Module.tumboAudio && window.Module.tumboAudio.node) ||
                 window.Module.SDL2.audio.scriptProcessorNode;
    await ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    const probe = new AudioWorkletNode(ctx, 'tumbo-test-probe', { numberOfOutputs: 1, outputChannelCount: [2] });
    window.__probe = { sound: 0, silent: 0, repeated: 0 };
    probe.port.onmessage = (e) => { window.__probe = e.data; };
    window.__probeNode = probe;
    feed.connect(probe);
    // The probe is pulled by the graph only on a path to the speakers.
    const mute = ctx.createGain();
    mute.gain.value = 0;
    probe.connect(mute).connect(ctx.destination);
  }, PROBE);
}

async function probeCounts(page) {
  return page.evaluate(() => window.__probe);
}

// Holds the page's main thread, as a long task of the game or the browser would.
async function stall(page, ms) {
  return page.evaluate((t) => {
    const end = performance.now() + t;
    while (performance.now() < end) { /* busy */ }
  }, ms);
}

const CASES = [
  { name: 'the audio worklet', query: '', output: 'worklet', gap: false },
  { name: 'the audio worklet with a 100 ms ring', query: '?audioahead=100', output: 'worklet', gap: true },
  { name: 'SDL\'s ScriptProcessor on the main thread', query: '?audio=sdl', output: 'sdl', gap: true }
];

async function stallCase(browser, c) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(url + c.query, { waitUntil: 'load' });
  const up = await waitFor(page, (o) => {
    const t = window.tumbo;
    if (!t || !t.state().ready || t.state().scene !== 'title' || t.audioState() !== 'running') return false;
    const a = t.audio();
    return a.output === o && (o !== 'worklet' || a.started);
  }, c.output, 60000);
  if (!check(up, `${c.name}: the title plays its sound through it`, await page.evaluate(() => window.tumbo && window.tumbo.audio())))
    return context.close();
  await attachProbe(page);
  // The title's music has begun once the probe has heard half a second of it.
  if (!check(await waitFor(page, (n) => window.__probe.sound >= n, Rate / 2), `${c.name}: the title's music is heard`,
             await probeCounts(page)))
    return context.close();
  if (c.output === 'worklet') {
    // --mute-audio still runs the audio graph: the worklet plays on in real time.
    const played = (await page.evaluate(() => window.tumbo.audio())).played;
    check(await waitFor(page, (p) => window.tumbo.audio().played >= p, played + Rate / 2),
          `${c.name}: it plays on under --mute-audio`);
  }

  const before = await page.evaluate(() => {
    window.__probeNode.port.postMessage('reset');
    return window.tumbo.audio();
  });
  await waitFor(page, () => window.__probe.sound + window.__probe.silent + window.__probe.repeated < 4096);
  await stall(page, StallMs);
  // Half a second heard after the stall began, and the worklet's report after it.
  await waitFor(page, (n) => window.__probe.sound + window.__probe.silent + window.__probe.repeated >= n,
                Rate * (StallMs + 200) / 1000);
  const heard = await probeCounts(page);
  const after = await page.evaluate(() => window.tumbo.audio());
  const gapFrames = heard.silent + heard.repeated;
  const underrun = after.output === 'worklet' ? after.underrunFrames - before.underrunFrames : null;
  const detail = { heard, underrunFramesDuringStall: underrun, lateFrames: after.lateFrames };
  if (c.gap) {
    check(gapFrames >= Rate / 10, `${c.name}: a ${StallMs} ms stall is a gap in the sound`, detail);
    if (c.output === 'worklet') check(underrun > 0, `${c.name}: the worklet counts its ring running dry`, detail);
  } else {
    check(gapFrames === 0 && underrun === 0, `${c.name}: the sound plays through a ${StallMs} ms stall`, detail);
  }
  console.log(`sound: ${c.name}: ${JSON.stringify(detail)}`);
  check(problems.length === 0, `${c.name}: no page errors`, problems);
  return { context, page };
}

// The worklet's script is the site's own and the service worker keeps it: a
// reload offline still plays through the worklet.
async function offline(page) {
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    const keys = await caches.keys();
    return keys.length === 1 && !!(await (await caches.open(keys[0])).match(new URL('audio-worklet.js', location.href).href));
  });
  check(cached, 'the service worker keeps the audio worklet\'s script');
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  check(await waitFor(page, () => window.tumbo && window.tumbo.state().ready && window.tumbo.audio().started &&
                                  window.tumbo.audio().played > 0, null, 60000),
        'offline, a reload plays through the audio worklet', await page.evaluate(() => window.tumbo && window.tumbo.audio()));
  await page.setOfflineMode(false);
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: FLAGS, protocolTimeout: 60000 });
  try {
    for (const c of CASES) {
      try {
        const run = await stallCase(browser, c);
        if (run && run.page && c.query === '') await offline(run.page);
        if (run && run.context) await run.context.close();
      } catch (e) {
        check(false, `${c.name}: ${e.stack || e}`);
      }
    }
  } finally {
    await browser.close();
  }
  console.log(`sound: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})();
