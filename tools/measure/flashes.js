#!/usr/bin/env node
// Flashes per second, frame by frame: plays a scenario script or a recording
// headless with a screenshot after every 1/60 s frame, then counts, for every
// part of the screen, the flashes in any one second.
//
//   node tools/measure/flashes.js SCRIPT [--bin PATH] [--size WxH]
//        [--pref KEY=VALUE ...] [--keep DIR] [--json]
//
// A flash is a pair of opposing changes of relative luminance of 0.1 or more
// where the darker side is below 0.8 (the common photosensitivity rule, which
// allows three a second). A part of the screen is a square of a quarter of the
// 341x256 rectangle that stands for the central 10 degrees of sight at
// 1024x768, scaled to the screen's area (120 px a side at 540x960); squares
// are laid a quarter of a side apart, and each one's luminance is the mean
// of its pixels' linear luminance. `--pref` lines are stored before the
// script's first scene (`--pref ReducedMotion=1`). Frames are drawn at
// `--size` (default 540x960, the shape of 1080x1920: the rule is about
// shares of the screen, and half the pixels play four times as fast).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { decode } = require('../../tests/web/png.js');

const FramesPerSecond = 60;
const Change = 0.1;       // the smallest change of relative luminance that counts
const DarkerBelow = 0.8;  // a pair counts only when its darker side is below this
const PartOfScreen = (0.25 * 341 * 256) / (1024 * 768);  // the area of a part, as a share of the screen

function fail(message) {
  process.stderr.write(`flashes: ${message}\n`);
  process.exit(2);
}

function parseArgs(argv) {
  const root = path.resolve(__dirname, '../..');
  const o = { bin: path.join(root, 'build/release/app/tumbo'), size: '540x960', prefs: [], keep: '', json: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) fail(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--bin') o.bin = value();
    else if (a === '--size') o.size = value();
    else if (a === '--pref') o.prefs.push(value());
    else if (a === '--keep') o.keep = value();
    else if (a === '--json') o.json = true;
    else if (a.startsWith('--')) fail(`unknown option ${a}`);
    else if (o.script) fail(`one script only (${o.script}, ${a})`);
    else o.script = a;
  }
  if (!o.script) fail('usage: node tools/measure/flashes.js SCRIPT [--bin PATH] [--size WxH] [--pref KEY=VALUE] [--keep DIR] [--json]');
  if (!/^\d+x\d+$/.test(o.size)) fail(`--size ${o.size} is not WxH`);
  for (const p of o.prefs) if (!/^[A-Za-z0-9_]+=-?[0-9.]+$/.test(p)) fail(`--pref ${p} is not KEY=NUMBER`);
  return o;
}

// The script with a screenshot after every frame: each `frames N` and `wait S`
// becomes single frames, each followed by `screenshot`.
function everyFrame(text, prefs, dir) {
  const out = [];
  let frames = 0, prefsDone = false;
  const shot = () => out.push(`screenshot ${path.join(dir, `f${String(frames++).padStart(6, '0')}.png`)}`);
  for (const line of text.split('\n')) {
    const words = line.trim().split(/\s+/);
    if (!prefsDone && words[0] === 'scene') {
      for (const p of prefs) out.push(`pref ${p.replace('=', ' ')}`);
      prefsDone = true;
    }
    let n = -1;
    if (words[0] === 'frames' && words.length === 2) n = Number(words[1]);
    if (words[0] === 'wait' && words.length === 2) n = Math.round(Number(words[1]) * FramesPerSecond);
    if (!(n >= 0)) {
      out.push(line);
      continue;
    }
    for (let i = 0; i < n; ++i) {
      out.push('frames 1');
      shot();
    }
  }
  return { script: out.join('\n'), frames };
}

const linear = new Float64Array(256);
for (let v = 0; v < 256; ++v) {
  const c = v / 255;
  linear[v] = c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
}

// The mean relative luminance of every part of the screen in one frame.
function partLuminances(png, side, step) {
  const { width: w, height: h, data } = png;
  const sums = new Float64Array((w + 1) * (h + 1));  // summed-area table
  for (let y = 0; y < h; ++y) {
    let row = 0;
    for (let x = 0; x < w; ++x) {
      const at = (y * w + x) * 4;
      row += 0.2126 * linear[data[at]] + 0.7152 * linear[data[at + 1]] + 0.0722 * linear[data[at + 2]];
      sums[(y + 1) * (w + 1) + x + 1] = sums[y * (w + 1) + x + 1] + row;
    }
  }
  const parts = [];
  for (let y = 0; y + side <= h; y += step)
    for (let x = 0; x + side <= w; x += step) {
      const s = sums[(y + side) * (w + 1) + x + side] - sums[y * (w + 1) + x + side] - sums[(y + side) * (w + 1) + x] +
                sums[y * (w + 1) + x];
      parts.push({ x, y, l: s / (side * side) });
    }
  return parts;
}

// The frames at which a series of luminances changes direction by at least
// `Change`, counting only changes whose darker side is below `DarkerBelow`.
function transitions(series) {
  const at = [];
  let dir = 0, lo = series[0], hi = series[0], extreme = series[0];
  for (let f = 1; f < series.length; ++f) {
    const l = series[f];
    if (dir === 0) {
      lo = Math.min(lo, l);
      hi = Math.max(hi, l);
      if (l - lo >= Change) {
        if (lo < DarkerBelow) at.push(f);
        dir = 1, extreme = l;
      } else if (hi - l >= Change) {
        if (l < DarkerBelow) at.push(f);
        dir = -1, extreme = l;
      }
    } else if (dir === 1) {
      if (l > extreme) extreme = l;
      else if (extreme - l >= Change) {
        if (l < DarkerBelow) at.push(f);
        dir = -1, extreme = l;
      }
    } else {
      if (l < extreme) extreme = l;
      else if (l - extreme >= Change) {
        if (extreme < DarkerBelow) at.push(f);
        dir = 1, extreme = l;
      }
    }
  }
  return at;
}

// The most flashes (pairs of transitions) within any one second, and when.
function worstSecond(at) {
  let best = 0, when = -1;
  for (let i = 0, j = 0; i < at.length; ++i) {
    while (at[i] - at[j] >= FramesPerSecond) ++j;
    const flashes = Math.floor((i - j + 1) / 2);
    if (flashes > best) best = flashes, when = at[j];
  }
  return { flashes: best, frame: when };
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  if (!fs.existsSync(o.bin)) fail(`no game at ${o.bin} (build it, or give --bin)`);
  let text;
  try {
    text = fs.readFileSync(o.script, 'utf8');
  } catch (e) {
    fail(`cannot read ${o.script}: ${e.message}`);
  }
  const dir = o.keep || fs.mkdtempSync(path.join(os.tmpdir(), 'tumbo-flashes-'));
  fs.mkdirSync(dir, { recursive: true });
  const { script, frames } = everyFrame(text, o.prefs, dir);
  if (frames < 2) fail(`${o.script} plays no frames`);
  const scriptPath = path.join(dir, 'every-frame.tumbo');
  fs.writeFileSync(scriptPath, script);
  // Each frame is read, and unless kept removed, once the next one is written
  // (or the game has ended): a long round never holds all its frames on disk.
  const game = spawn(o.bin, ['--headless', '--size', o.size, '--script', scriptPath], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '', status;
  game.stderr.on('data', (d) => (stderr += d));
  const ended = new Promise((resolve) => game.on('close', (code) => resolve((status = code))));
  const frameFile = (f) => path.join(dir, `f${String(f).padStart(6, '0')}.png`);
  const pause = () => new Promise((resolve) => setTimeout(resolve, 20));

  const [w, h] = o.size.split('x').map(Number);
  const side = Math.round(Math.sqrt(PartOfScreen * w * h));
  const step = Math.max(1, Math.round(side / 4));
  let series = null, parts = null, read = 0;
  for (let f = 0; f < frames; ++f) {
    while (status === undefined && !fs.existsSync(frameFile(f + 1))) await pause();
    if (!fs.existsSync(frameFile(f))) break;  // the game stopped before this frame
    const frame = partLuminances(decode(fs.readFileSync(frameFile(f))), side, step);
    if (!o.keep) fs.unlinkSync(frameFile(f));
    if (!series) {
      parts = frame.map(({ x, y }) => ({ x, y }));
      series = frame.map(() => new Float64Array(frames));
    }
    frame.forEach((p, i) => (series[i][f] = p.l));
    ++read;
  }
  await ended;
  if (!o.keep) fs.rmSync(dir, { recursive: true, force: true });
  if (status !== 0) process.stderr.write(stderr);
  if (status === 2 || status === null || read < frames) fail(`the game did not play ${o.script} to its end (${read} of ${frames} frames)`);

  let worst = { flashes: 0, frame: -1, part: null };
  let partsOverLimit = 0;
  series.forEach((s, i) => {
    const r = worstSecond(transitions(s));
    if (r.flashes > 3) ++partsOverLimit;
    if (r.flashes > worst.flashes) worst = { ...r, part: parts[i] };
  });
  const report = {
    script: o.script,
    prefs: o.prefs,
    size: o.size,
    frames,
    part_px: side,
    parts: parts.length,
    worst_flashes_in_a_second: worst.flashes,
    worst_at_seconds: worst.frame >= 0 ? +(worst.frame / FramesPerSecond).toFixed(2) : null,
    worst_part_centre: worst.part ? [+((worst.part.x + side / 2) / w).toFixed(2), +((worst.part.y + side / 2) / h).toFixed(2)] : null,
    parts_over_three: partsOverLimit,
  };
  if (o.json) {
    process.stdout.write(JSON.stringify(report) + '\n');
  } else {
    process.stdout.write(
        `${o.script} ${o.prefs.join(' ') || '(no prefs)'}: ${frames} frames at ${o.size}, ${parts.length} parts of ${side} px\n` +
        `  worst: ${report.worst_flashes_in_a_second} flashes in a second` +
        (report.worst_at_seconds !== null ? ` (from ${report.worst_at_seconds} s, part centred at ${report.worst_part_centre.join(', ')} of the screen)` : '') +
        `\n  parts over three a second: ${partsOverLimit}\n`);
  }
  process.exit(status === 0 ? 0 : 1);
}

main().catch((e) => fail(e.stack));
