// saves.js: the game's saved files in the browser.  The folder the game
// saves in is kept in the browser's IndexedDB (emscripten's IDBFS), so that
// the options and the high-score tables outlive a reload or a closed
// browser; navigator.locks stands for the desktop's folder lock, shared by
// every tab of the game.  The game's platform layer calls these while it
// waits (src/platform/Folders.browser.cpp, FolderLock.browser.cpp):
//   open(folder)            mounts the store at the folder, 1 when it can
//   lock(folder, ex, wait)  the folder's lock, or -1 after wait milliseconds
//   release(id)             lets a lock go
//   pull()                  brings in what other tabs stored since
//   push()                  stores what this tab wrote
// Both ways a file is copied only where it is missing or older on the other
// side and nothing is ever deleted, so that a file written by this tab is
// never undone by a pull and a tab that pushes without the lock cannot throw
// away another tab's newer file.  (The game's own flush of a saved file,
// fsync, also stores the folder: emscripten's IDBFS then copies this page's
// folder over the stored one, which is safe under the lock, as the lock's
// pull came first.)  Loaded as a --pre-js file.
var MunchorSaves = {
  mount: null,
  held: {},
  nextLock: 1,

  open: function (folder) {
    var point = folder.replace(/\/+$/, '');
    try {
      FS.mkdirTree(point);
      FS.mount(IDBFS, {}, point);
      MunchorSaves.mount = FS.lookupPath(point).node.mount;
    } catch (e) {
      err('The browser cannot keep the saved files: ' + e);
      return Promise.resolve(1);  // the game still saves, for this page only
    }
    return MunchorSaves.pull().then(function () { return 1; });
  },

  lock: function (folder, exclusive, wait) {
    if (!navigator.locks) return Promise.resolve(-1);
    return new Promise(function (granted) {
      var id = MunchorSaves.nextLock++;
      var givenUp = false;
      var timer = setTimeout(function () { givenUp = true; granted(-1); }, wait);
      navigator.locks.request('munchor-vesper ' + folder,
                              { mode: exclusive ? 'exclusive' : 'shared' }, function () {
        if (givenUp) return undefined;  // came too late: let go at once
        clearTimeout(timer);
        return new Promise(function (release) {
          MunchorSaves.held[id] = release;
          granted(id);
        });
      }).catch(function (e) {
        if (givenUp) return;
        clearTimeout(timer);
        givenUp = true;
        granted(-1);
      });
    });
  },

  release: function (id) {
    var release = MunchorSaves.held[id];
    delete MunchorSaves.held[id];
    if (release) release();
  },

  pull: function () { return MunchorSaves.copyNewer(false); },
  push: function () { return MunchorSaves.copyNewer(true); },

  // The page's files and the stored ones, each as path -> timestamp.
  sets: function (mount) {
    return new Promise(function (resolve, reject) {
      IDBFS.getLocalSet(mount, function (error, local) {
        if (error) return reject(error);
        IDBFS.getRemoteSet(mount, function (error, remote) {
          if (error) return reject(error);
          resolve({ local: local, remote: remote });
        });
      });
    });
  },

  copyNewer: function (toStore) {
    var mount = MunchorSaves.mount;
    if (!mount) return Promise.resolve();
    return MunchorSaves.sets(mount).then(function (sets) {
      var from = toStore ? sets.local : sets.remote;
      var to = toStore ? sets.remote : sets.local;
      var paths = Object.keys(from.entries).filter(function (path) {
        var there = to.entries[path];
        return !there || there.timestamp.getTime() < from.entries[path].timestamp.getTime();
      }).sort();  // a folder before what it holds
      if (!paths.length) return undefined;
      return new Promise(function (done, fail) {
        var transaction = sets.remote.db.transaction([IDBFS.DB_STORE_NAME],
                                                     toStore ? 'readwrite' : 'readonly');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        // Stored only once the transaction is whole: the lock is let go after.
        transaction.oncomplete = function () { done(); };
        transaction.onabort = function () { fail(transaction.error); };
        paths.forEach(function (path) {
          if (toStore) {
            IDBFS.loadLocalEntry(path, function (error, entry) {
              if (!error) IDBFS.storeRemoteEntry(store, path, entry, function () {});
            });
          } else {
            IDBFS.loadRemoteEntry(store, path, function (error, entry) {
              if (!error && entry) IDBFS.storeLocalEntry(path, entry, function () {});
            });
          }
        });
      });
    }).catch(function (e) {
      err('Could not ' + (toStore ? 'store' : 'read') + ' the saved files in the browser: ' + e);
    });
  },
};
