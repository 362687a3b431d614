// A phone with a notch and a home bar (the safe-area insets set through
// DevTools, as an iPhone 12 has them): the canvas keeps clear of both, and the
// game takes its shape from the canvas, so it fills the canvas edge to edge
// instead of leaving black bars at its sides.
//   node tests/web/notch.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this).
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('./chromium.js');
const { PHONE, gameReady, watch } = require('./touch-kit.js');

const url = process.argv[2];
if (!url) {
  console.error('usage: node notch.js URL [--chromium PATH]');
  process.exit(2);
}
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()];
// CSS pixels of the notch above and the home bar below; each screen's game area
// is what is left between them.
const PHONES = [
  { name: '390x844 with a notch and a home bar', viewport: PHONE, insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: '360x800 with a camera hole and a gesture bar', viewport: { ...PHONE, width: 360, height: 800 },
    insets: { top: 32, bottom: 24, left: 0, right: 0 } },
];

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`notch: ok   ${what}`);
  else {
    failures++;
    console.log(`notch: FAIL ${what}${detail === undefined ? '' : `: ${JSON.stringify(detail)}`}`);
  }
  return cond;
}

// Where the canvas and the game's picture lie on the page (CSS pixels).
function areas() {
  const c = document.getElementById('canvas').getBoundingClientRect();
  const s = window.tumbo.state();
  const a = window.tumbo.toPage(0, 0), b = window.tumbo.toPage(s.width, s.height);
  return { canvas: { top: c.top, bottom: window.innerHeight - c.bottom, width: c.width, height: c.height },
           game: { left: a.x - c.left, right: c.right - b.x, top: a.y - c.top, bottom: c.bottom - b.y }, size: [s.width, s.height] };
}

(async () => {
  const problems = [];
  const browser = await puppeteer.launch({ executablePath: chromiumPath(chromiumArg()), headless: true, args: FLAGS,
                                           protocolTimeout: 30000 });
  try {
    for (const phone of PHONES) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      watch(page, phone.name, problems);
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.insets });
      await page.emulate({ viewport: phone.viewport, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
      await page.goto(url, { waitUntil: 'load' });
      if (!check(await gameReady(page, 'title'), `${phone.name}: the title starts`)) continue;
      const at = await page.evaluate(areas);
      check(at.canvas.top === phone.insets.top && at.canvas.bottom === phone.insets.bottom,
            `${phone.name}: the canvas keeps clear of the insets`, at);
      // A game pixel is under 0.4 CSS pixels: a side within one CSS pixel is flush.
      check(Object.values(at.game).every((gap) => Math.abs(gap) <= 1),
            `${phone.name}: the game fills the canvas, no black bars at any side`, at);
      await context.close();
    }
  } finally {
    await browser.close();
  }
  check(problems.length === 0, 'no page errors', problems);
  console.log(`notch: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error('notch: ' + e.stack);
  process.exit(1);
});
