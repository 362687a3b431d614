// The page's own texts in the browser's language: a browser that prefers
// German or Russian sees the page's cards and buttons in it, one that prefers
// a language the game does not speak sees English; the game starts in each,
// its labels in the same language (the system's, while "Language" is 0).
//   node tests/web/page-texts.js URL [--chromium PATH]
// (tests/web/run.sh serves the site and runs this).
'use strict';
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('./chromium.js');
const { PHONE, gameReady, watch } = require('./touch-kit.js');

const url = process.argv[2];
if (!url) {
  console.error('usage: node page-texts.js URL [--chromium PATH]');
  process.exit(2);
}
const FLAGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()];
const CASES = [
  { languages: ['de-DE', 'de'], lang: 'de', best: 'Rekord: 0', install: 'Installieren', turn: 'dreh dein Handy', elsewhere: 'Tumbo ist in einem anderen Tab offen', playHere: 'Hier spielen', leave: 'Vollbild beenden' },
  { languages: ['ru-RU'], lang: 'ru', best: 'Рекорд: 0', install: 'Установить', turn: 'поверни телефон', elsewhere: 'Tumbo открыта в другой вкладке', playHere: 'Играть здесь', leave: 'Выйти из полноэкранного режима' },
  { languages: ['ja-JP', 'pt-PT'], lang: 'pt-BR', best: 'Recorde: 0', install: 'Instalar', turn: 'gire o celular', elsewhere: 'O Tumbo está aberto em outra aba', playHere: 'Jogar aqui', leave: 'Sair da tela cheia' },
  { languages: ['ja-JP', 'ko'], lang: 'en', best: 'Best: 0', install: 'Install', turn: 'turn your phone', elsewhere: 'Tumbo is open in another tab', playHere: 'Play here', leave: 'Leave full screen' },
];

let failures = 0;
function check(cond, what, detail) {
  if (cond) console.log(`page-texts: ok   ${what}`);
  else {
    failures++;
    console.log(`page-texts: FAIL ${what}${detail === undefined ? '' : `: ${JSON.stringify(detail)}`}`);
  }
  return cond;
}

(async () => {
  const problems = [];
  const browser = await puppeteer.launch({ executablePath: chromiumPath(chromiumArg()), headless: true, args: FLAGS,
                                           protocolTimeout: 30000 });
  try {
    for (const c of CASES) {
      const name = c.languages.join(',');
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      watch(page, name, problems);
      await page.evaluateOnNewDocument((languages) => {
        Object.defineProperty(navigator, 'languages', { get: () => languages });
        Object.defineProperty(navigator, 'language', { get: () => languages[0] });
      }, c.languages);
      await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
      await page.goto(url, { waitUntil: 'load' });
      check(await gameReady(page, 'title'), `${name}: the title starts`);
      const seen = await page.evaluate(() => ({
        lang: document.documentElement.lang || 'en',
        install: document.getElementById('install').textContent,
        leave: document.getElementById('leave-fullscreen').getAttribute('aria-label'),
        turn: document.querySelector('#turn [data-text]').textContent,
        elsewhere: document.querySelector('#elsewhere div').textContent,
        playHere: document.querySelector('#elsewhere button').textContent,
        best: window.tumbo.object('BestTxt').drawn,
      }));
      const wanted = { lang: c.lang, install: c.install, leave: c.leave, turn: c.turn, elsewhere: c.elsewhere, playHere: c.playHere,
                       best: c.best };
      check(JSON.stringify(seen) === JSON.stringify(wanted), `${name}: the page speaks ${c.lang}`, seen);
      await context.close();
    }
  } finally {
    await browser.close();
  }
  for (const p of problems) check(false, p);
  process.exit(failures ? 1 : 0);
})();
