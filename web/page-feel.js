// What makes the page feel like an installed game on a phone: full screen on
// the first tap (and a control to leave it), portrait kept where the browser
// lets the page lock it, a card asking to turn the phone when it is held
// sideways, an "Install" control when the browser offers one, and a short
// vibration when the game asks for a buzz (a control's press, a lost life;
// the game asks only with the sound switched on).
(function () {
  if (typeof document === 'undefined') return;
  var html = document.documentElement;
  var canvas = document.getElementById('canvas');
  var installButton = document.getElementById('install');
  var leaveButton = document.getElementById('leave-fullscreen');
  var started = false;

  // A phone, not a tablet or a desktop: a finger is the pointer and the short
  // side is under 600 CSS pixels (where tablets start).
  var phone = window.matchMedia('(pointer: coarse)');
  function sideways() {
    return phone.matches && window.innerWidth > window.innerHeight && window.innerHeight < 600;
  }
  var installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)');

  // ---- the turn card: covers the game, which goes away as when hidden
  var covered = null;
  function fit() {
    var now = sideways();
    html.classList.toggle('sideways', now);
    if (started && now !== covered && Module['_tumbo_page_cover']) {
      covered = now;
      Module['_tumbo_page_cover'](now ? 1 : 0);
    }
  }
  window.addEventListener('resize', function () {
    fit();
    showBar();
  });
  if (window.screen && screen.orientation) screen.orientation.addEventListener('change', fit);
  fit();

  // ---- full screen on the first tap, portrait kept
  function lockPortrait() {
    if (window.screen && screen.orientation && screen.orientation.lock)
      screen.orientation.lock('portrait').catch(function () { /* not here: the turn card stands in */ });
  }
  var askedFullscreen = false;
  function enterFullscreen() {
    // Once: a player who leaves full screen stays out of it.
    if (askedFullscreen || !phone.matches || installed.matches) return;
    askedFullscreen = true;
    if (!document.fullscreenEnabled || document.fullscreenElement) return;
    html.requestFullscreen({ navigationUI: 'hide' }).then(lockPortrait, function () { /* refused */ });
  }
  canvas.addEventListener('pointerup', enterFullscreen);
  leaveButton.addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () { /* already out */ });
  });

  // ---- the page's bar, while it has a control to show: in a wide window it
  // sits in the letterbox beside the game; above a portrait game it takes a
  // strip of the page, so there only in full screen, where the browser's own
  // bars are gone (in a tab the game keeps the whole page, and an install
  // offer waits for full screen).
  function showBar() {
    var fullscreen = !!document.fullscreenElement;
    leaveButton.classList.toggle('shown', fullscreen);
    var wide = window.innerWidth > window.innerHeight;
    html.classList.toggle('bar', (fullscreen || wide) && !!document.querySelector('#page-bar button.shown'));
  }
  document.addEventListener('fullscreenchange', showBar);

  // ---- install: the browser's own prompt, from the page's control
  var installPrompt = null;
  window.addEventListener('beforeinstallprompt', function (e) {
    e.preventDefault();
    installPrompt = e;
    installOffered(true);
  });
  function installOffered(shown) {
    installButton.classList.toggle('shown', shown);
    showBar();
  }
  installButton.addEventListener('click', function () {
    if (!installPrompt) return;
    var e = installPrompt;
    installPrompt = null;
    installOffered(false);
    e.prompt();
  });
  window.addEventListener('appinstalled', function () {
    installPrompt = null;
    installOffered(false);
  });

  // ---- the game's buzz: short for a tap, longer for a lost life
  Module['tumboBuzz'] = function (kind) {
    if (!navigator.vibrate) return;
    // Browsers refuse a vibration before the player has touched the page.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(kind === 1 ? 120 : 12);
  };

  Module['postRun'] = [].concat(Module['postRun'] || []);
  Module['postRun'].push(function () {
    started = true;
    if (installed.matches) lockPortrait();
    fit();
  });
})();
