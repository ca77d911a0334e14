// Runs inside the game's script, before main: the store's folder /save lives in the
// page's IndexedDB and is loaded from it before the game opens the store.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('railsketch-saved-data');
  FS.syncfs(true, function (err) {
    if (err) {
      console.error('railsketch: could not load the saved data from IndexedDB (' + err + '); starting without it');
    }
    removeRunDependency('railsketch-saved-data');
  });
});
