// The daily run shared from the page, in headless Chromium, against a local
// tumbo-scores on SQLite:
//   node tests/web/daily_share.js URL --scores PATH [--chromium PATH]
// (tests/web/run.sh serves the site and runs this). The page's configuration
// names a server that is not up yet: the daily run finished with sharing
// turned on (the switch and the name keyboard, by touch and by the keys) waits
// in the page's storage; once the server is up, the next visit sends it, the
// server ranks it, and nothing is sent twice. A second daily run then shows
// the day's top 10 and the player's rank on its game over.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('./chromium.js');
const { PHONE, waitFor, gameReady, touchTap, frames } = require('./touch-kit.js');
const kit = require('../webprefs/page-kit.js');

const url = process.argv[2];
const scoresAt = process.argv.indexOf('--scores');
const scores = scoresAt > 0 ? process.argv[scoresAt + 1] : '';
if (!url || !scores) {
  console.error('usage: node daily_share.js URL --scores PATH [--chromium PATH]');
  process.exit(2);
}
const QueueKey = '/libsdl/Tumbo/Tumbo/daily-runs.json';

let failures = 0;
function check(cond, what, detail) {
  console.log(`daily_share: ${cond ? 'ok  ' : 'FAIL'} ${what}${cond || detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  if (!cond) failures++;
  return cond;
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The score server on its own database; its log lines ("POST /v1/runs 200") are kept.
function startScores(port, origin, db, log) {
  const server = spawn(scores, ['--db', 'sqlite:' + db, '--host', '127.0.0.1', '--port', String(port), '--cors-origin', origin],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stderr.on('data', (d) => log.push(...String(d).split('\n').filter(Boolean)));
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      if (/listening on/.test(String(d))) resolve(server);
    });
    server.on('exit', (code) => reject(new Error('tumbo-scores stopped: ' + code + '\n' + log.join('\n'))));
  });
}

async function board(server, day) {
  const r = await fetch(`${server}/v1/daily/${day}/top?limit=10`);
  return r.ok ? (await r.json()).top : [];
}

const text = (page, name) => page.evaluate((n) => window.tumbo.object(n).text, name);

// The title's daily control to its game over: a round left alone ends in
// some twenty seconds.
async function playDaily(page) {
  await touchTap(page, 'DailyBtn');
  if (!await waitFor(page, () => window.tumbo.object('GameOverTxt(Clone)').found, null, 'the game over', 120000))
    throw new Error('the daily round did not reach its game over');
  await waitFor(page, () => window.tumbo.object('ShareSwitch').found, null, 'the sharing switch', 10000);
}

async function queuedRuns(page) {
  await kit.syncsSettled(page);
  const text = (await kit.readStore(page))[QueueKey];
  return text ? JSON.parse(text).runs.length : 0;
}

(async () => {
  const origin = new URL(url).origin;
  const port = await freePort();
  const server = `http://127.0.0.1:${port}`;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tumbo-daily-share-'));
  const log = [];
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(chromiumArg()), headless: true, protocolTimeout: 120000,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', ...sandboxFlags()],
  });
  let scoreServer = null;
  const problems = [];
  try {
    const plain = await browser.newPage();
    await plain.goto(url + 'manifest.webmanifest');
    await kit.writeStore(plain, { TutorialCheck: 1 });
    await plain.close();

    const open = async () => {
      const page = await browser.newPage();
      await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
      // The page's own configuration names the local server.
      await page.evaluateOnNewDocument((s) => {
        Object.defineProperty(window, 'tumboConfig', { get: () => ({ scoreServer: s }), set: () => {} });
      }, server);
      // The server is down at first: its requests fail, as a phone's offline ones do.
      page.on('pageerror', (e) => problems.push(e.message));
      await page.goto(url);
      if (!await gameReady(page, 'title')) throw new Error('the title did not start');
      return page;
    };

    let page = await open();
    await playDaily(page);
    check(await text(page, 'ShareSwitch Label') === 'Share: Off', 'sharing is off until the player turns it on');
    await touchTap(page, 'ShareSwitch');
    check(await waitFor(page, () => window.tumbo.object('NameKeyboard(Clone)').found, null, 'the keyboard', 5000),
          'turning sharing on without a name opens the name keyboard');
    await touchTap(page, 'NameKey A');
    await touchTap(page, 'NameKeyCase');
    await touchTap(page, 'NameKey N');
    // A desktop's keys type into the same page.
    await page.keyboard.type('n 7');
    await frames(page, 3);
    check(await text(page, 'NameKeyboardField') === 'Ann 7_', 'the keys and the typing make the name',
          await text(page, 'NameKeyboardField'));
    await touchTap(page, 'NameKeyDone');
    check(await text(page, 'ShareNameBtn Label') === 'Ann 7', 'the name is kept', await text(page, 'ShareNameBtn Label'));
    check(await waitFor(page, () => window.tumbo.object('DailyShareStatus').text === 'Waiting to send', null, 'waiting', 10000),
          'with the server down the run waits', await text(page, 'DailyShareStatus'));
    check(await queuedRuns(page) === 1, 'the waiting run is in the page\'s storage');
    await page.close();

    // The server comes up; the next visit sends the run from its title.
    scoreServer = await startScores(port, origin, path.join(dir, 'scores.db'), log);
    page = await open();
    const day = new Date().toISOString().slice(0, 10);
    let top = [];
    for (let i = 0; i < 600 && top.length === 0; ++i) {
      top = await board(server, day);
      if (top.length === 0) await new Promise((r) => setTimeout(r, 100));
    }
    check(top.length === 1 && top[0].name === 'Ann 7', 'the server ranked the waiting run under the name', top);
    check(await kit.waitFor('the queue to empty', async () => (await queuedRuns(page)) === 0).catch(() => false),
          'the server\'s answer took the run out of the queue');

    // A second daily run, sent at its game over: the day's board and the rank show there.
    await playDaily(page);
    check(await waitFor(page, () => window.tumbo.object('DailyShareStatus').text === 'Your rank today: 1', null,
                        'the rank', 60000), 'the game over shows the player\'s rank', await text(page, 'DailyShareStatus'));
    check(await text(page, 'DailyBoardTitle') === "Today's top 10" && (await text(page, 'DailyBoardLine1')).includes('Ann 7'),
          'the game over shows the day\'s top 10', await text(page, 'DailyBoardLine1'));
    const sent = log.filter((l) => /^POST \/v1\/runs /.test(l));
    check(sent.length === 2 && sent.every((l) => / 200$/.test(l)), 'each run was sent once and ranked', sent);
    check(problems.length === 0, 'no page errors', problems);
    await page.close();
  } finally {
    await browser.close();
    if (scoreServer) scoreServer.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`daily_share: ${failures ? failures + ' failed' : 'all passed'}`);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.error('daily_share: ' + e.stack);
  process.exit(1);
});
