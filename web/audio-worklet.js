// The game's sound on the browser's audio thread (web/audio-output.js starts
// it): plays from a ring of its own that the main thread fills with what the
// game has mixed, so a main thread busy for a while is no gap as long as the
// ring lasts. Each message is a span of the game's sound, {from, samples}
// (interleaved L R from frame `from`): it overwrites the ring from there and
// ends it there, as a rewrite of the game's own ring does. Every few quanta
// this reports back how far it has played.
'use strict';

const ReportQuanta = 4;  // a report every 11.6 ms; the page adds the audio clock's time since

class TumboOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const frames = options.processorOptions.ringFrames;  // a power of two
    this.mask = frames - 1;
    this.ring = new Float32Array(2 * frames);
    this.read = 0;            // frames played from the ring
    this.end = 0;             // the end of what the ring holds
    this.underrunFrames = 0;  // frames played as silence because the ring had run dry
    this.lateFrames = 0;      // frames that came after their moment had been played
    this.quanta = 0;
    this.port.onmessage = (e) => this.take(e.data.from, e.data.samples);
  }

  take(from, samples) {
    const end = from + samples.length / 2;
    // What was played already stays played.
    this.lateFrames += Math.max(0, Math.min(end, this.read) - from);
    const ring = this.ring;
    for (let f = Math.max(from, this.read); f < end; f++) {
      const k = 2 * (f & this.mask), i = 2 * (f - from);
      ring[k] = samples[i];
      ring[k + 1] = samples[i + 1];
    }
    this.end = end;
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1];
    const n = left.length;
    const have = Math.max(0, Math.min(n, this.end - this.read));
    const ring = this.ring;
    for (let i = 0; i < have; i++) {
      const k = 2 * ((this.read + i) & this.mask);
      left[i] = ring[k];
      right[i] = ring[k + 1];
    }
    left.fill(0, have);
    right.fill(0, have);
    // Before the game's first span the silence is only the start.
    if (have < n && this.end > 0) this.underrunFrames += n - have;
    this.read += have;
    if (++this.quanta % ReportQuanta === 0) {
      this.port.postMessage({ read: this.read, time: currentTime + n / sampleRate,
                              underrunFrames: this.underrunFrames, lateFrames: this.lateFrames });
    }
    return true;
  }
}

registerProcessor('tumbo-output', TumboOutput);
