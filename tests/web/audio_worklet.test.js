// web/audio-worklet.js against a stand-in for the browser's audio thread: the
// spans the game sends overwrite the worklet's ring from their frame and end
// it there, what was played stays played, and a ring that runs dry plays
// silence and counts it.
//   node --test tests/web/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'audio-worklet.js'), 'utf8');
const Quantum = 128;

// A worklet with a ring of `ringFrames`; send() posts a span as the page does,
// play() runs one quantum and gives its left and right samples.
function worklet(ringFrames) {
  const reports = [];
  const context = { currentTime: 0, sampleRate: 44100 };
  context.AudioWorkletProcessor = class {
    constructor() { this.port = { postMessage: (m) => reports.push(m) }; }
  };
  context.registerProcessor = (name, cls) => { context.made = { name, cls }; };
  vm.runInNewContext(source, context);
  const node = new context.made.cls({ processorOptions: { ringFrames } });
  return {
    name: context.made.name,
    reports,
    // Frames as [L, R] pairs from frame `from`.
    send(from, frames) { node.port.onmessage({ data: { from, samples: Float32Array.from(frames.flat()) } }); },
    play() {
      const left = new Float32Array(Quantum).fill(9), right = new Float32Array(Quantum).fill(9);
      node.process([], [[left, right]]);
      context.currentTime += Quantum / context.sampleRate;
      return { left: Array.from(left), right: Array.from(right) };
    },
    node,
  };
}

// Frames whose left sample is its frame number and right its negative.
function frames(from, count) {
  return Array.from({ length: count }, (_, i) => [from + i, -(from + i)]);
}
const silence = (n) => new Array(n).fill(0);

test('the worklet plays what it was sent, and what a rewrite changed from its frame on', () => {
  const w = worklet(1024);
  assert.strictEqual(w.name, 'tumbo-output');
  w.send(0, frames(0, 300));
  w.send(200, frames(1000, 100));  // a rewrite from frame 200: the ring now ends at 300
  const a = w.play(), b = w.play(), c = w.play();
  const heard = [...a.left, ...b.left, ...c.left];
  assert.deepStrictEqual(heard.slice(0, 200), frames(0, 200).map((f) => f[0]));
  assert.deepStrictEqual(heard.slice(200, 300), frames(1000, 100).map((f) => f[0]));
  assert.deepStrictEqual([...a.right, ...b.right].slice(0, 3), [-0, -1, -2]);
  assert.deepStrictEqual(heard.slice(300), silence(84), 'past the end: silence, not the old samples');
});

test('a span for frames already played keeps only its unplayed part, and says how late it was', () => {
  const w = worklet(1024);
  w.send(0, frames(0, 256));
  w.play();  // frames 0..127 played
  w.send(100, frames(5000, 156));  // 28 frames of it came too late
  const next = w.play().left;
  assert.deepStrictEqual(next, frames(5028, 128).map((f) => f[0]));
  for (let i = 0; i < 2; i++) w.play();
  assert.strictEqual(w.reports.at(-1).lateFrames, 28);
  assert.strictEqual(w.reports.at(-1).read, 256, 'silence past the end moves nothing on');
});

test('a ring that runs dry plays silence and counts each frame of it; before the first span is only the start', () => {
  const w = worklet(1024);
  w.play();
  w.send(0, frames(0, 200));
  w.play();
  const dry = w.play().left;
  w.play();
  assert.deepStrictEqual(dry, [...frames(128, 72).map((f) => f[0]), ...silence(56)]);
  const r = w.reports.at(-1);
  assert.strictEqual(r.underrunFrames, 56 + 128);
  assert.strictEqual(r.read, 200);
  // The report tells the page when its count held: the end of its quantum.
  assert.ok(Math.abs(r.time - 4 * Quantum / 44100) < 1e-12, r.time);
});

test('the ring wraps round, also far into a long session', () => {
  const w = worklet(256);
  const start = 2 ** 32 - 100;  // past what 32-bit frame numbers hold
  w.node.read = start;
  w.send(start, frames(0, 200));
  const heard = w.play().left;
  w.send(start + 200, frames(200, 150));
  heard.push(...w.play().left, ...w.play().left);
  assert.deepStrictEqual(heard, [...frames(0, 350).map((f) => f[0]), ...silence(34)]);
});
