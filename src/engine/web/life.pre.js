// The page's life on a phone. Going to the background stores the game at once and pauses the
// sound (a phone may end a background page without a word); coming back resumes it. The back
// gesture is the game's back key: it closes the top popup and never takes a decision; with
// nothing to close on the first screen the page asks before it is left.
(function () {
  var paused = false;

  function audioContext() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  Module['fennicrestPauseSound'] = function () {
    var context = audioContext();
    if (context && context.state === 'running') context.suspend();
  };
  function resumeSound() {
    var context = audioContext();
    if (context && context.state === 'suspended') context.resume();
  }

  function toBackground() {
    if (paused) return;
    paused = true;
    if (Module['fennicrestOwnsGame'] && Module['fennicrestOwnsGame']() &&
        Module['fennicrestCommitStorage'])
      Module['fennicrestCommitStorage']();
    Module['fennicrestPauseSound']();
    console.log('The page went to the background: the game is stored, the sound paused');
  }
  function toForeground() {
    if (!paused) return;
    paused = false;
    if (Module['fennicrestOwnsGame'] && !Module['fennicrestOwnsGame']()) return;
    resumeSound();
    console.log('The page is back: the sound resumes');
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') toBackground();
    else toForeground();
  });
  window.addEventListener('pagehide', toBackground);
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) toForeground();
  });

  // The back gesture: one history entry of the page's own stands in front of the page, and
  // each back that takes it away is given to the game and the entry put back.
  var leaving = false;
  function guard() {
    history.pushState({fennicrestBack: true}, '');
  }
  function leaveNotice(show) {
    document.getElementById('leave').hidden = !show;
  }
  window.addEventListener('popstate', function () {
    if (leaving) return;
    var dialog = document.getElementById('leave');
    if (!dialog.hidden) {
      leaveNotice(false);  // a second back closes the question, as a popup's back does
    } else if (typeof _fennicrest_back === 'function' && runtimeInitialized) {
      var answer = _fennicrest_back();
      console.log('Back: ' + ['nothing', 'game', 'ask'][answer]);
      if (answer === 2) leaveNotice(true);
    }
    guard();
  });
  // Chrome skips entries a page adds before the player has touched it: the guard waits for
  // the first touch.
  window.addEventListener('pointerdown', function () {
    if (!(history.state && history.state.fennicrestBack)) guard();
  }, {once: true, capture: true});
  // The page's script starts after the page has loaded: its buttons are there.
  (function () {
    document.getElementById('leave-stay').addEventListener('click', function () {
      leaveNotice(false);
    });
    document.getElementById('leave-go').addEventListener('click', function () {
      leaving = true;
      leaveNotice(false);
      Module['fennicrestCommitStorage'] && Module['fennicrestCommitStorage']();
      // Past the guard and the page's own entry. A page that is its window's first entry (an
      // installed app) only drops its guard: the phone's next back closes it.
      if (history.length > 2) history.go(-2);
      else history.back();
    });
  })();
})();
