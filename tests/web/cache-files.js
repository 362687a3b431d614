// The page keeps no cache files: its file system lives in the page's memory
// and is gone at every reload, so pictures and sounds drawn and rendered there
// would only cost memory. A round on a phone (390x844 at pixel ratio 3) is
// played for a few seconds and the page's files are listed.
//   node tests/web/cache-files.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this).
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('./chromium.js');
const { PHONE } = require('./touch-kit.js');

const url = process.argv[2];
const chromium = chromiumPath(chromiumArg());
if (!url) {
  console.error('usage: node cache-files.js URL [--chromium PATH]');
  process.exit(2);
}
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
FLAGS.push(...sandboxFlags());

(async () => {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: FLAGS, protocolTimeout: 60000 });
  let passed = false;
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
    await page.goto(url + '?autoplay=60&seed=3', { waitUntil: 'load' });
    // A round a few seconds in: its pictures drawn and its sounds played.
    await page.waitForFunction(() => window.tumbo && window.tumbo.state().scene === 'game' &&
                                     window.tumbo.state().frames > 180, { timeout: 90000, polling: 100 });
    const files = await page.evaluate(() => {
      const FS = window.Module.FS;
      const out = [];
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const path = (dir === '/' ? '' : dir) + '/' + name;
          const mode = FS.stat(path).mode;
          if (FS.isDir(mode)) walk(path);
          else if (FS.isFile(mode)) out.push(path);
        }
      };
      walk('/home');
      return out;
    });
    passed = files.length === 0;
    console.log(`cache-files: ${passed ? 'ok  ' : 'FAIL'} a round on the phone keeps no cache files in the page ` +
                `(${files.length} under /home${files.length ? ': ' + files.slice(0, 5).join(', ') + ' …' : ''})`);
  } catch (e) {
    console.log(`cache-files: FAIL ${e.stack || e}`);
  } finally {
    await browser.close();
  }
  process.exit(passed ? 0 : 1);
})();
