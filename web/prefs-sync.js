// Saved progress in the browser. The folder SDL_GetPrefPath gives (/libsdl)
// lives in IndexedDB: it is read back before the game starts, and written back
// after each save the game makes (Prefs' after-write hook calls
// Module.tumboSyncPrefs) and whenever the page is hidden or closed. Writes to
// IndexedDB are asynchronous: a sync asked for while one runs is merged into
// one more sync after it, which sees every change made meanwhile.
(function () {
  var root = '/libsdl';
  var syncing = false;
  var again = false;
  function sync() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('tumbo: saving progress to IndexedDB failed: ' + err);
      if (again) {
        again = false;
        sync();
      }
    });
  }
  Module['tumboSyncPrefs'] = sync;
  // True while a sync runs or waits: the page's tests wait for it to settle.
  Module['tumboPrefsSyncing'] = function () { return syncing || again; };
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
    addRunDependency('tumbo-prefs');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tumbo: reading saved progress from IndexedDB failed: ' + err);
      removeRunDependency('tumbo-prefs');
    });
  });
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') sync();
    });
    window.addEventListener('pagehide', sync);
  }
})();
