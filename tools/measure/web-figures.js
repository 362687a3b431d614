// The browser build's figures at four screens, side by side in one run, as a
// markdown table: the bytes to the first frame, the first frame under
// Lighthouse's mobile profile (Slow 4G, the processor four times slower) and
// unthrottled, on a first visit and a second one (the service worker's copy),
// the longest main-thread tasks, the JS heap and wasm memory after a while of
// a round, frames a second on the title and in a round against a bare WebGL
// page of the same canvas (tools/measure/bare-webgl.html), and texture
// uploads a second after a scene's first second.
//   node tools/measure/web-figures.js SITE_DIR [--runs N] [--play S] [--memory-after S]
//        [--screens 390x844@3,...] [--timeout S] [--json] [--chromium PATH]
//   (puppeteer-core on NODE_PATH, e.g. NODE_PATH=build/web/node/node_modules after
//    tools/web.sh --build-only --with-browser; Chromium from --chromium, $CHROMIUM or PATH)
// Each run takes every screen in turn: a throttled context (two visits), an
// unthrottled one (two visits), an autoplay round and the bare page. Cells are
// medians of the runs; the memory is read once a screen, in its first round.
// Headless Chromium draws with SwiftShader, on the processor: frames a second
// are for comparing with the bare page and between builds, not a phone's.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const USAGE = 'usage: node tools/measure/web-figures.js SITE_DIR [--runs N] [--play S] [--memory-after S] ' +
              '[--screens 390x844@3,...] [--timeout S] [--json] [--chromium PATH]';
const SCREENS = [
  { name: '390×844@3', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: '360×800@3', viewport: { width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: '820×1180@2', viewport: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { name: '1920×1080@1', viewport: { width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: false } },
];
const BARE_PAGE = pathToFileURL(path.join(__dirname, 'bare-webgl.html')).href;
// A scene readies its pictures in its first second: steady windows start once
// that is over and this many frames have been drawn.
const SETTLE = { settle: 90, settleMs: 1500 };

function fail(message) {
  console.error(`web-figures.js: ${message}`);
  process.exit(2);
}

function options(argv) {
  const o = { runs: 3, play: 8, memoryAfter: 60, timeout: 120, json: false, chromium: undefined, screens: SCREENS, site: null };
  const number = (name, v) => {
    const n = Number(v);
    if (!(n > 0)) fail(`${name} needs a number above 0, not "${v}"\n${USAGE}`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--runs') o.runs = Math.round(number(a, argv[++i]));
    else if (a === '--play') o.play = number(a, argv[++i]);
    else if (a === '--memory-after') o.memoryAfter = number(a, argv[++i]);
    else if (a === '--timeout') o.timeout = number(a, argv[++i]);
    else if (a === '--chromium') o.chromium = argv[++i];
    else if (a === '--json') o.json = true;
    else if (a === '--screens') {
      const names = String(argv[++i]).split(',');
      o.screens = names.map((n) => SCREENS.find((s) => s.name === n.replace('x', '×')) ||
                                   fail(`no screen "${n}"; the screens are ${SCREENS.map((s) => s.name.replace('×', 'x')).join(', ')}`));
    } else if (a.startsWith('--') || o.site) fail(`unknown argument "${a}"\n${USAGE}`);
    else o.site = a;
  }
  if (!o.site) fail(USAGE);
  if (!fs.existsSync(path.join(o.site, 'index.html')))
    fail(`no site in ${o.site} (no index.html; build it: tools/web.sh --build-only --with-browser)`);
  return o;
}

function modules() {
  try {
    return { puppeteer: require('puppeteer-core'), kit: require('../../tests/webprefs/page-kit.js') };
  } catch (e) {
    fail(`${e.message.split('\n')[0]}: puppeteer-core goes on NODE_PATH, ` +
         'e.g. NODE_PATH=build/web/node/node_modules after tools/web.sh --build-only --with-browser');
  }
}

// The first visit's files with brotli, as tools/web/sizes.py counts them.
function firstVisitBrotli(site) {
  try {
    const out = execFileSync('python3', [path.join(__dirname, '..', 'web', 'sizes.py'), site], { encoding: 'utf8' });
    const m = /^first visit\s+\d+\s+\d+\s+(\d+)$/m.exec(out);
    return m ? Number(m[1]) : null;
  } catch (e) {
    return null;
  }
}

(async () => {
  const o = options(process.argv.slice(2));
  const { puppeteer, kit } = modules();
  const watch = require('./page-watch.js');
  const { chromiumPath, sandboxFlags } = require('../../tests/web/chromium.js');
  const { figuresTable } = require('./figures-table.js');
  const { server, url } = await kit.serve(o.site);
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(o.chromium), headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', '--hide-scrollbars', ...sandboxFlags()],
    protocolTimeout: (o.timeout + o.memoryAfter) * 1000
  });
  const T = o.timeout;

  // A fresh browser context (empty caches and storage) on the screen.
  async function inContext(screen, fn) {
    const context = await browser.createBrowserContext();
    try {
      const page = watch.noteErrors(await context.newPage());
      await watch.emulateScreen(page, browser, screen.viewport);
      await page.evaluateOnNewDocument(watch.watchStart);
      await page.evaluateOnNewDocument(watch.countUploads);
      return await fn(page);
    } finally {
      await context.close();
    }
  }

  // A first visit and a second one from the service worker's copy.
  // Throttled, the title's play window starts a second after its first frame
  // (as tools/measure/web-start.js has it); unthrottled, once it is steady.
  const visits = (screen, throttled) => inContext(screen, async (page) => {
    if (throttled) await watch.throttle(page);
    const how = { play: o.play, seconds: T, ...(throttled ? {} : SETTLE) };
    const first = await watch.visit(page, url + '?seed=1', how);
    await watch.offlineCopyReady(page, T);
    const second = await watch.visit(page, url + '?seed=1', how);
    return { first, second };
  });

  // An ordinary round, played by the autoplay; its memory after memoryAfter s.
  const round = (screen, memoryAfter) => inContext(screen, async (page) => {
    await page.evaluateOnNewDocument(watch.pastTheGuidedRound);
    await watch.load(page, `${url}?autoplay=${(memoryAfter || 0) + o.play + 60}&seed=3&nosw`, T);
    await watch.waitInPage(page, 'the autoplay\'s round', () => {
      const s = window.tumbo && window.tumbo.state();
      return s && s.ready && s.scene === 'game';
    }, null, T);
    const started = await page.evaluate(() => performance.now());
    const r = await watch.steadyWindow(page, 'the round', { ...SETTLE, count: 0, countMs: o.play * 1000, seconds: T });
    if (r.sameScene !== 'game') throw new Error('the round\'s window did not stay in the round (the scene changed)');
    if (await page.evaluate(() => window.tumbo.pref('TutorialCheck')) !== 1) throw new Error('the round was the guided one');
    r.canvas = await page.evaluate(() => window.tumbo.canvasSize());
    if (memoryAfter) {
      await watch.waitInPage(page, `${memoryAfter} s of the round`, (t) => performance.now() >= t,
                             started + memoryAfter * 1000, memoryAfter + T);
      r.memory = await watch.heapAndWasm(page);
    }
    return r;
  });

  const bare = (screen) => inContext(screen, async (page) => {
    await watch.load(page, BARE_PAGE, T);
    await watch.waitInPage(page, 'the bare WebGL page drawing', () => window.bare && (window.bare.frames > 0 || !window.bare.webgl), null, T);
    if (!await page.evaluate(() => window.bare.webgl)) throw new Error('the bare page has no WebGL');
    const r = await watch.steadyWindow(page, 'the bare page', { ...SETTLE, count: 0, countMs: o.play * 1000, seconds: T });
    r.canvas = await page.evaluate(() => window.bare.canvasSize());
    return r;
  });

  const screens = o.screens.map((s) => ({ ...s, runs: [], memory: null, canvas: null, errors: [] }));
  const began = Date.now();
  // Frames a second follow the machine's load: the header gives it.
  const load = () => os.loadavg()[0].toFixed(0);
  const loadAtStart = load();
  try {
    for (let k = 0; k < o.runs; k++) {
      for (const s of screens) {
        const run = {};
        const parts = [['mobile', () => visits(s, true)], ['plain', () => visits(s, false)],
                       ['round', () => round(s, s.memory ? 0 : o.memoryAfter)], ['bare', () => bare(s)]];
        for (const [part, measure] of parts) {
          try {
            run[part] = await measure();
          } catch (e) {
            s.errors.push(`run ${k + 1}, ${part}: ${e.message}`);
            console.error(`web-figures.js: ${s.name} run ${k + 1}, ${part}: ${e.message}`);
          }
        }
        if (run.round) {
          s.canvas = s.canvas || run.round.canvas;
          if (run.round.memory) s.memory = run.round.memory;
          if (run.bare && (run.bare.canvas.width !== run.round.canvas.width || run.bare.canvas.height !== run.round.canvas.height))
            s.errors.push(`run ${k + 1}: the bare page's canvas is ${run.bare.canvas.width}x${run.bare.canvas.height}, ` +
                          `the game's ${run.round.canvas.width}x${run.round.canvas.height}`);
        }
        s.runs.push(run);
        console.error(`web-figures.js: ${s.name} run ${k + 1} of ${o.runs} done (${Math.round((Date.now() - began) / 1000)} s)`);
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }

  if (o.json) {
    console.log(JSON.stringify(screens.map(({ name, canvas, memory, runs, errors }) => ({ name, canvas, memory, runs, errors }))));
  } else {
    const brotli = firstVisitBrotli(o.site);
    console.log(`${o.site}: medians of ${o.runs} run${o.runs > 1 ? 's' : ''} (memory: one round a screen), ` +
                `${Math.round((Date.now() - began) / 1000)} s; the first visit's files ` +
                `${brotli === null ? '?' : brotli.toLocaleString('en')} bytes brotli (tools/web/sizes.py)`);
    console.log(`headless Chromium, SwiftShader (WebGL on the processor): frames a second are relative; ` +
                `load average ${loadAtStart} at the start, ${load()} at the end, ${os.cpus().length} processors\n`);
    console.log(figuresTable(screens, o.memoryAfter));
    for (const s of screens) {
      s.runs.forEach((r, k) => {
        for (const p of ['mobile', 'plain']) {
          if (!r[p]) continue;
          for (const v of ['first', 'second'])
            console.log(`${s.name} run ${k + 1} ${p} ${v}: first frame ${Math.round(r[p][v].firstFrame)} ms, ` +
                        `long tasks [start, ms] ${JSON.stringify(r[p][v].longTasks)}`);
        }
      });
    }
  }
  const errors = screens.flatMap((s) => s.errors.map((e) => `${s.name}: ${e}`));
  if (errors.length) {
    console.error(`web-figures.js: ${errors.length} part${errors.length > 1 ? 's' : ''} not measured:\n  ${errors.join('\n  ')}`);
    process.exit(1);
  }
})().catch((e) => {
  console.error(`web-figures.js: ${e.stack || e}`);
  process.exit(1);
});
