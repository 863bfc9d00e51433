// One tab holds the game at a time, or two would write over each other's archive (the last
// save would win). The holder keeps a Web Lock; another tab shows a notice and neither plays
// nor saves until the player takes the game over there. Taking over asks the holder to stop
// (it stops saving, lets its last copy into IndexedDB finish and lets go), then takes the lock,
// by force when the holder does not answer in time (a frozen background tab).
(function () {
  var LOCK = 'fennicrest-game';
  var TAKE_OVER_FLAG = 'fennicrest-take-over';
  var HANDOVER_WAIT_MS = 1500;
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
  var owner = false;
  var lost = false;
  var release = null;
  var onOwned = null;

  function notice(show) {
    var elsewhere = document.getElementById('elsewhere');
    if (elsewhere) elsewhere.hidden = !show;
  }

  function own() {
    owner = true;
    notice(false);
    var start = onOwned;
    onOwned = null;
    if (start) start();
    return new Promise(function (resolve) { release = resolve; });
  }

  // This tab stops: no frame, no sound, no save; the notice offers to take the game back.
  function stop() {
    if (!owner) return Promise.resolve();
    owner = false;
    lost = true;
    console.log('The game was taken over by another page: this page stops playing and saving');
    if (Module['pauseMainLoop']) Module['pauseMainLoop']();
    if (Module['fennicrestPauseSound']) Module['fennicrestPauseSound']();
    notice(true);
    var settled = Module['fennicrestStorageSettled'] ? Module['fennicrestStorageSettled']()
                                                     : Promise.resolve();
    return settled.then(function () {
      if (release) release();
      release = null;
    });
  }

  function takeOver() {
    if (lost) {
      // The game here is behind what the other page stored: start again from the storage.
      sessionStorage.setItem(TAKE_OVER_FLAG, '1');
      window.location.reload();
      return;
    }
    if (channel) channel.postMessage('take-over');
    var done = false;
    var force = setTimeout(function () {
      if (done) return;
      done = true;
      navigator.locks.request(LOCK, {steal: true}, own).catch(lostLock);
    }, HANDOVER_WAIT_MS);
    navigator.locks.request(LOCK, function (lock) {
      if (done) return;  // taken by force meanwhile
      done = true;
      clearTimeout(force);
      return own();
    }).catch(lostLock);
  }

  // The lock was stolen by a page that did not wait for the handover.
  function lostLock() {
    if (owner) stop();
  }

  if (channel) {
    channel.onmessage = function (event) {
      if (event.data === 'take-over') stop();
    };
  }

  // Runs `start` once this tab holds the game.
  Module['fennicrestClaimGame'] = function (start) {
    onOwned = start;
    if (!(navigator.locks && navigator.locks.request)) {
      owner = true;
      onOwned = null;
      start();
      return;
    }
    document.getElementById('take-over').addEventListener('click', takeOver);
    if (sessionStorage.getItem(TAKE_OVER_FLAG)) {
      sessionStorage.removeItem(TAKE_OVER_FLAG);
      takeOver();
      return;
    }
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (lock) return own();
      console.log('The game is open in another page');
      notice(true);
    }).catch(lostLock);
  };
  // False in a tab that does not hold the game: it stores nothing.
  Module['fennicrestOwnsGame'] = function () {
    return owner;
  };
})();
