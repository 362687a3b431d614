// One tab at a time owns the saved progress. The game keeps its whole store in
// memory and writes it back whole, so two games in two tabs of one browser
// would each write over what the other saved. The owner holds a Web Lock named
// for the progress; a page that finds it held by a game in another tab shows
// the page's card ("Tumbo is open in another tab") and waits. Its "Play here"
// asks the owner, over a BroadcastChannel of the same name, to save and stop;
// the owner releases the lock once its writes have settled, and this page then
// reads the store and starts. A stopped page shows the same card, and its
// "Play here" reloads it into taking the game back. Without Web Locks (an old
// browser, a page that is not a secure context) the page starts at once.
(function () {
  var name = 'tumbo-progress';
  var takeOverKey = 'tumbo-play-here';  // sessionStorage: a reload that takes over
  // A page being reloaded or closed holds the lock until it is gone and
  // answers nothing; a live owner answers at once. Past this, a holder that
  // never answers is taken for a live one.
  var AnswerMs = 5000;
  var running = false;  // the game's main has run: it can save and stop
  var handOverAsked = false;
  Module['postRun'] = [].concat(Module['postRun'] || []);
  Module['postRun'].push(function () {
    running = true;
    if (handOverAsked) handOverAsked();
  });

  // start(): this page owns the progress now (reads it, lets the game run).
  // handOver(done): save and stop the game; done() once nothing more is written.
  Module['tumboOwnProgress'] = function (start, handOver) {
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks || typeof BroadcastChannel === 'undefined') return start();
    var channel = new BroadcastChannel(name);
    var release = null;  // set while this page holds the lock
    var waiting = null;  // set while this page waits to learn who holds it
    function card(playHere) {
      if (Module['tumboElsewhere']) Module['tumboElsewhere'](playHere);
    }
    function owned() {
      card(null);
      start();
      return new Promise(function (resolve) { release = resolve; });
    }
    function stop() {
      handOver(function () {
        var done = release;
        release = null;
        channel.close();
        done();
        // The sound stops with the game: the audio worklet's context, or SDL's.
        var audio = Module['tumboAudio'], sdl = Module['SDL2'];
        var ctx = (audio && audio.context) || (sdl && sdl.audioContext);
        if (ctx && ctx.suspend) ctx.suspend();
        card(function () {
          try { sessionStorage.setItem(takeOverKey, '1'); } catch (e) { /* asked again after the reload */ }
          location.reload();
        });
      });
    }
    channel.onmessage = function (e) {
      if (e.data === 'who owns' && release) channel.postMessage('owned');
      else if (e.data === 'owned' && waiting) waiting.abort();
      else if (e.data === 'hand over' && release && !handOverAsked) {
        handOverAsked = stop;
        if (running) stop();
      }
    };
    function playHere() {
      card(null);
      channel.postMessage('hand over');
      locks.request(name, owned);
    }
    var takeOver = false;
    try {
      takeOver = sessionStorage.getItem(takeOverKey) !== null;
      sessionStorage.removeItem(takeOverKey);
    } catch (e) { /* no session storage: ask */ }
    if (takeOver) return playHere();
    locks.request(name, { ifAvailable: true }, function (lock) {
      if (lock) return owned();
      // Held: by a page being left, for a moment, or by a game in another tab,
      // which says so.
      waiting = new AbortController();
      var timer = setTimeout(function () { waiting.abort(); }, AnswerMs);
      channel.postMessage('who owns');
      locks.request(name, { signal: waiting.signal }, function () {
        clearTimeout(timer);
        waiting = null;
        return owned();
      }).catch(function (e) {
        if (e.name !== 'AbortError') throw e;
        clearTimeout(timer);
        waiting = null;
        card(playHere);
      });
      return null;
    });
  };
})();
