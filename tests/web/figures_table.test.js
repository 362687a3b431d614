// The table tools/measure/web-figures.js prints: medians of the runs a screen
// got, a run whose part failed left out, "-" where nothing was measured.
//   node --test tests/web/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { median, figuresTable } = require('../../tools/measure/figures-table.js');

test('the median of the numbers among the values', () => {
  for (const [values, want] of [
    [[], null], [[null, undefined, NaN], null], [[5], 5], [[9, 1, 4], 4], [[10, 1, 4, 2], 3], [[7, null, 3], 5],
  ]) assert.strictEqual(median(values), want, JSON.stringify(values));
});

const visit = (firstFrame, extra = {}) => ({ firstFrame, longestAfterPaint: 800, longestInPlay: 100, bytesToFirstFrame: 916420,
                                             playFps: 30, playUploadsPerSecond: 0, ...extra });
const phone = {
  name: '390×844@3',
  canvas: { width: 1170, height: 2532 },
  memory: { heapUsedMB: 2.54, buffersMB: 1.1, wasmMB: 33.94, totalMB: 37.58 },
  runs: [
    { mobile: { first: visit(7000), second: visit(2500, { longestInPlay: 380 }) },
      plain: { first: visit(990), second: visit(750, { playFps: 30 }) },
      round: { fps: 40, uploadsPerSecond: 0, longestTask: 0 }, bare: { fps: 60 } },
    // A run whose unthrottled visits failed.
    { mobile: { first: visit(6000), second: visit(2300) },
      round: { fps: 44, uploadsPerSecond: 0, longestTask: 55 }, bare: { fps: 58 } },
    { mobile: { first: visit(9000), second: visit(2900) },
      plain: { first: visit(1010, { playUploadsPerSecond: 12.5 }), second: visit(700, { playFps: 35 }) },
      round: { fps: 42, uploadsPerSecond: 0, longestTask: 60 }, bare: { fps: 62 } },
  ],
};
const nothing = { name: '1920×1080@1', canvas: null, memory: null, runs: [{}] };
// No task of 50 ms or more in most runs.
const calm = { name: '820×1180@2', canvas: null, memory: null,
               runs: [0, 0, 120].map((longestTask) => ({ round: { fps: 50, uploadsPerSecond: 0, longestTask } })) };

function cells(table) {
  const lines = table.split('\n');
  const out = { header: lines[0] };
  for (const line of lines.slice(2)) {
    const [label, ...values] = line.slice(2, -2).split(' | ');
    out[label] = values;
  }
  return out;
}

test('long tasks under 50 ms are none the browser reports', () => {
  assert.deepStrictEqual(cells(figuresTable([calm], 60))['longest task in a round, unthrottled (ms)'], ['<50']);
});

test('one column a screen, each cell the median of its runs', () => {
  const t = cells(figuresTable([phone, nothing], 60));
  assert.strictEqual(t.header, '| figure | 390×844@3 | 1920×1080@1 |');
  for (const [row, want] of [
    ['canvas (device pixels)', ['1170×2532', '-']],
    ['bytes to the first frame, first visit (KB)', ['916', '-']],
    ['first frame, mobile profile, first visit (ms)', ['7000', '-']],
    ['first frame, mobile profile, second visit (ms)', ['2500', '-']],
    ['first frame, unthrottled, first visit (ms)', ['1000', '-']],
    // The larger of the two visits' in each run, then the median.
    ['longest task on the title in play, mobile profile (ms)', ['100', '-']],
    ['longest task in a round, unthrottled (ms)', ['55', '-']],
    ['longest task after the first paint, mobile profile, first visit (ms)', ['800', '-']],
    ['JS heap after 60 s of a round: objects (MB)', ['2.5', '-']],
    ['wasm memory after 60 s of a round (MB)', ['33.9', '-']],
    ['JS heap + wasm (MB)', ['37.6', '-']],
    ['frames a second: the title, unthrottled', ['32.5', '-']],
    ['frames a second: a round, unthrottled', ['42.0', '-']],
    ['frames a second: the bare WebGL page', ['60.0', '-']],
    ['a round against the bare page (%)', ['70', '-']],
    ['texture uploads a second: the title after its first second', ['6.3', '-']],
    ['texture uploads a second: a round after its first second', ['0.0', '-']],
  ]) assert.deepStrictEqual(t[row], want, row);
});
