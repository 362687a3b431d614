// A page whose game cannot start, or stops on a broken file, says why and
// keeps saying it: copies of the site with one file of its data damaged (a
// scene that is not JSON, a picture that is not SVG) show the game's own
// message naming the file on the loading card, and the card still shows it
// once the page's start is over (the game's start has returned, and the card's
// hiding after a first frame has come and gone).
//   node tests/web/start-failures.js SITE_DIR [--chromium PATH]
// (tests/web/run.sh runs this). The copies live in a temporary folder.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { chromiumPath, chromiumArg, sandboxFlags } = require('./chromium.js');
const { serve } = require('../webprefs/page-kit.js');

const site = process.argv[2];
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node tests/web/start-failures.js SITE_DIR [--chromium PATH]');
  process.exit(2);
}

// Each case: the file in the page's file system, what it becomes (padded to
// its length: the data package keeps every file's place), what the card says.
const CASES = [
  { what: 'a scene that is not JSON', file: '/data/scenes/title.json', damage: '{"broken',
    says: 'data/scenes/title.json' },
  { what: 'a picture that is not SVG', file: '/assets/pictures/Alien.svg',
    damage: '<svg xmlns="http://www.w3.org/2000/svg" width="4" he', says: 'Alien.svg is not a readable SVG' },
];

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`start-failures: ok   ${what}`);
  else {
    failures++;
    console.log(`start-failures: FAIL ${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  }
}

// A copy of the site with one file of the data package overwritten in place;
// the package's compressed copies go, so the server sends the damaged one.
function damagedSite(dir, c) {
  fs.cpSync(site, dir, { recursive: true });
  const js = fs.readFileSync(path.join(dir, 'index.js'), 'utf8');
  // The minified package list may write a round offset as 63e3.
  const entry = js.match(new RegExp(`\\{"filename":"${c.file.replace(/[.]/g, '\\.')}","start":([\\de]+),"end":([\\de]+)`));
  if (!entry) throw new Error(`${c.file} is not in the site's data package`);
  const [start, end] = [Number(entry[1]), Number(entry[2])];
  const data = path.join(dir, 'index.data');
  const bytes = fs.readFileSync(data);
  Buffer.from(c.damage.padEnd(end - start, ' ')).copy(bytes, start);
  fs.writeFileSync(data, bytes);
  for (const copy of ['index.data.br', 'index.data.gz']) fs.rmSync(path.join(dir, copy), { force: true });
}

// Before the page's script: when the game's start has returned (the page's
// postRun) and when its first frame was presented, each followed by a timer
// queued after the page's own (emscripten's last status 1 ms after the start,
// the card's hiding 400 ms after the first frame): once it has run, that part
// of the start is over.
function watchStart() {
  const seen = { started: false, startOver: false, presented: false, presentOver: false };
  window.__start = seen;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(m) {
      module = m;
      const present = m.tumboFirstPresent;
      m.tumboFirstPresent = function () {
        seen.presented = true;
        const r = present.apply(this, arguments);
        setTimeout(() => { seen.presentOver = true; }, 1000);
        return r;
      };
      m.postRun = [].concat(m.postRun || [], () => {
        seen.started = true;
        setTimeout(() => { seen.startOver = true; }, 100);
      });
    },
  });
}

function card(page) {
  return page.evaluate(() => {
    const loading = document.getElementById('loading');
    const style = getComputedStyle(loading);
    return {
      shown: style.display !== 'none' && !loading.classList.contains('done'),
      failed: loading.classList.contains('failed'),
      text: document.getElementById('loading-text').textContent,
      start: window.__start,
    };
  });
}

async function visit(browser, url, c) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.text().startsWith('tumbo:')) errors.push(m.text()); });
  try {
    await page.evaluateOnNewDocument(watchStart);
    await page.goto(url + '?nosw&seed=1', { waitUntil: 'load' });
    const failed = await page.waitForFunction(
      (says) => document.getElementById('loading').classList.contains('failed') &&
                document.getElementById('loading-text').textContent.includes(says),
      { timeout: 60000, polling: 50 }, c.says).then(() => true, () => false);
    check(failed, `${c.what}: the card says so ("${c.says}")`, failed ? undefined : { card: await card(page), errors });
    if (!failed) return;
    // A game that fails before its first frame presents none after it.
    const over = await page.waitForFunction(() => {
      const s = window.__start;
      return s.startOver && (!s.presented || s.presentOver);
    }, { timeout: 60000, polling: 50 })
      .then(() => true, () => false);
    const after = await card(page);
    check(over && after.shown && after.failed && after.text.startsWith('Tumbo stopped: ') && after.text.includes(c.says),
          `${c.what}: the card still shows the message once the start is over`, after);
  } finally {
    await page.close();
  }
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tumbo-start-failures-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(chromiumArg()),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()],
  });
  try {
    for (const [i, c] of CASES.entries()) {
      const dir = path.join(work, `site-${i}`);
      damagedSite(dir, c);
      const { server, url } = await serve(dir);
      try {
        await visit(browser, url, c);
      } finally {
        server.kill();
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (failures) {
    console.log(`start-failures: ${failures} failed`);
    process.exit(1);
  }
  console.log('start-failures: all passed');
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
