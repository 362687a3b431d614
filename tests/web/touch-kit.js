// How the browser tests find the game's controls on the page and touch them
// as a player's finger would: the places come from the game itself
// (window.tumbo.pointOf, the page's hooks), never from fixed pixels, and a
// tap waits for its control to take presses.
'use strict';

// The phone the tests play on: 390x844 CSS pixels at pixel ratio 3, touch.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function waitFor(page, fn, arg, what, timeout = 30000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

// Every page error, failed request and console error counts against the run.
function watch(page, name, problems) {
  page.on('pageerror', (e) => problems.push(`${name}: page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${name}: console error: ${m.text()}`);
  });
  page.on('requestfailed', (r) => {
    if (!page.offline) problems.push(`${name}: request failed: ${r.url()} ${r.failure() && r.failure().errorText}`);
  });
}

// The game is up: the hooks answer, the scene is the one asked for and some frames ran.
async function gameReady(page, scene) {
  return waitFor(page, (s) => {
    if (!window.tumbo) return false;
    const st = window.tumbo.state();
    return st.ready && st.scene === s && st.frames > 20;
  }, scene, `scene ${scene}`, 60000);
}

// How much of the game's picture is drawn: the page's screenshot, decoded by
// the page itself, cut into a 3x3 grid over the letterboxed game; the share of
// pixels that are not black in each cell.
async function coverage(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    // The game's area on the screenshot (it is in device pixels).
    const s = window.tumbo.state();
    const k = c.width / window.innerWidth;
    const a = window.tumbo.toPage(0, 0), b = window.tumbo.toPage(s.width, s.height);
    const x0 = a.x * k, y0 = a.y * k, w = (b.x - a.x) * k, h = (b.y - a.y) * k;
    const cells = [];
    for (let cy = 0; cy < 3; cy++)
      for (let cx = 0; cx < 3; cx++) {
        let lit = 0, n = 0;
        for (let y = Math.floor(y0 + cy * h / 3); y < y0 + (cy + 1) * h / 3; y += 3)
          for (let x = Math.floor(x0 + cx * w / 3); x < x0 + (cx + 1) * w / 3; x += 3) {
            const i = (y * c.width + x) * 4;
            if (data[i] + data[i + 1] + data[i + 2] > 30) lit++;
            n++;
          }
        cells.push(n ? lit / n : 0);
      }
    return { cells, shot: [c.width, c.height], canvas: [window.tumbo.canvasSize()], game: [x0, y0, w, h] };
  }, png);
}

function coversAll(cov) {
  return cov.cells.every((v) => v > 0.3);
}

async function pointOf(page, name) {
  return page.evaluate((n) => window.tumbo.pointOf(n), name);
}
// The title's start control: whole at first, cracked ("Start Broken") 1.5 s
// into the title. Picking the whole one could race the break (it hides
// "Start" between the look and the tap), so the tap waits for the cracked one.
async function startControl(page) {
  if (!await waitFor(page, () => {
    const o = window.tumbo.object('Start Broken');
    return o.found && o.shown;
  }, null, 'the cracked start control', 30000)) throw new Error('Start Broken is not shown');
  return 'Start Broken';
}
async function state(page) {
  return page.evaluate(() => window.tumbo.state());
}
async function shown(page, name) {
  return page.evaluate((n) => {
    const o = window.tumbo.object(n);
    return o.found && o.shown;
  }, name);
}
async function pref(page, key) {
  return page.evaluate((k) => window.tumbo.pref(k), key);
}
async function frames(page, n) {
  const f0 = (await state(page)).frames;
  await waitFor(page, (f) => window.tumbo.state().frames >= f, f0 + n, `${n} frames`, 10000);
}

// A control that has just shown takes no press for a moment (a tap meant for
// what was there before must not land on it), as a player's finger would not:
// the tap waits until the control has been on screen for 24 frames (0.4 s).
async function settled(page, name) {
  const since = await page.evaluate((n) => {
    const o = window.tumbo.object(n);
    return o.found && o.shown ? window.tumbo.state().frames : null;
  }, name);
  if (since === null) throw new Error(`${name} is not shown`);
  await waitFor(page, ([n, f]) => {
    const o = window.tumbo.object(n);
    return !(o.found && o.shown) || window.tumbo.state().frames >= f;
  }, [name, since + 24], `${name} on screen for 24 frames`, 10000);
}

// Touches, the mouse and the pen as the browser's own input (Chromium's
// DevTools input), at the named control's place.
async function touchTap(page, name) {
  await settled(page, name);
  const p = await pointOf(page, name);
  if (!p) throw new Error(`${name} is not shown`);
  await page.touchscreen.tap(p.x, p.y);
  await frames(page, 3);
}

module.exports = { PHONE, waitFor, watch, gameReady, coverage, coversAll, pointOf, startControl, state, shown, pref, frames,
                   settled, touchTap };
