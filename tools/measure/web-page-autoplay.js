// Runs the headless autoplay inside the page in Debian's headless Chromium and
// prints the game's report (its logic per frame from the page's own clock,
// cross-origin isolated so it has microsecond steps).
//   node tools/measure/web-page-autoplay.js URL SECONDS SEED   (puppeteer-core on NODE_PATH)
'use strict';
const puppeteer = require('puppeteer-core');
(async () => {
  const [url, seconds = '300', seed = '4'] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });
  const page = await browser.newPage();
  const report = new Promise((resolve) => page.on('console', (m) => {
    if (m.text().startsWith('{"seconds"')) resolve(m.text());
  }));
  const args = ['--headless', '--autoplay', '--seconds', seconds, '--seed', seed, '--report'];
  await page.goto(url + '?' + args.map((a) => 'arg=' + encodeURIComponent(a)).join('&'), { waitUntil: 'load' });
  console.log(await report);
  await browser.close();
})().catch((e) => {
  console.error(e.stack);
  process.exit(1);
});
