// Runs in the page before the game starts. The address's query becomes the game's options,
// and the data folder (the archive, the preferences) lives in IndexedDB: it is loaded before
// main runs and copied back after every file the game writes (the game asks through
// Module.fennicrestCommitStorage, see BrowserStorage.cpp). Main waits for this tab to hold the
// game (owner.pre.js). When IndexedDB refuses (a private window, a full store), the game plays
// on from memory: every failed copy writes a console line, and the game shows its save-failure
// tip (Module.fennicrestStorageFailing).
(function () {
  // SDL's pref folder for ("ostrune", "fennicrest") in a browser.
  var dataFolder = '/libsdl/ostrune/fennicrest';
  // Only options that make sense in a page; true: it takes a value.
  var allowed = {
    'autoplay': false, 'level': true, 'time-scale': true, 'quit-after': true, 'seed': true,
    'stats': false,
  };
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (!Object.prototype.hasOwnProperty.call(allowed, key)) return;
    if (allowed[key] || value !== '') args.push('--' + key + '=' + value);
    else args.push('--' + key);
  });
  Module['arguments'] = args;

  // The last copy failed, or the stored game could not be read at the start.
  var failing = false;
  var unreadable = false;

  function syncfs(populate, done) {
    try {
      FS.syncfs(populate, done);
    } catch (error) {
      // Some browsers throw from indexedDB.open itself when storage is refused.
      setTimeout(function () { done(error); }, 0);
    }
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdirTree(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('fennicrest-storage');
    Module['fennicrestClaimGame'](function () {
      syncfs(true, function (error) {
        if (error) {
          unreadable = true;
          console.warn('The stored game could not be read, progress will not be kept: ' + error);
        }
        removeRunDependency('fennicrest-storage');
      });
    });
  });

  // One copy at a time; a request during one makes one more afterwards.
  var syncing = false;
  var again = false;
  var settledWaiters = [];
  Module['fennicrestCommitStorage'] = function () {
    if (!Module['fennicrestOwnsGame']()) return;
    if (unreadable) {
      // What is stored may still be whole: never written over from a game that could not read it.
      console.warn('The game is not stored: the storage could not be read at the start');
      return;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    syncfs(false, function (error) {
      syncing = false;
      failing = !!error;
      if (error) console.warn('The game could not be stored: ' + error);
      if (again && Module['fennicrestOwnsGame']()) {
        again = false;
        Module['fennicrestCommitStorage']();
        return;
      }
      again = false;
      var waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach(function (resolve) { resolve(); });
    });
  };
  // True while a written file is not in IndexedDB yet (tests wait for it).
  Module['fennicrestStoring'] = function () {
    return syncing || again;
  };
  // Resolves once no copy is running.
  Module['fennicrestStorageSettled'] = function () {
    if (!syncing && !again) return Promise.resolve();
    return new Promise(function (resolve) { settledWaiters.push(resolve); });
  };
  Module['fennicrestStorageFailing'] = function () {
    return unreadable || failing;
  };
  Module['fennicrestDataFolder'] = dataFolder;
})();
