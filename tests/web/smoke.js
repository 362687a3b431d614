// The browser build in headless Chromium, played as a phone and a desktop would:
//   node tests/web/smoke.js URL [--chromium PATH]
// (tests/web/run.sh installs puppeteer-core, serves the site and runs this).
// The controls' places come from the game itself (window.tumbo.pointOf, the
// page's hooks), never from fixed pixels.
'use strict';
const puppeteer = require('puppeteer-core');
const { PHONE, waitFor, watch, gameReady, coverage, coversAll, pointOf, startControl, state, shown, pref, frames, settled,
        touchTap } = require('./touch-kit.js');

const url = process.argv[2];
const chromiumAt = process.argv.indexOf('--chromium');
const chromium = chromiumAt > 0 ? process.argv[chromiumAt + 1] : '/usr/bin/chromium';
if (!url) {
  console.error('usage: node smoke.js URL [--chromium PATH]');
  process.exit(2);
}

// Swiftshader gives WebGL without a GPU. No autoplay flag: the page has to
// unlock the sound with the first tap by itself.
// Headless Chromium's screen is 800x600 unless told otherwise: in full screen,
// touches below its 600th pixel came non-cancelable (a console error each).
const FLAGS = ['--window-size=1440,3200', '--screen-info={1440x3200}', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
               '--autoplay-policy=user-gesture-required'];
// Chromium's sandbox cannot start as root; users keep it.
if (process.getuid?.() === 0) FLAGS.push('--no-sandbox');
const DESKTOP = { width: 900, height: 1000, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

const started = Date.now();
let failures = 0;
function ok(what) {
  console.log(`smoke: ok   ${what}`);
}
function fail(what) {
  failures++;
  console.log(`smoke: FAIL ${what}`);
}
function check(cond, what, detail) {
  if (cond) ok(what);
  else fail(detail === undefined ? what : `${what}: ${typeof detail === 'string' ? detail : JSON.stringify(detail)}`);
  return cond;
}

// The mouse and the pen as the browser's own input (Chromium's DevTools input).
async function mouseTap(page, name, pointerType = 'mouse') {
  await settled(page, name);
  const p = await pointOf(page, name);
  if (!p) throw new Error(`${name} is not shown`);
  const cdp = await page.createCDPSession();
  const ev = { x: p.x, y: p.y, button: 'left', clickCount: 1, pointerType };
  await cdp.send('Input.dispatchMouseEvent', { ...ev, type: 'mouseMoved', button: 'none', clickCount: 0 });
  await cdp.send('Input.dispatchMouseEvent', { ...ev, type: 'mousePressed' });
  await cdp.send('Input.dispatchMouseEvent', { ...ev, type: 'mouseReleased' });
  await cdp.detach();
  await frames(page, 3);
}
// Two fingers down together, up together.
async function twoFingerTap(page, first, second) {
  await settled(page, first);
  await settled(page, second);
  const a = await pointOf(page, first), b = await pointOf(page, second);
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart', touchPoints: [{ x: a.x, y: a.y, id: 1 }, { x: b.x, y: b.y, id: 2 }]
  });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await frames(page, 3);
}

// Hides or shows the page as the browser does when the tab goes to the
// background: a visibilitychange with document.hidden set.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
    // Shown again: the browser's own answers from here on.
    if (!h) {
      delete document.hidden;
      delete document.visibilityState;
    }
  }, hidden);
}

// window.open is watched: each call notes the address and the event being
// handled when it came (a link opened from a gesture's own handler).
function watchLinks() {
  window.__opened = [];
  const open = window.open.bind(window);
  window.open = function (u, ...rest) {
    window.__opened.push({ url: String(u), during: window.event ? window.event.type : null,
                           active: navigator.userActivation ? navigator.userActivation.isActive : null });
    return open(u, ...rest);
  };
}

async function phone(browser, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, 'phone', problems);
  await page.evaluateOnNewDocument(watchLinks);
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
  await page.goto(url, { waitUntil: 'load' });
  if (!check(await gameReady(page, 'title'), 'phone 390x844 at pixel ratio 3: the title starts')) return;
  const size = await page.evaluate(() => window.tumbo.canvasSize());
  check(size.width === 390 * 3 && size.height === 844 * 3, 'the canvas has the page\'s device pixels', size);
  check(await page.evaluate(() => document.documentElement.scrollHeight <= window.innerHeight &&
                                  document.documentElement.scrollWidth <= window.innerWidth),
        'no scrollbars');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction === 'none'),
        'the canvas takes touches itself (touch-action none)');
  await frames(page, 30);
  const cov = await coverage(page);
  check(coversAll(cov), 'the title draws over the whole game area', cov);

  // Headless Chromium lets a page start its sound without a gesture, so the
  // sound is suspended here as a phone's browser would hold it.
  const audioBefore = await page.evaluate(async () => {
    const ctx = window.tumbo.audioContext();
    if (ctx) await ctx.suspend();
    return window.tumbo.audioState();
  });
  // A touch on the start control starts a round.
  await touchTap(page, await startControl(page));
  const inGame = await gameReady(page, 'game');
  check(inGame, 'a touch on the start control starts a round', await state(page));
  const audioAfter = await page.evaluate(() => window.tumbo.audioState());
  check(audioAfter === 'running', `the first tap unlocks the sound (${audioBefore} before, ${audioAfter} after)`);
  if (!inGame) return;
  if (!check(await waitFor(page, () => {
    const o = window.tumbo.object('Pausebtn');
    return o.found && o.shown;
  }, null, 'pause button', 15000), 'the round shows its pause control')) return;

  // The pause control pauses.
  await touchTap(page, 'Pausebtn');
  let st = await state(page);
  check(st.timeScale === 0 && await shown(page, 'PauseMenu'), 'the pause control pauses', st);

  // One pointer: a touch switches the sound once; a second finger down at the
  // same time on the restart control is not a second pointer; a pen and the
  // mouse switch it back once each.
  const sound0 = await pref(page, 'Sound') || 0;
  await touchTap(page, sound0 === 1 ? 'SoundOn' : 'SoundOff');
  check(await pref(page, 'Sound') === 1 - sound0, 'a touch presses a control once', { before: sound0, after: await pref(page, 'Sound') });
  const f0 = (await state(page)).frames;
  await twoFingerTap(page, sound0 === 1 ? 'SoundOff' : 'SoundOn', 'PauseRestart');
  st = await state(page);
  check(await pref(page, 'Sound') === sound0 && st.timeScale === 0 && await shown(page, 'PauseMenu'),
        'two fingers press only the first one\'s control', { sound: await pref(page, 'Sound'), st, f0 });
  await mouseTap(page, sound0 === 1 ? 'SoundOn' : 'SoundOff', 'pen');
  check(await pref(page, 'Sound') === 1 - sound0, 'a pen presses a control once');
  await mouseTap(page, sound0 === 1 ? 'SoundOff' : 'SoundOn', 'mouse');
  check(await pref(page, 'Sound') === sound0, 'the mouse presses a control once');

  // A profile page opens from the gesture that asked for it.
  await touchTap(page, 'PauseAboutBtn');
  // The new window is closed again, and the game's page brought back to the front.
  const popup = new Promise((resolve) => {
    context.once('targetcreated', async (t) => {
      const u = t.url();
      const p = await t.page();
      if (p) await p.close();
      resolve(u);
    });
    setTimeout(() => resolve(null), 5000);
  });
  await touchTap(page, 'VelkoBtn');
  const opened = await page.evaluate(() => window.__opened);
  const target = await popup;
  await page.bringToFront();
  check(opened.length === 1 && (opened[0].during === 'touchend' || opened[0].during === 'mouseup') && target !== null,
        'a profile page opens in a new window from the tap\'s own handler', { opened, target });
  if (await shown(page, 'AboutCloseBtn')) await touchTap(page, 'AboutCloseBtn');
  await touchTap(page, 'PausePlay');
  st = await state(page);
  check(st.timeScale > 0 && !await shown(page, 'PauseMenu'), 'the pause menu\'s play control resumes', st);

  // Hiding the page pauses the round at once; showing it again keeps it paused.
  await frames(page, 10);
  await setHidden(page, true);
  st = await state(page);
  check(st.away && st.timeScale === 0 && await shown(page, 'PauseMenu'), 'hiding the page pauses the round', st);
  await setHidden(page, false);
  await frames(page, 5);
  st = await state(page);
  check(!st.away && st.timeScale === 0 && await shown(page, 'PauseMenu'), 'showing it again keeps the pause', st);

  // Saved progress survives a reload: the sound switched off here.
  if (await pref(page, 'Sound') !== 1) await touchTap(page, 'SoundOff');
  await waitFor(page, () => !(window.Module.tumboPrefsSyncing && window.Module.tumboPrefsSyncing()), null, 'sync', 10000);
  const saved = await pref(page, 'Sound');

  // From the round back to the title: the pause menu's "Menu" control.
  await touchTap(page, 'PauseMenu');
  check(await gameReady(page, 'title'), 'the pause menu\'s Menu control goes back to the title', await state(page));

  await page.reload({ waitUntil: 'load' });
  check(await gameReady(page, 'title') && await pref(page, 'Sound') === saved && saved === 1,
        'saved progress survives a reload', { saved, after: await pref(page, 'Sound') });

  // Offline: the service worker holds this build, under its version.
  const sw = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    const text = await (await fetch('sw.js', { cache: 'no-store' })).text();
    const version = /const VERSION = '([0-9a-f]+)'/.exec(text);
    return { active: !!reg.active, controlled: !!navigator.serviceWorker.controller, caches: await caches.keys(),
             version: version && version[1] };
  });
  check(sw.active && sw.controlled && sw.version && sw.caches.length === 1 && sw.caches[0] === 'tumbo-' + sw.version,
        'the service worker caches the build under its version', sw);
  page.offline = true;
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  const offlineUp = await gameReady(page, 'title');
  check(offlineUp && coversAll(await coverage(page)), 'offline, a reload plays from the cache');
  await page.setOfflineMode(false);
  page.offline = false;

  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  check(manifest.orientation === 'portrait' && manifest.display === 'fullscreen' && manifest.name === 'Tumbo' &&
        ['192x192', '512x512', 'any'].every((s) => manifest.icons.some((i) => i.sizes === s)),
        'the manifest: portrait, full screen, icons at 192, 512 and SVG', manifest);
  await context.close();
}

async function desktop(browser, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, 'desktop', problems);
  await page.setViewport(DESKTOP);
  await page.goto(url, { waitUntil: 'load' });
  if (!check(await gameReady(page, 'title'), 'desktop 900x1000: the title starts')) return;
  await frames(page, 30);
  const cov = await coverage(page);
  check(coversAll(cov), 'the title draws over the whole letterboxed game area', cov);
  await mouseTap(page, await startControl(page));
  if (!check(await gameReady(page, 'game'), 'a click on the start control starts a round')) return;

  // The keys work the page's controls as the desktop window's do: Escape
  // presses the pause button, the arrows take the ring to Resume, Enter presses it.
  if (!check(await waitFor(page, () => {
    const o = window.tumbo.object('Pausebtn');
    return o.found && o.shown;
  }, null, 'pause button', 15000), 'the round shows its pause control')) return;
  await settled(page, 'Pausebtn');
  await page.keyboard.press('Escape');
  if (!check(await waitFor(page, () => window.tumbo.state().timeScale === 0, null, 'the pause', 5000),
             'Escape pauses the round', await state(page))) return;
  await settled(page, 'PausePlay');
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowUp');
  await frames(page, 3);
  await page.keyboard.press('Enter');
  check(await waitFor(page, () => window.tumbo.state().timeScale === 1, null, 'the round again', 5000),
        'the arrows and Enter press Resume', await state(page));
  await context.close();
}

// A phone turned sideways shows the "turn your phone" card over the game, which
// takes no taps; turned back, the game fills the page again at its device
// pixels. A desktop's wide window keeps its letterbox, with no card.
// In the page: what lies at the page's centre is the card.
function turnCardInFront() {
  const at = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
  const card = at && at.closest('[role=status]');
  return !!card && card.textContent.includes('turn your phone');
}
async function cardShown(page) {
  return page.evaluate(turnCardInFront);
}
async function rotation(browser, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, 'rotation', problems);
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
  await page.goto(url, { waitUntil: 'load' });
  if (!check(await gameReady(page, 'title'), 'rotation: the title starts on a phone')) return;
  const start = await startControl(page);
  await settled(page, start);
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true });
  check(await waitFor(page, turnCardInFront, null, 'the turn card', 10000), 'a phone turned sideways shows the turn card');
  // A tap where the start control now sits reaches nothing: no round starts.
  const p = await pointOf(page, start);
  if (p) await page.touchscreen.tap(p.x, p.y);
  const roundStarted = await waitFor(page, () => window.tumbo.state().scene === 'game', null, 'a round', 3000);
  check(p && !roundStarted, 'the game takes no taps under the card', { point: p, state: await state(page) });
  await page.setViewport(PHONE);
  check(await waitFor(page, () => {
    const c = window.tumbo.canvasSize();
    return c.width === 390 * 3 && c.height === 844 * 3;
  }, null, 'the canvas back at the device pixels', 10000) && !await cardShown(page),
        'turned back, the card goes and the canvas has the page\'s device pixels', await page.evaluate(() => window.tumbo.canvasSize()));
  await frames(page, 30);
  const cov = await coverage(page);
  check(coversAll(cov), 'turned back, the title draws over the whole game area', cov);
  await context.close();

  const desk = await browser.createBrowserContext();
  const wide = await desk.newPage();
  watch(wide, 'rotation desktop', problems);
  await wide.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
  await wide.goto(url, { waitUntil: 'load' });
  if (check(await gameReady(wide, 'title'), 'desktop 1920x1080: the title starts')) {
    await frames(wide, 10);
    check(!await cardShown(wide), 'a desktop\'s wide window shows no turn card');
  }
  await desk.close();
}

// The page's own controls and the device's buzz, on a phone: the first tap
// goes full screen, where a control above the game leaves it; a tap on a
// control vibrates with the sound on, not with it off. In a desktop's wide
// window the browser's install offer shows an "Install" control beside the game.
function watchPage() {
  window.__vibrations = [];
  navigator.vibrate = (pattern) => {
    window.__vibrations.push(pattern);
    return true;
  };
  window.__prompted = 0;
  // Only the test's own install offer reaches the page: the browser's may come at any time.
  window.addEventListener('beforeinstallprompt', (e) => {
    if (e.isTrusted) e.stopImmediatePropagation();
  }, true);
}
async function offerInstall(page) {
  await page.evaluate(() => {
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.prompt = () => {
      window.__prompted++;
      return Promise.resolve();
    };
    window.dispatchEvent(e);
  });
}
// Where the page's control is, and whether it lies clear of the game's area.
async function pageControl(page, id) {
  return page.evaluate((i) => {
    const b = document.getElementById(i);
    const r = b.getBoundingClientRect();
    const s = window.tumbo.state();
    const a = window.tumbo.toPage(0, 0), z = window.tumbo.toPage(s.width, s.height);
    const shown = getComputedStyle(b).display !== 'none' && r.width > 0;
    const clear = r.bottom <= a.y || r.top >= z.y || r.right <= a.x || r.left >= z.x;
    return { shown, clear, x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, id);
}
async function pageFeel(browser, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, 'page feel', problems);
  await page.evaluateOnNewDocument(watchPage);
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
  await page.goto(url, { waitUntil: 'load' });
  if (!check(await gameReady(page, 'title'), 'page feel: the title starts on a phone')) return;
  check(await pref(page, 'Sound') !== 1, 'the sound starts switched on');
  await touchTap(page, await startControl(page));
  check(await waitFor(page, () => !!document.fullscreenElement, null, 'full screen', 5000),
        'the first tap on a phone goes full screen');
  check(await page.evaluate(() => window.__vibrations.length === 1), 'a tap on a control vibrates once, with the sound on',
        await page.evaluate(() => window.__vibrations));
  await waitFor(page, () => getComputedStyle(document.getElementById('leave-fullscreen')).display !== 'none', null,
                'the leave control', 5000);
  await frames(page, 10);
  let leave = await pageControl(page, 'leave-fullscreen');
  check(leave.shown && leave.clear, 'in full screen a control to leave it shows, clear of the game', leave);
  // The pause control, with the sound switched off: no vibration.
  if (await gameReady(page, 'game')) {
    await page.evaluate(() => { window.__vibrations.length = 0; });
    await waitFor(page, () => {
      const o = window.tumbo.object('Pausebtn');
      return o.found && o.shown;
    }, null, 'pause button', 15000);
    await touchTap(page, 'Pausebtn');
    await touchTap(page, 'SoundOff');
    const beforeOff = await page.evaluate(() => window.__vibrations.splice(0));
    await touchTap(page, 'PausePlay');
    check(beforeOff.length === 2 && await pref(page, 'Sound') === 1 &&
          await page.evaluate(() => window.__vibrations.length === 0),
          'with the sound switched off a tap no longer vibrates', await page.evaluate(() => window.__vibrations));
  }
  if (leave.shown) await page.touchscreen.tap(leave.x, leave.y);
  check(await waitFor(page, () => !document.fullscreenElement &&
                      getComputedStyle(document.getElementById('leave-fullscreen')).display === 'none', null,
                      'out of full screen', 5000),
        'the leave control leaves full screen and goes');
  await context.close();

  const desk = await browser.createBrowserContext();
  const wide = await desk.newPage();
  watch(wide, 'page feel desktop', problems);
  await wide.evaluateOnNewDocument(watchPage);
  await wide.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
  await wide.goto(url, { waitUntil: 'load' });
  if (!check(await gameReady(wide, 'title'), 'page feel: the title starts on a desktop')) return;
  check(!(await pageControl(wide, 'install')).shown, 'no install control before the browser offers it');
  await offerInstall(wide);
  const install = await pageControl(wide, 'install');
  check(install.shown && install.clear, 'the browser\'s install offer shows an Install control beside the game', install);
  if (install.shown) await wide.mouse.click(install.x, install.y);
  check(await wide.evaluate(() => window.__prompted === 1) && !(await pageControl(wide, 'install')).shown,
        'the Install control asks the browser\'s install prompt once and goes');
  await wide.mouse.click(960, 540);
  await frames(wide, 3);
  check(!await wide.evaluate(() => !!document.fullscreenElement), 'a click on a desktop\'s game does not go full screen');
  await desk.close();
}

// A short autoplay in the page: the game plays itself and prints its report.
async function autoplay(browser, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, 'autoplay', problems);
  await page.setViewport(DESKTOP);
  const report = new Promise((resolve) => {
    page.on('console', (m) => {
      const t = m.text();
      if (t.startsWith('{') && t.includes('"frames"')) resolve(JSON.parse(t));
    });
  });
  await page.goto(url + '?autoplay=10&seed=3', { waitUntil: 'load' });
  const r = await Promise.race([report, new Promise((res) => setTimeout(() => res(null), 90000))]);
  check(r && r.frames >= 600 && r.seconds >= 10 && typeof r.score === 'number' && r.score > 0,
        `a 10 s autoplay in the page reports frames and a score (${r ? `${r.frames} frames, score ${r.score}, logic median ${r.logicMsPerFrame.median} ms` : 'no report'})`, r);
  await context.close();
}

// Without WebGL (SDL's software renderer) at pixel ratio 3 the picture still
// fills the canvas.
async function software(problems) {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: [...FLAGS, '--disable-webgl', '--disable-3d-apis'],
                                          protocolTimeout: 30000 });
  try {
    const page = await browser.newPage();
    watch(page, 'software', problems);
    await page.emulate({ viewport: PHONE, userAgent: await browser.userAgent() });
    await page.goto(url, { waitUntil: 'load' });
    if (!check(await gameReady(page, 'title'), 'without WebGL at pixel ratio 3: the title starts')) return;
    check(!(await page.evaluate(() => window.tumbo.webgl)), 'the page sees no WebGL');
    await frames(page, 30);
    const cov = await coverage(page);
    check(coversAll(cov), 'without WebGL the title fills the game area, not its top-left third', cov);
  } finally {
    await browser.close();
  }
}

(async () => {
  const problems = [];
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: FLAGS, protocolTimeout: 30000 });
  try {
    for (const run of [phone, rotation, pageFeel, desktop, autoplay]) {
      const t = Date.now();
      try {
        await run(browser, problems);
      } catch (e) {
        fail(`${run.name}: ${e.stack || e}`);
      }
      console.log(`smoke: ${run.name} took ${((Date.now() - t) / 1000).toFixed(1)} s`);
    }
  } finally {
    await browser.close();
  }
  const t = Date.now();
  try {
    await software(problems);
  } catch (e) {
    fail(`software: ${e.stack || e}`);
  }
  console.log(`smoke: software took ${((Date.now() - t) / 1000).toFixed(1)} s`);
  check(problems.length === 0, 'no page errors', problems.join('\n  '));
  console.log(`smoke: ${failures ? failures + ' failed' : 'all passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  process.exit(failures ? 1 : 0);
})();
