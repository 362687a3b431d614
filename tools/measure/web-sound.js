// What the page's sound costs its main thread and how it plays, in Debian's
// headless Chromium: the page's own autoplay for SECONDS with its audio
// worklet; each pump's sound work (from its read of the worklet's position to
// the span handed over) and each hand-over timed by the page's clock (served
// cross-origin isolated: 5 us steps), the bytes sent, and the worklet's counts.
//   node tools/measure/web-sound.js URL [SECONDS] [SEED]   (puppeteer-core on NODE_PATH;
//   the site served by tools/web/serve.py)
'use strict';
const puppeteer = require('puppeteer-core');

(async () => {
  const [url, seconds = '30', seed = '3'] = process.argv.slice(2);
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || 'chromium', headless: true, args });
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  // Times the page's side of the sound as the game calls it.
  await page.evaluateOnNewDocument(() => {
    window.__sound = { grows: [], rewrites: [], sends: [], bytes: 0, idle: 0 };
    let audio = null;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get() { return this.__module; },
      set(m) {
        this.__module = m;
        Object.defineProperty(m, 'tumboAudio', {
          configurable: true,
          get() { return audio; },
          set(a) {
            audio = a;
            const position = a.position, send = a.send;
            let at = null;
            a.position = function () {
              if (at !== null) window.__sound.idle++;  // a pump that sent nothing
              at = performance.now();
              return position.apply(this, arguments);
            };
            a.send = function (from, samples) {
              const t = performance.now();
              window.__sound.bytes += samples.byteLength;
              send.apply(this, arguments);
              window.__sound.sends.push(performance.now() - t);
              // A pump that mixed the ring again sends it from its rewrite point
              // on (hundreds of ms); one that only adds to its end, a frame's worth.
              const frames = samples.length / 2;
              if (at !== null) window.__sound[frames > 4096 ? 'rewrites' : 'grows'].push(performance.now() - at);
              at = null;
            };
          }
        });
      }
    });
  });
  const report = new Promise((resolve) => page.on('console', (m) => {
    if (m.text().startsWith('{') && m.text().includes('"frames"')) resolve(JSON.parse(m.text()));
  }));
  await page.goto(`${url}?autoplay=${seconds}&seed=${seed}`, { waitUntil: 'load' });
  const r = await report;
  const s = await page.evaluate(() => ({ ...window.__sound, audio: window.tumbo.audio() }));
  const sorted = (xs) => xs.slice().sort((a, b) => a - b);
  const pick = (xs, q) => (xs.length ? xs[Math.min(xs.length - 1, Math.floor(q * xs.length))] : 0);
  const grows = sorted(s.grows), rewrites = sorted(s.rewrites), sends = sorted(s.sends);
  const fmt = (xs) => `median ${pick(xs, 0.5).toFixed(3)} ms, p99 ${pick(xs, 0.99).toFixed(3)} ms, max ${pick(xs, 1).toFixed(3)} ms`;
  console.log(`${r.frames} frames in ${r.seconds} s of autoplay (seed ${seed})`);
  console.log(`pumps that added to the ring's end: ${grows.length}, sound work ${fmt(grows)}`);
  console.log(`pumps that mixed the ring again: ${rewrites.length}, sound work ${fmt(rewrites)}`);
  console.log(`pumps that sent nothing: ${s.idle}`);
  console.log(`hand-over to the worklet: ${fmt(sends)}; ${(s.bytes / r.seconds / 1024).toFixed(0)} KB a second`);
  console.log(`worklet: ${JSON.stringify(s.audio)}`);
  await browser.close();
})().catch((e) => {
  console.error(e.stack);
  process.exit(1);
});
