// Runs in the page before the game starts. The address's query becomes the game's options,
// and the data folder (the archive, the preferences) lives in IndexedDB: it is loaded before
// main runs and copied back after every file the game writes (the game asks through
// Module.fennicrestCommitStorage, see BrowserStorage.cpp).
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

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdirTree(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('fennicrest-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('The stored game could not be read: ' + error);
      removeRunDependency('fennicrest-storage');
    });
  });

  // One copy at a time; a request during one makes one more afterwards.
  var syncing = false;
  var again = false;
  Module['fennicrestCommitStorage'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('The game could not be stored: ' + error);
      if (again) {
        again = false;
        Module['fennicrestCommitStorage']();
      }
    });
  };
  // True while a written file is not in IndexedDB yet (tests wait for it).
  Module['fennicrestStoring'] = function () {
    return syncing || again;
  };
  Module['fennicrestDataFolder'] = dataFolder;
})();
