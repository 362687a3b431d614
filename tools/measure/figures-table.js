// The table web-figures.js prints: one column a screen, one row a figure,
// each cell the median of the runs' values (a figure a run did not get is left
// out; none at all is "-").
'use strict';

function median(xs) {
  const v = xs.filter((x) => typeof x === 'number' && Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// A run's figure, or null where that part of the run failed.
function pick(run, get) {
  try {
    const v = get(run);
    return v === undefined ? null : v;
  } catch (e) {
    return null;
  }
}

const over = (screen, get) => median(screen.runs.map((r) => pick(r, get)));
const fixed = (digits) => (v) => (v === null ? '-' : v.toFixed(digits));
const whole = fixed(0), tenths = fixed(1);
// The browser reports tasks of 50 ms and more; a run with none counts 0.
const longTask = (v) => (v !== null && v < 50 ? '<50' : whole(v));

// [label, a screen's cell]. A screen: { canvas: {width, height}, runs: [...],
// memory: {...} } as web-figures.js gathers them.
function rows(memorySeconds) {
  const runs = (get, format = whole) => (s) => format(over(s, get));
  const memory = (key) => (s) => tenths(s.memory ? s.memory[key] : null);
  const larger = (a, b) => (a === null || b === null ? null : Math.max(a, b));
  return [
    ['canvas (device pixels)', (s) => (s.canvas ? `${s.canvas.width}×${s.canvas.height}` : '-')],
    ['bytes to the first frame, first visit (KB)', runs((r) => r.mobile.first.bytesToFirstFrame / 1000)],
    ['first frame, mobile profile, first visit (ms)', runs((r) => r.mobile.first.firstFrame)],
    ['first frame, mobile profile, second visit (ms)', runs((r) => r.mobile.second.firstFrame)],
    ['first frame, unthrottled, first visit (ms)', runs((r) => r.plain.first.firstFrame)],
    ['first frame, unthrottled, second visit (ms)', runs((r) => r.plain.second.firstFrame)],
    ['longest task after the first paint, mobile profile, first visit (ms)', runs((r) => r.mobile.first.longestAfterPaint, longTask)],
    ['longest task after the first paint, mobile profile, second visit (ms)', runs((r) => r.mobile.second.longestAfterPaint, longTask)],
    ['longest task on the title in play, mobile profile (ms)',
      runs((r) => larger(r.mobile.first.longestInPlay, r.mobile.second.longestInPlay), longTask)],
    ['longest task in a round, unthrottled (ms)', runs((r) => r.round.longestTask, longTask)],
    [`JS heap after ${memorySeconds} s of a round: objects (MB)`, memory('heapUsedMB')],
    [`JS heap after ${memorySeconds} s of a round: array buffers (MB)`, memory('buffersMB')],
    [`wasm memory after ${memorySeconds} s of a round (MB)`, memory('wasmMB')],
    ['JS heap + wasm (MB)', memory('totalMB')],
    ['frames a second: the title, unthrottled', runs((r) => r.plain.second.playFps, tenths)],
    ['frames a second: a round, unthrottled', runs((r) => r.round.fps, tenths)],
    ['frames a second: the bare WebGL page', runs((r) => r.bare.fps, tenths)],
    ['a round against the bare page (%)', (s) => {
      const game = over(s, (r) => r.round.fps), bare = over(s, (r) => r.bare.fps);
      return whole(game === null || !bare ? null : (100 * game) / bare);
    }],
    ['texture uploads a second: the title after its first second',
      runs((r) => larger(r.plain.first.playUploadsPerSecond, r.plain.second.playUploadsPerSecond), tenths)],
    ['texture uploads a second: a round after its first second', runs((r) => r.round.uploadsPerSecond, tenths)],
  ];
}

// The markdown table of `screens` ({name, ...figures}).
function figuresTable(screens, memorySeconds) {
  const lines = [`| figure | ${screens.map((s) => s.name).join(' | ')} |`, `|---${screens.map(() => '|---').join('')}|`];
  for (const [label, cell] of rows(memorySeconds)) lines.push(`| ${label} | ${screens.map(cell).join(' | ')} |`);
  return lines.join('\n');
}

module.exports = { median, figuresTable };
