// The game's sound in the page. An AudioWorklet (audio-worklet.js) plays it on
// the browser's audio thread from a ring of its own, so a long task on the
// main thread is no gap: the game mixes ahead on the main thread as on the
// desktop (platform/audio/WorkletOutput.cpp), sends each span it mixed or
// mixed again, and places its rewrite point from how far the worklet reports
// it has played. The page has no threads and need not be cross-origin
// isolated, so nothing is shared: both sides talk by message.
// Where the page has no AudioWorklet (an address neither https nor localhost)
// or cannot run at the mixer's rate, and with ?audio=sdl, open() says no and
// the game uses SDL's output (a ScriptProcessorNode on the main thread).
(function () {
  var Rate = 44100;          // the game's mixer
  var RingFrames = 65536;    // the worklet's ring: 1.5 s, past the longest mix-ahead
  var MostAheadMs = 1000;
  var audio = {
    context: null,  // the AudioContext, once the game has opened its sound
    node: null,     // the worklet's node, once its script has loaded
    failed: false,
    waiting: [],    // spans sent before the node was there
    sentTo: 0,      // the end of the ring as last sent
    report: { read: 0, time: 0, underrunFrames: 0, lateFrames: 0 }
  };

  function connect(node) {
    node.port.onmessage = function (e) { audio.report = e.data; };
    node.connect(audio.context.destination);
    audio.waiting.forEach(function (m) { node.port.postMessage(m, [m.samples.buffer]); });
    audio.waiting = [];
    audio.node = node;
  }

  function worklets() {
    return typeof location !== 'undefined' && typeof AudioWorkletNode !== 'undefined' &&
      new URLSearchParams(location.search).get('audio') !== 'sdl';
  }
  function makeContext() {
    audio.context = new AudioContext({ sampleRate: Rate, latencyHint: 'interactive' });
  }
  // Making the context holds the main thread for about 0.1 s on a slow phone:
  // it is made while the page waits for its wasm, once the loading card is on
  // screen, not in the game's second frame. A context that cannot be made now
  // is tried again (and said) then.
  if (worklets() && typeof requestAnimationFrame === 'function') {
    requestAnimationFrame(function () {
      setTimeout(function () {
        try {
          if (!audio.context) makeContext();
        } catch (e) { /* said when the game opens its sound */ }
      }, 0);
    });
  }

  // Returns -1 when the game is to use SDL's output instead, else how far to
  // mix ahead in milliseconds as ?audioahead=MS asks (0: the game's own).
  audio.open = function () {
    if (!worklets()) return -1;
    var params = new URLSearchParams(location.search);
    try {
      if (!audio.context) makeContext();
    } catch (e) {
      console.warn('tumbo: sound through SDL (no audio context at ' + Rate + ' Hz: ' + e + ')');
      return -1;
    }
    if (!audio.context.audioWorklet) {
      audio.context.close();
      audio.context = null;
      return -1;
    }
    audio.context.audioWorklet.addModule('audio-worklet.js').then(function () {
      connect(new AudioWorkletNode(audio.context, 'tumbo-output', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        processorOptions: { ringFrames: RingFrames }
      }));
    }).catch(function (e) {
      audio.failed = true;
      audio.waiting = [];
      console.warn('tumbo: no sound (the audio worklet did not start: ' + e + ')');
    });
    var ahead = Number(params.get('audioahead'));
    return ahead > 0 ? Math.min(Math.round(ahead), MostAheadMs) : 0;
  };

  // How far the worklet has played now: its last report and the audio
  // clock's time since, up to the end of what it was sent. Before its first
  // report it has played nothing, however long the context has run.
  audio.position = function () {
    var r = audio.report;
    var running = r.time > 0 && audio.context.state === 'running';
    var since = running ? audio.context.currentTime - r.time : 0;
    return Math.min(audio.sentTo, Math.floor(r.read + Math.max(0, since) * Rate));
  };

  // A span of the game's sound from frame `from` (samples interleaved L R); it
  // ends the ring where it ends.
  audio.send = function (from, samples) {
    var m = { from: from, samples: samples };
    audio.sentTo = from + samples.length / 2;
    if (audio.node) {
      audio.node.port.postMessage(m, [samples.buffer]);
    } else if (!audio.failed) {
      // A span replaces every waiting one that starts where it starts or later.
      audio.waiting = audio.waiting.filter(function (w) { return w.from < from; });
      audio.waiting.push(m);
    }
  };

  // For the page's tests: the worklet's counts as it last reported them.
  audio.stats = function () {
    var r = audio.report;
    return { output: 'worklet', started: !!audio.node, played: r.read, underrunFrames: r.underrunFrames,
             lateFrames: r.lateFrames };
  };

  Module['tumboAudio'] = audio;
})();
