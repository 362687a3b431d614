// Saved progress in the browser. The folder SDL_GetPrefPath gives (/libsdl)
// lives in IndexedDB: it is read back before the game starts, and written back
// after each save the game makes (Prefs' after-write hook calls
// Module.tumboSyncPrefs) and whenever the page is hidden or closed. Writes to
// IndexedDB are asynchronous: a sync asked for while one runs is merged into
// one more sync after it, which sees every change made meanwhile.
(function () {
  var root = '/libsdl';
  // 'waiting' until this page may read the store (web/progress-owner.js: a game
  // in another tab may own it), 'owner' once it is read in and this page's
  // game writes it, 'gone' once it was handed to another tab. Only an owner
  // writes: a sync of a folder not yet read in would delete every saved file.
  var state = 'waiting';
  var syncing = false;
  var again = false;
  var whenSettled = [];  // run once no sync runs or waits
  // Why syncs fail, in the player's words ("" while they work); the game shows
  // it as it shows a save of its own that fails.
  var problem = '';
  // The store could not be read at start: writing would replace it with what
  // this run has, so nothing is written.
  var unread = false;
  var RetryMs = 2000;
  var retry = null;
  // A page that is hidden may be closed before IndexedDB finishes a write, so
  // then the files also go to localStorage, which writes at once; the copy is
  // dropped once IndexedDB holds them, and a load that finds it (the page was
  // closed mid-write) puts it back before the game starts. It is also kept
  // while syncs fail, so a reload still finds the progress.
  var copyKey = 'tumbo-progress-unsynced';
  function filesUnder(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var mode = FS.stat(path).mode;
      if (FS.isDir(mode)) filesUnder(path, out);
      else if (FS.isFile(mode)) out[path] = FS.readFile(path, { encoding: 'utf8' });
    });
    return out;
  }
  function keepCopy() {
    if (state !== 'owner' || unread) return;
    try {
      localStorage.setItem(copyKey, JSON.stringify(filesUnder(root, {})));
    } catch (e) {
      // no localStorage (private mode, full): IndexedDB alone
    }
  }
  function dropCopy() {
    try { localStorage.removeItem(copyKey); } catch (e) { /* none kept */ }
  }

  // The copy's files, {path: text} under the folder, or why it is not that.
  function filesOfCopy(text) {
    var files;
    try {
      files = JSON.parse(text);
    } catch (e) {
      return { problem: 'not valid JSON: ' + e.message };
    }
    if (files === null || typeof files !== 'object' || Array.isArray(files)) {
      return { problem: 'not an object of files but ' + (files === null ? 'null' : Array.isArray(files) ? 'an array' : 'a ' + typeof files) };
    }
    var paths = Object.keys(files);
    for (var i = 0; i < paths.length; ++i) {
      var path = paths[i];
      var parts = path.split('/').slice(2);
      if (path.indexOf(root + '/') !== 0 || parts.some(function (p) { return p === '' || p === '.' || p === '..'; })) {
        return { problem: 'the path ' + JSON.stringify(path.slice(0, 60)) + ' is outside ' + root };
      }
      if (typeof files[path] !== 'string') return { problem: 'the file ' + path + ' holds no text' };
    }
    return { files: files };
  }
  // "<key>.damaged-YYYYMMDD-HHMMSS", as the game names a damaged file it keeps.
  function asideKey() {
    var d = new Date();
    var two = function (n) { return (n < 10 ? '0' : '') + n; };
    var key = copyKey + '.damaged-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
              two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
    for (var n = 2, base = key; localStorage.getItem(key) !== null; ++n) key = base + '-' + n;
    return key;
  }
  // A damaged copy never stops the start: it is kept under a key of its own,
  // and the game starts with what IndexedDB holds.
  function setCopyAside(text, why) {
    var what = 'tumbo: the copy of unsaved progress (localStorage ' + copyKey + ') is damaged (' + why + '); ';
    try {
      var aside = asideKey();
      localStorage.setItem(aside, text);
      localStorage.removeItem(copyKey);
      console.warn(what + 'it was kept as localStorage ' + aside + '; starting with the progress IndexedDB holds');
    } catch (e) {
      console.warn(what + 'it could not be kept under another key (' + e + '); starting with the progress IndexedDB holds');
    }
  }
  function restoreCopy() {
    var text = null;
    try { text = localStorage.getItem(copyKey); } catch (e) { return false; }
    if (text === null) return false;
    var copy = filesOfCopy(text);
    if (copy.problem) {
      setCopyAside(text, copy.problem);
      return false;
    }
    try {
      Object.keys(copy.files).forEach(function (path) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, copy.files[path]);
      });
    } catch (e) {
      setCopyAside(text, 'its files cannot be written: ' + e);
    }
    return true;
  }

  // ---- the database under the page
  // IDBFS opens the database once and keeps the connection for good, but the
  // database can go while the page runs: another page deletes it (this
  // connection gets versionchange and, while it stays open, holds the
  // deletion back) or the browser clears the site's storage (it closes the
  // connection itself). Either way the connection is closed and forgotten, and
  // a sync opens the database again and writes every file into it.
  function forget(db) {
    Object.keys(IDBFS.dbs).forEach(function (name) {
      if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
    });
  }
  var ending = null;  // ends the running write with an error, once
  function watch(db) {
    if (db.tumboWatched) return;
    db.tumboWatched = true;
    db.addEventListener('versionchange', function () {
      db.close();
      forget(db);
      sync();
    });
    db.addEventListener('close', function () {
      forget(db);
      sync();
    });
    // A write that the database stops (full at commit, closed under it) calls
    // IDBFS back never: the write ends here instead.
    var transaction = db.transaction;
    db.transaction = function (names, mode) {
      var tx = transaction.apply(db, arguments);
      if (mode === 'readwrite') {
        tx.addEventListener('abort', function () {
          if (ending) ending(tx.error || new Error('the write was stopped'));
        });
      }
      return tx;
    };
  }
  function watchConnections() {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (err, db) {
        if (!err && !db) err = new Error('IndexedDB does not open');
        if (db) watch(db);
        callback(err, db);
      });
    };
    // A connection closed between IDBFS's steps throws from a callback of
    // its own, where nothing catches it.
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      try {
        reconcile(src, dst, callback);
      } catch (e) {
        callback(e);
      }
    };
  }

  // ---- writing
  function writeOnce(done) {
    var finished = false;
    var end = function (err) {
      if (finished) return;
      finished = true;
      if (ending === end) ending = null;
      done(err || null);
    };
    ending = end;
    try {
      FS.syncfs(false, end);
    } catch (e) {
      end(e);
    }
  }
  function problemOf(err) {
    return err && err.name === 'QuotaExceededError' ? 'storage full' : 'storage error';
  }
  // The game shows the problem once its hooks are there (they are, once any
  // sync ends: syncs begin as the game runs).
  function tell() {
    if (Module['calledRun'] && Module['ccall']) Module['ccall']('tumbo_page_copy_problem', null, ['string'], [problem]);
  }
  function noteProblem(now, err) {
    if (now && !problem) console.warn('tumbo: saving progress to IndexedDB failed: ' + err);
    if (now === problem) return;
    problem = now;
    tell();
  }
  function settled(err) {
    syncing = false;
    noteProblem(err ? problemOf(err) : '', err);
    if (err) keepCopy();
    if (again) {
      again = false;
      sync();
      return;
    }
    if (!err) dropCopy();
    // Failing syncs are tried again until one gets through, as the game
    // retries a failed save of its own.
    else if (!retry && state === 'owner') retry = setTimeout(function () { retry = null; sync(); }, RetryMs);
    var waiting = whenSettled;
    whenSettled = [];
    waiting.forEach(function (fn) { fn(); });
  }
  function sync() {
    if (state !== 'owner') return;
    if (unread) {
      noteProblem("storage can't be read", 'the store was not read at start');
      return;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    writeOnce(function (err) {
      if (!err) return settled(null);
      // A connection that went (or any failed write) gets one new try at once,
      // on a connection opened again.
      Object.keys(IDBFS.dbs).forEach(function (name) {
        var db = IDBFS.dbs[name];
        forget(db);
        db.close();
      });
      writeOnce(settled);
    });
  }
  // The game wrote its progress: a write made while the page is hidden may be
  // the last one, so it is copied too.
  Module['tumboSyncPrefs'] = function () {
    if (typeof document !== 'undefined' && document.visibilityState === 'hidden') keepCopy();
    sync();
  };
  // True while a sync runs or waits: the page's tests wait for it to settle.
  Module['tumboPrefsSyncing'] = function () { return syncing || again; };

  // ---- reading, and handing over to another tab
  function readStore() {
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('tumbo: reading saved progress from IndexedDB failed: ' + err + '; progress is not saved');
        unread = true;
        problem = "storage can't be read";
      }
      state = 'owner';
      if (restoreCopy()) sync();
      removeRunDependency('tumbo-prefs');
    });
  }
  // Another tab takes the game over: the game saves and stops, and once its
  // writes have settled (the copy holds them if IndexedDB fails) this page
  // writes nothing more.
  function handOver(done) {
    if (Module['_tumbo_page_stop']) Module['_tumbo_page_stop']();
    keepCopy();
    sync();
    var end = function () {
      state = 'gone';
      done();
    };
    if (syncing || again) whenSettled.push(end);
    else end();
  }
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
    watchConnections();
    addRunDependency('tumbo-prefs');
    var own = Module['tumboOwnProgress'] || function (start) { start(); };
    own(readStore, handOver);
  });
  Module['postRun'] = [].concat(Module['postRun'] || []);
  Module['postRun'].push(function () {
    if (problem) tell();
  });
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') sync();
    });
    // Leaving with a write still under way: the copy holds what it writes.
    window.addEventListener('pagehide', function () {
      if (syncing || again) keepCopy();
      sync();
    });
  }
})();
