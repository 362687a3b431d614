// The browser build played by touch on an emulated phone (390x844 at pixel
// ratio 3, a notch and a home bar), as a new player would: the title, the
// guided first round, an ordinary round with its pause menu and the power-up
// menu's shop, a reload in the middle of a round, every purchase of every
// title-screen shop, a round with what was bought, a reload while offline, and
// a second tab. A screenshot per step goes to OUTDIR, and after each step the
// script checks what the player would see there.
//   NODE_PATH=build/web/node/node_modules node tools/measure/web-playthrough.js SITE_DIR OUTDIR [--chromium PATH]
// The coins for the shops are saved before the page first starts, as a
// player's earlier visits would have left them (70000 TumboCoins in the
// site's IndexedDB, nothing else): no recording, no hook that changes the game.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { chromiumArg, chromiumPath, sandboxFlags } = require('../../tests/web/chromium.js');
const kit = require('../../tests/webprefs/page-kit.js');
const touch = require('../../tests/web/touch-kit.js');

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir || site.startsWith('--') || outDir.startsWith('--')) {
  console.error('usage: node web-playthrough.js SITE_DIR OUTDIR [--chromium PATH]');
  process.exit(2);
}
// Headless Chromium's screen is 800x600 unless told otherwise: in full screen,
// touches below its 600th pixel came non-cancelable.
const FLAGS = ['--window-size=1440,3200', '--screen-info={1440x3200}', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--mute-audio', ...sandboxFlags()];
// A phone with a notch and a home bar (an iPhone 12's insets, CSS pixels).
const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };
const COINS = 70000;

const started = Date.now();
const { failures, check } = kit.checker();
const problems = [];
let shotNumber = 0;

// The game's answers, in the page.
const object = (page, name) => page.evaluate((n) => window.tumbo.object(n), name);
const text = async (page, name) => (await object(page, name)).text;
const prefs = (page, keys) => page.evaluate((ks) => Object.fromEntries(ks.map((k) => [k, window.tumbo.pref(k)])), keys);
const coins = (page) => touch.pref(page, 'TumboCoins');
function until(page, what, fn, arg, seconds = 30) {
  return page.waitForFunction(fn, { timeout: seconds * 1000, polling: 50 }, arg).then(() => true, () => {
    throw new Error('timed out waiting for ' + what);
  });
}
// The named object is shown (or, with false, hidden or gone).
const showing = (page, name, shown = true, seconds = 30) => until(page, `${name} ${shown ? 'to show' : 'to go'}`, ([n, s]) => {
  const o = window.tumbo.object(n);
  return (o.found && o.shown) === s;
}, [name, shown], seconds);
const inScene = (page, scene) => touch.gameReady(page, scene).then((up) => {
  if (!up) throw new Error(`the ${scene} scene did not start`);
});
// A tap on the first of the named objects that shows; one that goes before
// the tap (a planet the rescue ship hit) gives way to the next.
async function tapFirst(page, names, what) {
  for (let tries = 1; ; ++tries) {
    const name = await kit.waitFor(what, () => page.evaluate((ns) => ns.find((n) => {
      const o = window.tumbo.object(n);
      return o.found && o.shown;
    }), names));
    try {
      await touch.touchTap(page, name);
      return name;
    } catch (e) {
      if (tries === 5 || !/is not shown/.test(e.message)) throw e;
    }
  }
}

async function shot(page, name) {
  const file = path.join(outDir, `${String(++shotNumber).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  console.log(`shot: ${file}`);
}

// A purchase as the player makes it: the control that opens the offer, the
// one that pays, and what the player then owns; the coin label shows the new
// balance.
async function buy(page, { open, pay, price, owned, close }) {
  const before = await coins(page);
  if (open) {
    await touch.touchTap(page, open);
    await showing(page, pay);
  }
  await touch.touchTap(page, pay);
  await until(page, `${pay} to be paid`, (c) => window.tumbo.pref('TumboCoins') === c, before - price, 10);
  await kit.waitFor(`${pay}: what was bought`, async () => {
    const p = await prefs(page, Object.keys(owned));
    return Object.entries(owned).every(([k, v]) => p[k] === v);
  }, 10).catch(() => {});
  const now = await prefs(page, ['TumboCoins', ...Object.keys(owned)]);
  const label = await text(page, 'TumboCoinsTxt');
  check(now.TumboCoins === before - price && Object.entries(owned).every(([k, v]) => now[k] === v) &&
        label === String(before - price),
        `${pay}: ${price} coins paid (${before} to ${label} on the label), ${Object.keys(owned).join(', ')} saved`, { now, label });
  return close;
}

// The title page shown again (its still ship is back).
async function backToTitle(page, control) {
  await touch.touchTap(page, control);
  await showing(page, 'Start Broken');
}

// Planets that hit the rescue ship while the script looked elsewhere can end
// the round: the continue offer's extra life for 500 coins keeps it going.
async function keepRoundGoing(page) {
  if (!await touch.shown(page, 'ShopBtnCoins')) return;
  console.log('note: the round was being lost; an extra life bought for 500 coins');
  const before = await coins(page);
  await touch.touchTap(page, 'ShopBtnCoins');
  await showing(page, 'ShopBtnCoins', false);
  check(await coins(page) === before - 500, 'the continue offer sells an extra life for 500 coins');
}

// The power-up menu, from a short tap on the floating power button. A tap the
// game took for a drag (the button moved) or missed is tapped again, as a
// player would, and told.
async function openPowerMenu(page, item) {
  for (let tries = 1; ; ++tries) {
    await keepRoundGoing(page);
    await showing(page, 'Touch');
    const at = await object(page, 'Touch');
    await touch.touchTap(page, 'Touch');
    const open = await until(page, 'the power-up menu', (n) => {
      const o = window.tumbo.object(n);
      return o.found && o.shown;
    }, item, 3).catch(() => false);
    if (open) return;
    const now = await object(page, 'Touch');
    console.log(`note: a tap on the power button did not open its menu (try ${tries}; the button ${now.x === at.x && now.y === at.y ? 'stayed' : 'moved'}, ${JSON.stringify({ at, now })})`);
    await shot(page, 'power-button-missed');
    if (tries === 3) throw new Error('the power button does not open its menu');
  }
}

// ---- the steps

async function firstVisit(page) {
  const cdp = await page.createCDPSession();
  const insets = await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS }).then(() => true, (e) => {
    console.log(`note: no safe-area emulation in this Chromium (${e.message})`);
    return false;
  });
  await page.goto(kit.url, { waitUntil: 'domcontentloaded' });
  if (await page.evaluate(() => !document.getElementById('loading').classList.contains('done'))) await shot(page, 'loading');
  await inScene(page, 'title');
  await showing(page, 'Start Broken');
  await touch.frames(page, 30);
  await shot(page, 'title');
  check(await text(page, 'TumboCoinsTxt') === String(COINS), 'the title shows the saved coins', await text(page, 'TumboCoinsTxt'));
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { top: r.top, bottom: window.innerHeight - r.bottom, width: window.tumbo.canvasSize().width };
  });
  if (insets) {
    check(canvas.top === INSETS.top && canvas.bottom === INSETS.bottom, 'the game keeps clear of the notch and the home bar', canvas);
  }
  check(touch.coversAll(await touch.coverage(page)), 'the title fills the game area');
}

// The guided first round, step by step as its texts ask.
async function guidedRound(page) {
  await touch.touchTap(page, await touch.startControl(page));
  await inScene(page, 'game');
  check(await kit.waitFor('full screen', () => page.evaluate(() => !!document.fullscreenElement), 5).catch(() => false),
        'the first tap goes full screen');
  for (const n of [1, 2, 3]) {
    await showing(page, `TutPlanet${n}(Clone)`);
    if (n === 1) await shot(page, 'guided-first-planets');
    await touch.touchTap(page, `TutPlanet${n}(Clone)`);
  }
  await showing(page, 'NextTrail(Clone)');
  await touch.frames(page, 20);
  await shot(page, 'guided-rescue-ship');
  await touch.touchTap(page, 'NextTrail(Clone)');
  // The run stops in front of its planet (the arrow points at it), then the planet takes the tap.
  await showing(page, 'GreenArrow2(Clone)');
  await touch.settled(page, 'GreenArrow2(Clone)');
  await shot(page, 'guided-planet-in-the-way');
  await touch.touchTap(page, 'TutPlanet4(Clone)');
  check(!(await object(page, 'TutPlanet4(Clone)')).found, 'the planet in the run\'s way breaks');
  await showing(page, 'TutPlanet5(Clone)');
  await shot(page, 'guided-combo');
  await touch.touchTap(page, 'TutPlanet5(Clone)');
  check(await text(page, 'ComboPipetxt') === 'x2', 'the combo planet raises the combo to x2', await text(page, 'ComboPipetxt'));
  await showing(page, 'TutPlanet6(Clone)');
  await touch.touchTap(page, 'TutPlanet6(Clone)');
  await touch.touchTap(page, 'TutPlanet7(Clone)');
  await showing(page, 'TutGoldPlanet(Clone)');
  await shot(page, 'guided-gold');
  await touch.touchTap(page, 'TutGoldPlanet(Clone)');
  await showing(page, 'Touch');
  await shot(page, 'guided-power-button');
  await openPowerMenu(page, 'Outer Bomb');
  await shot(page, 'guided-power-menu');
  await touch.touchTap(page, 'Outer Bomb');
  await showing(page, 'TutNext(Clone)');
  await touch.frames(page, 20);
  await shot(page, 'guided-missions');
  check(await coins(page) === COINS && await touch.pref(page, 'Bombs') === null, 'the lesson\'s bomb costs nothing and takes no stock');
  await touch.touchTap(page, 'TutNext(Clone)');
  await until(page, 'the guided round to be done', () => window.tumbo.pref('TutorialCheck') === 1);
  await inScene(page, 'game');
  check(await touch.pref(page, 'TutorialCheck') === 1, 'the guided round ends in an ordinary round');
}

const Planets = ['PurplePlanet', 'GoldPlanet', 'RedPlanet2', 'RedPlanet3', 'RedPlanet4', 'RedPlanet5'].map((n) => n + '(Clone)');

// An ordinary round: planets tapped, the pause menu, the power-up menu's shop.
async function round(page) {
  await showing(page, 'Pausebtn');
  for (let i = 0; i < 6; ++i) await tapFirst(page, Planets, 'a planet');
  await shot(page, 'round');
  const score = Number(await text(page, 'ScoreText'));
  check(score > 0 && await touch.pref(page, 'PlanetsDestroyed') >= 6, 'tapped planets score and count', { score });

  // No bombs owned: the menu's bomb offers one for 100 coins, used at once.
  await openPowerMenu(page, 'Outer Bomb');
  await shot(page, 'power-menu');
  await touch.touchTap(page, 'Outer Bomb');
  await showing(page, 'BombUIBuyBtn');
  await shot(page, 'power-menu-buy-bomb');
  // The blast's gold planets pay into the round's coins (its label) as it goes off.
  const before = { saved: await coins(page), round: Number(await text(page, 'TumboCoinsTxt')) };
  await touch.touchTap(page, 'BombUIBuyBtn');
  await showing(page, 'BombUI', false);
  await touch.frames(page, 10);
  await shot(page, 'bomb');
  const after = { saved: await coins(page), round: Number(await text(page, 'TumboCoinsTxt')) };
  check(after.saved === before.saved - 100 + after.round - before.round && await touch.pref(page, 'Bombs') === 0 &&
        (await touch.state(page)).timeScale > 0,
        'the round\'s shop sells a bomb for 100 coins and sets it off at once', { before, after });

  await showing(page, 'Pausebtn');
  await touch.touchTap(page, 'Pausebtn');
  await showing(page, 'PausePlay');
  await shot(page, 'pause');
  let st = await touch.state(page);
  check(st.timeScale === 0 && await touch.shown(page, 'PauseMenu'), 'the pause menu holds the round', st);
  await touch.touchTap(page, 'PausePlay');
  await until(page, 'the round to go on', () => window.tumbo.state().timeScale > 0);
  check(!await touch.shown(page, 'PauseMenu'), 'its play control goes back to the round');
}

// Reloaded in the middle of a round: the coins, the planets counted and the
// round's best score are still there.
async function reloadMidRound(page) {
  await tapFirst(page, Planets, 'a planet');
  const score = Number(await text(page, 'ScoreText'));
  const keys = ['TumboCoins', 'PlanetsDestroyed', 'TutorialCheck'];
  const before = await prefs(page, keys);
  await page.reload({ waitUntil: 'load' });
  await inScene(page, 'title');
  await showing(page, 'Start Broken');
  await shot(page, 'reloaded-mid-round');
  const after = await prefs(page, [...keys, 'HiScore']);
  check(keys.every((k) => after[k] === before[k]), 'a reload mid-round keeps the coins and the planets counted', { before, after });
  check(after.HiScore === score && await text(page, 'BestTxt') === `Best: ${score}`,
        'a reload mid-round keeps the round\'s best score, on the title too', { score, HiScore: after.HiScore });
  check(await text(page, 'TumboCoinsTxt') === String(before.TumboCoins), 'the title shows the coins kept');
}

const PowerUps = [
  { open: 'ItemsBombBtn', pay: 'BombUIBuyBtn', price: 100, key: 'Bombs', label: 'BombValue', close: 'BombUIClose' },
  { open: 'ItemsSlowBtn', pay: 'SlowUIBuyBtn', price: 125, key: 'Slows', label: 'HourGlassValue', close: 'SlowUIClose' },
  { open: 'ItemsRepelBtn', pay: 'RepelUIBuyBtn', price: 150, key: 'Repels', label: 'RepelValue', close: 'RepelUIClose' },
  { open: 'ItemsSkipBtn', pay: 'SkipUIBuyBtn', price: 350, key: 'Skips', label: 'SkipValue', close: 'SkipUIClose' },
];
async function itemsShop(page) {
  await touch.touchTap(page, 'PowerupBtn');
  await showing(page, 'BackBtnItems');
  await touch.frames(page, 20);
  await shot(page, 'items');
  for (const p of PowerUps) {
    await buy(page, { ...p, owned: { [p.key]: 1 } });
    check(await text(page, p.label) === '1', `the items page shows 1 ${p.key.toLowerCase().slice(0, -1)} owned`,
          await text(page, p.label));
    if (p.key === 'Bombs') await shot(page, 'items-bomb-bought');
    await touch.touchTap(page, p.close);
    await showing(page, p.pay, false);
  }
  await shot(page, 'items-all-bought');
  await backToTitle(page, 'BackBtnItems');
}

const Ships = [
  { open: 'FirstShieldBuyBtn', pay: 'ShieldUI BuyBtn', price: 8000, owned: { ShieldUnlocked: 1, SpaceShipEquipped: 1 }, mark: 'ShieldCheckBtn' },
  { open: 'FirstExplodeBuyBtn', pay: 'ExplodeUI BuyBtn', price: 11500, owned: { ExplodeUnlocked: 1, SpaceShipEquipped: 2 }, mark: 'ExplodeCheckBtn' },
  { open: 'FirstGoldBuyBtnShip', pay: 'GoldUIShip BuyBtn', price: 0, owned: { GoldShipUnlocked: 1, SpaceShipEquipped: 3 }, mark: 'GoldCheckBtnShip' },
];
async function shipsShop(page) {
  await touch.touchTap(page, 'SpaceShipsBtn');
  await showing(page, 'ShipBackBtn');
  await touch.frames(page, 20);
  await shot(page, 'ships');
  for (const s of Ships) {
    await touch.touchTap(page, s.open);
    await showing(page, s.pay);
    if (s.price === 8000) await shot(page, 'ships-shield-offer');
    await buy(page, { ...s, open: null });
    await showing(page, s.mark);
    check(await touch.shown(page, s.mark), `the ship bought is marked in use (${s.mark})`);
  }
  await shot(page, 'ships-all-bought');
  // Back to the shield ship: its use control.
  await touch.touchTap(page, 'ShieldUseBtn');
  await showing(page, 'ShieldCheckBtn');
  check(await touch.pref(page, 'SpaceShipEquipped') === 1 && !await touch.shown(page, 'GoldCheckBtnShip'),
        'the shield ship\'s use control equips it again');
  await backToTitle(page, 'ShipBackBtn');
  await touch.frames(page, 20);
  await shot(page, 'title-shield-ship');
  check((await object(page, 'ShieldShipFrozen(Clone)')).found, 'the title page shows the shield ship');
}

const Skins = [
  { name: 'Flames', view: 'FlamesSkinBtn', panel: 'FireUI', price: 200, number: 1 },
  { name: 'Surf', view: 'SurfSkinBtn', panel: 'SurferUI', price: 1500, number: 2 },
  { name: 'Retro', view: 'RetroSkinBtn', panel: 'RetroUI', price: 2200, number: 3 },
  { name: 'Camo', view: 'CamoSkinBtn', panel: 'CamoUI', price: 4500, number: 4 },
  { name: 'Star', view: 'StarSkinBtn', panel: 'StarUI', price: 9500, number: 5 },
  { name: 'Gamer', view: 'GamerSkinBtn', panel: 'GamerUI', price: 15000, number: 6 },
];
const Trails = [
  { name: 'Bronze', open: 'BronzeBuyBtn', pay: 'BronzeFinalBuy', price: 1000 },
  { name: 'Silver', open: 'SilverBuyBtn', pay: 'SilverFinalBuy', price: 2000 },
  { name: 'GoldTrail', open: 'GoldBuyBtn', pay: 'GoldFinalBuy', price: 3000 },
  { name: 'Rainbow', open: 'RainbowBuyBtn', pay: 'RainbowFinalBuy', price: 5000 },
];
async function skinsAndTrails(page) {
  await touch.touchTap(page, 'TrailsBtnTitle');
  await showing(page, 'BackBtnSkins');
  await touch.frames(page, 20);
  await shot(page, 'skins');
  for (const s of Skins) {
    await touch.touchTap(page, s.view);
    await showing(page, `${s.panel} BuyBtn`);
    if (s.number === 1) await shot(page, 'skins-flames-offer');
    await buy(page, { pay: `${s.panel} BuyBtn`, price: s.price,
                      owned: { [`${s.name}Unlocked`]: 1, CurrentSkin: s.number, SpaceShipEquipped: 0 } });
    if (s.number === 1) await shot(page, 'skins-flames-bought');
    await touch.touchTap(page, `${s.panel} Close`);
    await showing(page, s.panel, false);
  }
  await shot(page, 'skins-all-bought');

  await touch.touchTap(page, 'TrailsBtn');
  await showing(page, 'BackBtnTrails');
  await touch.frames(page, 20);
  await shot(page, 'trails');
  for (const t of Trails) {
    await buy(page, { open: t.open, pay: t.pay, price: t.price, owned: { [`${t.name}Unlocked`]: 1, [`${t.name}Use`]: 1 } });
    if (t.name === 'Bronze') await shot(page, 'trails-bronze-bought');
  }
  await shot(page, 'trails-all-bought');
  await touch.touchTap(page, 'BackBtnTrails');
  await showing(page, 'BackBtnSkins');
  await backToTitle(page, 'BackBtnSkins');
  await touch.frames(page, 20);
  await shot(page, 'title-gamer-skin');
}

// A round with the Gamer Tumbonaut on a rainbow trail: its first rescue run,
// and the shop of the mission set's screen.
async function roundWithPurchases(page) {
  await touch.touchTap(page, 'Start Broken');
  await inScene(page, 'game');
  // The skip bought on the items page ends the mission set; the set's screen
  // sells power-ups too.
  await openPowerMenu(page, 'Outer Skip');
  await touch.touchTap(page, 'Outer Skip');
  await showing(page, 'missioncompleteTxt');
  check(await touch.pref(page, 'Skips') === 0, 'the skip ends the mission set and is used up');
  await showing(page, 'MissionPowerSkip');
  await touch.touchTap(page, 'MissionPowerSkip');
  await showing(page, 'MissionSkipBuyBtn');
  await shot(page, 'mission-complete-skip-offer');
  const before = await coins(page);
  await touch.touchTap(page, 'MissionSkipBuyBtn');
  await until(page, 'the skip to be bought', () => window.tumbo.pref('Skips') === 1, null, 10);
  await touch.frames(page, 10);
  await shot(page, 'mission-complete-skip-bought');
  check(await coins(page) === before - 350 && await text(page, 'GoldStatusTxt') === '- 350',
        'the mission set\'s screen sells a skip for 350 coins and says so', await text(page, 'GoldStatusTxt'));
  await touch.touchTap(page, 'ContinueBtn(Clone)');
  await showing(page, 'missioncompleteTxt', false);

  await showing(page, 'Trail(Clone)', true, 60);
  await touch.frames(page, 30);
  await shot(page, 'round-gamer-rainbow');
  check((await object(page, 'Trail(Clone)')).found, 'a rescue run flies with the plain ship (the skin\'s)');
  await keepRoundGoing(page);
  await showing(page, 'Pausebtn');
  await touch.touchTap(page, 'Pausebtn');
  await showing(page, 'PauseMenu');
  await touch.touchTap(page, 'PauseMenu');
  await inScene(page, 'title');
  await showing(page, 'Start Broken');
}

const Owned = ['Bombs', 'Slows', 'Repels', 'Skips', 'ShieldUnlocked', 'ExplodeUnlocked', 'GoldShipUnlocked',
               ...Skins.map((s) => `${s.name}Unlocked`), ...Trails.map((t) => `${t.name}Unlocked`), 'CurrentSkin', 'RainbowUse',
               'TumboCoins', 'TutorialCheck', 'HiScore'];

// Offline, a reload plays from the service worker's copy with everything owned.
async function offline(page) {
  const kept = await prefs(page, Owned);
  await kit.syncsSettled(page);
  await until(page, 'the service worker', () => !!navigator.serviceWorker.controller);
  await page.setOfflineMode(true);
  page.offline = true;
  await page.reload({ waitUntil: 'load' });
  await inScene(page, 'title');
  await showing(page, 'Start Broken');
  await touch.frames(page, 20);
  await shot(page, 'offline-title');
  const now = await prefs(page, Owned);
  check(JSON.stringify(now) === JSON.stringify(kept), 'offline, a reload starts with every purchase kept', { kept, now });
  await touch.touchTap(page, 'TrailsBtnTitle');
  await showing(page, 'BackBtnSkins');
  await touch.frames(page, 20);
  await shot(page, 'offline-skins');
  check(await touch.shown(page, 'GamerCheckBtn') && await touch.shown(page, 'FlameUseBtn'),
        'offline, the skins page marks the Gamer skin in use and offers the others');
  await backToTitle(page, 'BackBtnSkins');
  await touch.touchTap(page, 'Start Broken');
  await inScene(page, 'game');
  await showing(page, 'Pausebtn');
  await tapFirst(page, Planets, 'a planet');
  await shot(page, 'offline-round');
  check(Number(await text(page, 'ScoreText')) > 0, 'offline, a round plays');
  await page.setOfflineMode(false);
  page.offline = false;
}

// The card of the tab that does not have the game, or null.
const card = (page) => page.evaluate(() => {
  const c = document.getElementById('elsewhere');
  if (!c.classList.contains('shown')) return null;
  const b = c.querySelector('button');
  const r = b.getBoundingClientRect();
  return { text: c.firstElementChild.textContent, control: b.textContent, takes: !b.disabled, x: r.left + r.width / 2,
           y: r.top + r.height / 2 };
});
async function playHere(page) {
  const c = await kit.waitFor('Play here to take presses', async () => {
    const now = await card(page);
    return now && now.takes && now;
  });
  await page.touchscreen.tap(c.x, c.y);
}

// A second tab: it says where the game is and takes it over on "Play here";
// the first then says the same, and takes it back.
async function twoTabs(context, a) {
  // Tab A hands over in the middle of a round: it quits as an app does, so the
  // round's score is its best.
  const score = Number(await text(a, 'ScoreText'));
  const kept = { ...await prefs(a, Owned), HiScore: Math.max(score, await touch.pref(a, 'HiScore')) };
  const b = await context.newPage();
  touch.watch(b, 'tab B', problems);
  await b.emulate({ viewport: touch.PHONE, userAgent: await a.evaluate(() => navigator.userAgent) });
  await b.goto(kit.url, { waitUntil: 'load' });
  const told = await kit.waitFor('the card in tab B', () => card(b));
  await shot(b, 'second-tab');
  check(told.text === 'Tumbo is open in another tab' && told.control === 'Play here',
        'a second tab says the game is open in another tab and offers to play here', told);
  await playHere(b);
  await inScene(b, 'title');
  await showing(b, 'Start Broken');
  await touch.frames(b, 20);
  await shot(b, 'second-tab-plays');
  const readB = await prefs(b, Owned);
  check(JSON.stringify(readB) === JSON.stringify(kept), 'the second tab plays with everything the first saved', { kept, readB });
  await a.bringToFront();
  const toldA = await kit.waitFor('the card in tab A', () => card(a));
  await shot(a, 'first-tab-handed-over');
  check(toldA.text === 'Tumbo is open in another tab' && !(await a.evaluate(() => window.tumbo.state().ready)),
        'the first tab has stopped and says so');
  await playHere(a);
  await inScene(a, 'title');
  await kit.waitFor('the card in tab B', () => card(b));
  await shot(a, 'first-tab-back');
  check(JSON.stringify(await prefs(a, Owned)) === JSON.stringify(kept), 'taken back, the first tab has everything');
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, url } = await kit.serve(site);
  kit.url = url;
  const browser = await puppeteer.launch({ executablePath: chromiumPath(chromiumArg()), headless: true, args: FLAGS,
                                           protocolTimeout: 60000 });
  try {
    const context = await browser.createBrowserContext();
    // The coins of earlier visits, saved before the game's page first opens.
    const plain = await context.newPage();
    await plain.goto(url + 'manifest.webmanifest');
    await kit.writeStore(plain, { TumboCoins: COINS });
    await plain.close();

    const page = await context.newPage();
    touch.watch(page, 'phone', problems);
    await page.emulate({ viewport: touch.PHONE, userAgent: (await browser.userAgent()).replace('Headless', '') + ' Mobile' });
    for (const step of [firstVisit, guidedRound, round, reloadMidRound, itemsShop, shipsShop, skinsAndTrails, roundWithPurchases,
                        offline]) {
      const t = Date.now();
      console.log(`step: ${step.name}`);
      await step(page);
      console.log(`step: ${step.name} took ${((Date.now() - t) / 1000).toFixed(1)} s`);
    }
    const t = Date.now();
    await twoTabs(context, page);
    console.log(`step: twoTabs took ${((Date.now() - t) / 1000).toFixed(1)} s`);
    check(problems.length === 0, 'no page errors', problems);
  } catch (e) {
    check(false, 'the play-through', e.stack);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`playthrough: ${failures.length ? failures.length + ' failed' : 'all passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  process.exit(failures.length ? 1 : 0);
})();
