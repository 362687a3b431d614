// The page's memory after a minute of play on a phone (390x844 at pixel
// ratio 3): the JavaScript heap (DevTools' Runtime.getHeapUsage: its objects
// and its array buffers' bytes; performance.memory gives their sum) and the
// wasm memory (Module.HEAP8.length), for served builds side by side.
//   NODE_PATH=build/web/node/node_modules node tools/measure/web-memory.js URL... [--seconds S] [--chromium PATH]
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumPath, sandboxFlags } = require('../../tests/web/chromium.js');
const { emulateScreen, heapAndWasm } = require('./page-watch.js');
const { PHONE } = require('../../tests/web/touch-kit.js');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
};
const chromium = chromiumPath(option('--chromium', undefined));
const seconds = Number(option('--seconds', '60'));
const urls = args;
if (!urls.length) {
  console.error('usage: node web-memory.js URL... [--seconds S] [--chromium PATH]');
  process.exit(2);
}
const FLAGS = ['--enable-precise-memory-info', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
FLAGS.push(...sandboxFlags());

async function measure(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await emulateScreen(page, browser, PHONE);
    // The autoplay plays a round from the start, for longer than measured.
    await page.goto(`${url}?autoplay=${seconds + 60}&seed=3`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.tumbo && window.tumbo.state().scene === 'game', { timeout: 60000, polling: 100 });
    const playing = await page.evaluate(() => performance.now());
    await page.waitForFunction((t) => performance.now() >= t, { timeout: (seconds + 30) * 1000, polling: 500 },
                               playing + seconds * 1000);
    return { url, ...(await heapAndWasm(page)) };
  } finally {
    await context.close();
  }
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: FLAGS, protocolTimeout: 120000 });
  try {
    console.log(`after ${seconds} s of a round at 390x844, pixel ratio 3 (MB):`);
    console.log('JS heap used  its array buffers  performance.memory  wasm memory  JS heap + wasm  page');
    for (const url of urls) {
      const r = await measure(browser, url);
      console.log(`${r.heapUsedMB.toFixed(1).padStart(12)}  ${r.buffersMB.toFixed(1).padStart(17)}  ` +
                  `${r.perfMB.toFixed(1).padStart(18)}  ${r.wasmMB.toFixed(1).padStart(11)}  ` +
                  `${r.totalMB.toFixed(1).padStart(14)}  ${r.url}`);
    }
  } finally {
    await browser.close();
  }
})();
