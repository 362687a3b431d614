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
  // A page that is hidden may be closed before IndexedDB finishes a write, so
  // then the files also go to localStorage, which writes at once; the copy is
  // dropped once IndexedDB holds them, and a load that finds it (the page was
  // closed mid-write) puts it back before the game starts.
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
    try {
      localStorage.setItem(copyKey, JSON.stringify(filesUnder(root, {})));
    } catch (e) {
      // no localStorage (private mode, full): IndexedDB alone
    }
  }
  function dropCopy() {
    try { localStorage.removeItem(copyKey); } catch (e) { /* none kept */ }
  }
  function restoreCopy() {
    var text = null;
    try { text = localStorage.getItem(copyKey); } catch (e) { return false; }
    if (!text) return false;
    var files = JSON.parse(text);
    Object.keys(files).forEach(function (path) {
      var dir = path.substring(0, path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(path, files[path]);
    });
    return true;
  }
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
      } else if (!err) {
        dropCopy();
      }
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
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir(root);
    FS.mount(IDBFS, {}, root);
    addRunDependency('tumbo-prefs');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tumbo: reading saved progress from IndexedDB failed: ' + err);
      if (restoreCopy()) sync();
      removeRunDependency('tumbo-prefs');
    });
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
