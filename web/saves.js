// saves.js: the game's saved folder in the browser.  The folder is kept in
// the browser's IndexedDB (emscripten's IDBFS, made sound by
// web/idbfs-store.js), so that the options, the high-score tables and their
// replays outlive a reload or a closed browser.  Under the folder's lock
// (web/saves-lock.js) a tab brings in what other tabs stored and stores
// what it wrote; the game's own flush of a saved file (fsync, web/fsync.js)
// stores the folder the same way.  A file is copied only where it is
// missing or older on the other side, so that a pull never undoes this
// tab's write and a push never throws away another tab's newer file; a file
// this page removed is removed from the store, and one another tab removed
// from the store is removed here.  A copy the browser refuses, or does not
// answer within a bound, is a failed save for the game, which tries it
// again at its next save, and the page's line says so (web/saves-line.js).
// The write that stores the high-score table also records which rows kept
// by pages that were left it holds (web/unsaved-rows.js).
// The game's platform layer calls, and waits for (src/platform/):
//   open(folder)            mounts the store at the folder, 1 when it can
//   lock(folder, ex, wait)  the folder's lock, or -1 after wait milliseconds
//   release(id)             lets a lock go
//   pull()                  brings in what other tabs stored since
//   push()                  stores what this tab wrote
//   keepIfLeft(text), keepReplayIfLeft(bytes), takeLeft(table) and the
//   rest of web/unsaved-rows.js: the rows kept should the page be left.
// Loaded as a --pre-js file, after web/saves-lock.js.
Object.assign(MunchorSaves, {
  mount: null,

  open: function (folder) {
    var point = folder.replace(/\/+$/, '');
    try {
      MunchorIdbfs.install();
      IDBFS.syncfs = MunchorSaves.syncfs;
      MunchorIdbfs.told = MunchorSaves.showLine;
      FS.mkdirTree(point);
      FS.mount(IDBFS, {}, point);
      MunchorSaves.mount = FS.lookupPath(point).node.mount;
    } catch (e) {
      err('The browser cannot keep the saved files: ' + e);
      MunchorSaves.storeFailed(e);
      return Promise.resolve(1);  // the game still saves, for this page only
    }
    return MunchorSaves.pull().then(function () { return 1; });  // a store that fails was told
  },

  // The lock's own copies: a failure is told, and the game goes on.
  pull: function () { return MunchorSaves.copyNewer(false).catch(function () {}); },
  push: function () { return MunchorSaves.copyNewer(true).catch(function () {}); },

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

  // The paths of the page's folder at its last copy, each with its time
  // then, to tell a file this page removed (a save's temporary file,
  // renamed; a replay whose row was pushed off) from one another tab added:
  // only the first is removed from the store; and a file another tab
  // removed from the store from one this page wrote: a file gone from the
  // store that this page has not changed since is removed here too, never
  // copied back.
  seen: {},

  // Resolves once the copy is whole in the store; rejects, after telling
  // the player, when the browser refused it or gave no answer in time.
  copyNewer: function (toStore) {
    var mount = MunchorSaves.mount;
    if (!mount) return Promise.resolve();
    return MunchorSaves.sets(mount).then(function (sets) {
      var seenBefore = MunchorSaves.seen;
      var goneElsewhere = Object.keys(sets.local.entries).filter(function (path) {
        return !sets.remote.entries[path] &&
               seenBefore[path] === sets.local.entries[path].timestamp.getTime();
      }).sort().reverse();  // what a folder holds before the folder
      goneElsewhere.forEach(function (path) {
        try {
          if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path); else FS.unlink(path);
        } catch (e) {}  // a folder that still holds a file of this page's stays
        if (!FS.analyzePath(path).exists) delete sets.local.entries[path];
      });
      var from = toStore ? sets.local : sets.remote;
      var to = toStore ? sets.remote : sets.local;
      var paths = Object.keys(from.entries).filter(function (path) {
        var entry = from.entries[path], there = to.entries[path];
        if (entry.unusable) return false;
        return !there || there.timestamp.getTime() < entry.timestamp.getTime();
      }).sort();  // a folder before what it holds
      var removed = !toStore ? [] : Object.keys(to.entries).filter(function (path) {
        return !from.entries[path] && seenBefore[path] !== undefined;
      });
      var settle = function () { return MunchorSaves.localTimes(mount); };
      if (!paths.length && !removed.length) return { seen: settle() };
      var lease = toStore && MunchorSaves.lease;
      var withTable = toStore && MunchorSaves.tablePath && paths.indexOf(MunchorSaves.tablePath) >= 0;
      var rowIds = [], refused = false;
      return MunchorIdbfs.done(sets.remote.db, toStore ? 'readwrite' : 'readonly', function (store) {
        if (withTable) {
          rowIds = MunchorSaves.recordRowsStored(store, mount.mountpoint, function () {
            refused = MunchorSaves.storedElsewhere = true;
            try { store.transaction.abort(); } catch (e) {}  // given up already
          });
        }
        // Written only while the lock is this tab's; otherwise nothing of
        // this copy is kept.
        MunchorSaves.leaseHeld(store, lease);
        paths.forEach(function (path) {
          if (toStore) {
            IDBFS.loadLocalEntry(path, function (error, entry) {
              if (!error) store.put(entry, path);  // one that throws gives the whole copy up
            });
          } else {
            IDBFS.loadRemoteEntry(store, path, function (error, entry) {
              if (!error && MunchorIdbfs.usable(entry))
                IDBFS.storeLocalEntry(path, entry, function () {});
            });
          }
        });
        removed.forEach(function (path) { store.delete(path); });
      }).then(function () {
        MunchorSaves.rowsStored(rowIds);
        return { seen: settle(), wrote: toStore };
      }, function (e) {
        if (!refused) throw e;
        // The table in the store holds this page's rows already: they are
        // forgotten, and the page's folder takes the stored files back.
        MunchorSaves.rowsStored(rowIds);
        return MunchorSaves.restore(sets.remote.db, paths).then(function () {
          var stored = new Error('the rows were stored by another tab');
          stored.rowsStoredElsewhere = true;
          throw stored;
        });
      });
    }).then(function (copy) {
      MunchorSaves.seen = copy.seen;
      if (copy.wrote) MunchorSaves.stored();
    }, function (e) {
      if (e && e.rowsStoredElsewhere) {
        err('Another tab stored this tab\'s unsaved high-score rows first: they are not stored again');
        throw e;
      }
      if (toStore && MunchorSaves.leaseLost) {
        // No failure of the store: the save is read again and merged.
        err('Another tab took the saved files\' lock while this one was held up: ' +
            'its save is read again and merged');
        throw e;
      }
      err('Could not ' + (toStore ? 'store' : 'read') + ' the saved files in the browser: ' +
          MunchorSaves.reason(e));
      MunchorSaves.storeFailed(e);
      throw e;
    });
  },

  // The page's files at these paths as the store holds them.
  restore: function (db, paths) {
    return MunchorIdbfs.done(db, 'readonly', function (store) {
      paths.forEach(function (path) {
        IDBFS.loadRemoteEntry(store, path, function (error, entry) {
          if (!error && MunchorIdbfs.usable(entry)) IDBFS.storeLocalEntry(path, entry, function () {});
        });
      });
    }).catch(function () {});
  },

  // The page's folder as path -> time, as a copy leaves it.
  localTimes: function (mount) {
    var times = {};
    IDBFS.getLocalSet(mount, function (error, local) {
      if (error) return;
      Object.keys(local.entries).forEach(function (path) {
        times[path] = local.entries[path].timestamp.getTime();
      });
    });
    return times;
  },

  // The game's flush of a saved file (fsync) stores the folder the same
  // way, and reports whether it could (web/fsync.js passes it on).
  syncfs: function (mount, populate, callback) {
    MunchorSaves.copyNewer(!populate).then(function () { callback(null); }, callback);
  },
});
