// Runs inside the game's script, before main: the store's folder /save lives in the
// page's IndexedDB and is loaded from it before the game opens the store. Without
// IndexedDB (missing, blocked by the browser's settings, failing) the game starts
// anyway on a store in memory and learns why from Module.storageProblem.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  var waiting = true;
  function ready(problem, detail) {
    if (!waiting) return;
    waiting = false;
    if (problem) {
      Module.storageProblem = problem;
      console.error('railsketch: the saved data cannot be kept in this browser (' + problem +
                    (detail ? ': ' + detail : '') + '); playing on in memory');
    }
    removeRunDependency('railsketch-saved-data');
  }
  // "full" for a quota error, "blocked" for anything else the browser refuses.
  function kind(err) {
    var text = String((err && (err.name || err.message)) || err);
    return /quota/i.test(text) ? 'full' : 'blocked';
  }
  addRunDependency('railsketch-saved-data');
  var idb = null;
  try { idb = window.indexedDB; } catch (e) { ready('blocked', String(e)); return; }
  if (!idb) { ready('missing'); return; }
  try {
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, function (err) { ready(err ? kind(err) : '', err ? String(err) : ''); });
  } catch (e) {
    ready(kind(e), String(e));
  }
});

// A page that is hidden or closed gets no more frames: its saved data is copied from
// the page event itself.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  function flush() {
    if (Module['_railsketch_flush']) Module['_railsketch_flush']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
});
