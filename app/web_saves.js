// The browser build's data folder, /saves, lives in the page's IndexedDB (emscripten's IDBFS):
// it is read from there before the game's main starts, and written back after each save the game
// makes (app/web_saves.cpp) and when the page is hidden, never on a timer. One write at a time;
// a request meanwhile runs once more after it, so the last save always reaches the store.
// The folder lock (flock) does nothing in the browser's file system, and none is needed: a page
// is one player. A second tab of the page would work on a copy of its own and store it over the
// first one's, the last to save winning.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/saves', '--content', '/content'];
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    // Unread, the store is never written: an empty folder must not replace what it holds.
    if (error) {
      console.error('tiletable: the saved progress cannot be read: ' + error);
    } else {
      Module['savesReady'] = true;
    }
    removeRunDependency('saves');
  });
});

Module['flushSaves'] = (function () {
  var asked = false;
  var writing = false;
  var again = false;
  function write() {
    asked = false;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      // A file that went between the copy's listing and its reading fails the copy; the save
      // that changed it asked for the next one, which stores it.
      if (error && !again) console.error('tiletable: the progress was not stored: ' + error);
      if (Module['onSavesStored']) Module['onSavesStored'](!error);
      if (again) {
        again = false;
        write();
      }
    });
  }
  // Whether a copy is asked for or being written (the page tests wait for it).
  Module['savesPending'] = function () {
    return asked || writing;
  };
  // Once the game's step has returned, so that the saves of one step are stored together.
  return function () {
    if (!Module['savesReady'] || asked) return;
    asked = true;
    queueMicrotask(write);
  };
})();

if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['flushSaves']();
  });
  addEventListener('pagehide', function () {
    Module['flushSaves']();
  });
}
