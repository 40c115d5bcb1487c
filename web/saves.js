// saves.js: the game's saved files in the browser.  The folder the game
// saves in is kept in the browser's IndexedDB (emscripten's IDBFS), so that
// the options and the high-score tables outlive a reload or a closed
// browser; navigator.locks stands for the desktop's folder lock, shared by
// every tab of the game.  Where the page has no navigator.locks (it exists
// only in a secure context: https or localhost, not a plain-http host), the
// lock is a record in an IndexedDB database of its own instead: a
// read-write transaction is atomic across tabs, so a tab takes the record
// when it is free or its holder's lease has run out (a tab closed while it
// held it), and deletes it to let go.  The game's platform layer calls these while it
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
// fsync, also stores the folder, the same way, and removes from the store
// the files this page removed; it is done under the lock, after the lock's
// pull.)  A copy the browser refuses, or does not answer within a bound
// (web/idbfs-store.js), is a failed save for the game, which tries it again
// at its next save, and one line on the page tells the player that scores
// cannot be kept in this browser, and why, until a save is stored again.
// Loaded as a --pre-js file.
var MunchorSaves = {
  mount: null,
  held: {},
  nextLock: 1,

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

  lock: function (folder, exclusive, wait) {
    if (!navigator.locks) return MunchorSaves.lockByRecord(folder, wait);
    return MunchorSaves.webLock(folder, exclusive, wait);
  },

  webLock: function (folder, exclusive, wait) {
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

  // The lock as a record, for pages without navigator.locks; a reader
  // holds it alone too, as a save's lock is held for milliseconds.  The
  // folder's lock is a record in the folder's own database, beside its
  // files, so that a write of the files checks in its own transaction that
  // this tab still holds it: a tab held up (frozen) past its lease may have
  // lost it to another tab, which has written since.  Other locks (the
  // rows pages left) are records in a database of their own.
  LockDatabase: 'munchor-vesper-locks',
  LockStore: 'locks',
  LeaseMilliseconds: 15000,        // longer than any save holds the lock
  LockTryMilliseconds: 25,
  tab: Date.now().toString(36) + Math.random().toString(36).slice(2),
  lockDatabase: null,
  lease: null,                     // the folder's lock this tab holds: { key, owner }
  leaseLost: false,                // a write found the lease another tab's

  // The folder's lock record's key: beside the folder's paths, never one.
  leaseKey: function (point) { return point + ' lock'; },

  openLockDatabase: function () {
    if (!MunchorSaves.lockDatabase) {
      MunchorSaves.lockDatabase = new Promise(function (opened, failed) {
        var request = indexedDB.open(MunchorSaves.LockDatabase, 1);
        request.onupgradeneeded = function () {
          request.result.createObjectStore(MunchorSaves.LockStore);
        };
        request.onsuccess = function () { opened(request.result); };
        request.onerror = function () { failed(request.error); };
      });
    }
    return MunchorSaves.lockDatabase;
  },

  // One read-write transaction: the record taken when free or stale.
  // Resolves with the record's deletion when taken, else with null.
  takeRecord: function (db, storeName, name, owner) {
    return new Promise(function (answer, failed) {
      var transaction = db.transaction([storeName], 'readwrite');
      var store = transaction.objectStore(storeName);
      var taken = false;
      var get = store.get(name);
      get.onsuccess = function () {
        var record = get.result;
        if (record && record.until > Date.now()) return;
        store.put({ owner: owner, until: Date.now() + MunchorSaves.LeaseMilliseconds }, name);
        taken = true;
      };
      transaction.oncomplete = function () {
        answer(!taken ? null : function () {
          var letGo = db.transaction([storeName], 'readwrite');
          var held = letGo.objectStore(storeName);
          var look = held.get(name);
          look.onsuccess = function () {
            if (look.result && look.result.owner === owner) held.delete(name);
          };
        });
      };
      transaction.onabort = function () { failed(transaction.error); };
    });
  },

  lockByRecord: function (folder, wait) {
    var id = MunchorSaves.nextLock++;
    var name = 'munchor-vesper ' + folder, owner = MunchorSaves.tab + ' ' + id;
    var deadline = Date.now() + wait;
    // A folder's database is named after it, as emscripten's IDBFS names it.
    var inFolder = folder.charAt(0) === '/';
    var point = folder.replace(/\/+$/, '');
    var storeName = inFolder ? IDBFS.DB_STORE_NAME : MunchorSaves.LockStore;
    if (inFolder) name = MunchorSaves.leaseKey(point);
    return Promise.resolve().then(function () {
      return inFolder ? MunchorIdbfs.database(point) : MunchorSaves.openLockDatabase();
    }).then(function (db) {
      return new Promise(function (granted) {
        function attempt() {
          MunchorSaves.takeRecord(db, storeName, name, owner).then(function (release) {
            if (release) {
              if (inFolder) {
                MunchorSaves.lease = { key: name, owner: owner };
                MunchorSaves.held[id] = function () {
                  if (MunchorSaves.lease && MunchorSaves.lease.owner === owner)
                    MunchorSaves.lease = null;
                  release();
                };
              } else {
                MunchorSaves.held[id] = release;
              }
              granted(id);
            } else if (Date.now() >= deadline) {
              granted(-1);
            } else {
              setTimeout(attempt, MunchorSaves.LockTryMilliseconds);
            }
          }, function () { granted(-1); });
        }
        attempt();
      });
    }).catch(function (e) {
      err('The browser cannot lock the saved files: ' + e);
      return -1;
    });
  },

  release: function (id) {
    var release = MunchorSaves.held[id];
    delete MunchorSaves.held[id];
    if (release) release();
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
            try { store.transaction.abort(); } catch (e) {}  // the lease's check gave it up first
          });
        }
        if (lease) {
          // Written only while the lease is this tab's, renewed with the
          // files; otherwise nothing of this copy is kept.
          var look = store.get(lease.key);
          look.onsuccess = function () {
            if (look.result && look.result.owner === lease.owner) {
              store.put({ owner: lease.owner, until: Date.now() + MunchorSaves.LeaseMilliseconds },
                        lease.key);
            } else {
              MunchorSaves.leaseLost = true;
              store.transaction.abort();
            }
          };
        }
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

  // True once after a write found the folder's lock taken by another tab
  // (src/platform/FolderLock.browser.cpp): the game saves again at once.
  takeLeaseLost: function () {
    var lost = MunchorSaves.leaseLost;
    MunchorSaves.leaseLost = false;
    return lost;
  },

  reason: function (e) {
    return e && e.message ? (e.name && e.name !== 'Error' ? e.name + ': ' : '') + e.message
                          : String(e);
  },

  // The one line on the page while the store fails, gone once a save is
  // stored again.
  failureShown: false,
  storeFailed: function (e) {
    var why = e && e.name === 'QuotaExceededError' ? 'its storage for this site is full'
                                                   : 'its storage failed (' + MunchorSaves.reason(e) + ')';
    MunchorSaves.failureShown = true;
    MunchorSaves.showLine('Scores cannot be kept in this browser: ' + why + '.');
  },
  stored: function () {
    if (!MunchorSaves.failureShown) return;
    MunchorSaves.failureShown = false;
    MunchorSaves.showLine(null);
  },
  showLine: function (line) {
    if (window.munchorPage && window.munchorPage.showSavesLine)
      window.munchorPage.showSavesLine(line);
  },

  // This run's high-score rows not yet saved (src/platform/RowsLeft), kept
  // in localStorage as the page is left (pagehide; freeze, where a hidden
  // page may be discarded without one), as IndexedDB's writes are not done
  // at once; the next start takes every page's records in.  Each record has
  // an id, and lists the ids of the records whose rows it holds too (rows
  // this page took in and has not stored).  A record stays in localStorage
  // until its rows are stored: the store's write of the table also records
  // the ids of the rows it holds, in the same transaction, and refuses
  // (aborts) when one of them is recorded already, so that a record's rows
  // enter the table once, by whichever page writes first: another page that
  // took the record in, or the page itself, woken after a freeze.  The page
  // whose write was refused forgets its rows, as they are in the table.  A
  // record the game cannot read is set aside under a key of its own and
  // said once on the page's line.
  LeftKey: 'munchor-vesper rows left ',
  AsideKey: 'munchor-vesper rows set aside ',
  StoredIdsMilliseconds: 30 * 24 * 3600 * 1000,  // far longer than a page stays frozen
  rowsIfLeft: '',
  leftId: null,        // this page's record's id, while its rows are not stored
  nextLeftId: 1,
  carried: {},         // ids of the records whose rows this page holds unsaved
  tablePath: '',       // the table's file: the write that stores it records the ids
  storedElsewhere: false,  // a write found rows this page held already stored
  takenIn: [],         // records taken at the start: { key, id, ids, rows, replays, text }
  replaysIfLeft: [],   // the rows' replays, each in base64
  keepIfLeft: function (text) {
    MunchorSaves.rowsIfLeft = text;
    MunchorSaves.replaysIfLeft = [];
  },
  keepReplayIfLeft: function (bytes) {
    var chars = '';
    for (var at = 0; at < bytes.length; at += 8192)
      chars += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    MunchorSaves.replaysIfLeft.push(btoa(chars));
  },

  // The record's key in the folder's store: beside the folder's paths, never one.
  storedIdsKey: function (point) { return point + ' rows stored'; },

  // Gives this page's unsaved rows an id, the one its record has.
  ownRowsId: function () {
    if (!MunchorSaves.rowsIfLeft) return;
    if (!MunchorSaves.leftId) MunchorSaves.leftId = MunchorSaves.tab + '.' + MunchorSaves.nextLeftId++;
    MunchorSaves.carried[MunchorSaves.leftId] = true;
  },
  leave: function () {
    MunchorSaves.ownRowsId();
    if (!MunchorSaves.leftId) return;
    var key = MunchorSaves.LeftKey + MunchorSaves.leftId;
    var record = { ids: Object.keys(MunchorSaves.carried), rows: MunchorSaves.rowsIfLeft,
                   replays: MunchorSaves.replaysIfLeft };
    try {
      localStorage.setItem(key, JSON.stringify(record));
      return;
    } catch (e) {
      if (!record.replays.length) return;  // a browser that keeps no localStorage for the page
      err('The replays of the high-score rows kept as the page was left are not kept: ' +
          MunchorSaves.reason(e));
    }
    record.replays = [];
    try { localStorage.setItem(key, JSON.stringify(record)); } catch (e) {}
  },
  // Shown again, the page keeps its rows to itself; another page that took
  // them in meanwhile stores them only when this one has not.
  back: function () {
    if (MunchorSaves.leftId) MunchorSaves.dropRecords([MunchorSaves.leftId]);
  },
  dropRecords: function (ids) {
    try {
      ids.forEach(function (id) { localStorage.removeItem(MunchorSaves.LeftKey + id); });
    } catch (e) {}
  },

  // The ids recorded with the table, from a record of the store: { id: time }.
  idsOf: function (record) {
    return record && typeof record === 'object' && !Array.isArray(record) ? record : {};
  },

  // Inside the write of the table (copyNewer): false when rows this page
  // holds are stored already; otherwise records their ids with it.
  recordRowsStored: function (store, point, refused) {
    MunchorSaves.ownRowsId();
    var ids = Object.keys(MunchorSaves.carried);
    if (!ids.length) return [];
    var key = MunchorSaves.storedIdsKey(point);
    var get = store.get(key);
    get.onsuccess = function () {
      var stored = MunchorSaves.idsOf(get.result), now = Date.now(), kept = {};
      if (ids.some(function (id) { return stored[id] !== undefined; })) return refused();
      Object.keys(stored).forEach(function (id) {
        if (now - stored[id] < MunchorSaves.StoredIdsMilliseconds) kept[id] = stored[id];
      });
      ids.forEach(function (id) { kept[id] = now; });
      store.put(kept, key);
    };
    return ids;
  },
  // After the write: its ids are in the table (or, refused, were already),
  // and their records in localStorage are done with.
  rowsStored: function (ids) {
    if (!ids.length) return;
    MunchorSaves.rowsIfLeft = '';  // the write held every row of this page's
    ids.forEach(function (id) { delete MunchorSaves.carried[id]; });
    if (ids.indexOf(MunchorSaves.leftId) >= 0) MunchorSaves.leftId = null;
    MunchorSaves.dropRecords(ids);
  },
  // True once after a write found rows this page held already in the table:
  // the game forgets its unsaved rows.
  takeStoredElsewhere: function () {
    var stored = MunchorSaves.storedElsewhere;
    MunchorSaves.storedElsewhere = false;
    return stored;
  },

  // The ids recorded with the stored table; none when the store cannot say.
  storedIds: function () {
    var mount = MunchorSaves.mount;
    if (!mount) return Promise.resolve({});
    return MunchorIdbfs.database(mount.mountpoint).then(function (db) {
      return MunchorIdbfs.done(db, 'readonly', function (store, result) {
        var get = store.get(MunchorSaves.storedIdsKey(mount.mountpoint));
        get.onsuccess = function () { result.ids = MunchorSaves.idsOf(get.result); };
      });
    }).then(function (result) { return result.ids || {}; }, function () { return {}; });
  },

  // The records pages left: { key, id, ids, rows, replays, text }.  A record of an
  // earlier version of the game is its rows' text alone.
  leftRecords: function () {
    var records = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.indexOf(MunchorSaves.LeftKey) !== 0) continue;
        var text = localStorage.getItem(key), id = key.slice(MunchorSaves.LeftKey.length);
        var record = { key: key, id: id, ids: [id], rows: text, text: text }, made = null;
        try { made = JSON.parse(text); } catch (e) {}
        record.replays = [];
        if (made && typeof made === 'object' && typeof made.rows === 'string') {
          record.rows = made.rows;
          if (Array.isArray(made.replays)) record.replays = made.replays;
          if (Array.isArray(made.ids))
            record.ids = record.ids.concat(made.ids.filter(function (other) {
              return typeof other === 'string' && other !== id;
            }));
        }
        records.push(record);
      }
    } catch (e) {}  // a browser that keeps no localStorage for the page
    return records;
  },

  // Takes in the records whose rows are not stored yet; one another record
  // holds as well (a page took it in, then was left itself) comes with it.
  takeLeft: function (tablePath) {
    MunchorSaves.tablePath = tablePath.replace(/\/+/g, '/');
    if (!tablePath) return Promise.resolve();
    return MunchorSaves.storedIds().then(function (stored) {
      var records = MunchorSaves.leftRecords(), held = {};
      records.forEach(function (record) {
        record.ids.slice(1).forEach(function (id) { held[id] = true; });
      });
      records.forEach(function (record) {
        if (record.ids.some(function (id) { return stored[id] !== undefined; }))
          MunchorSaves.dropRecords([record.id]);  // its rows are in the table
        else if (!held[record.id])
          MunchorSaves.takenIn.push(record);
      });
    });
  },
  // The next record taken in, as bytes the game reads (the game's files are
  // Latin-1): a character beyond one byte, or a zero, becomes 127, which
  // no name holds.
  nextTakenIn: function () {
    var record = MunchorSaves.takenIn[0];
    if (!record) return null;
    return record.rows.replace(/[^\u0001-\u00ff]/g, '\u007f');
  },
  // The replay at index of the record given last, as bytes (none when it
  // is not base64), or null past its last.
  takenInReplay: function (index) {
    var record = MunchorSaves.takenIn[0];
    if (!record || index >= record.replays.length) return null;
    var chars = '';
    try { chars = atob(String(record.replays[index])); } catch (e) {}
    return Uint8Array.from(chars, function (c) { return c.charCodeAt(0); });
  },
  // The record last given is taken (why null): its rows are this page's
  // until stored; or set aside with the reason the game could not read it.
  doneTakenIn: function (why) {
    var record = MunchorSaves.takenIn.shift();
    if (!record) return;
    if (why === null) {
      record.ids.forEach(function (id) { MunchorSaves.carried[id] = true; });
      return;
    }
    var aside = MunchorSaves.AsideKey + record.id;
    var kept = true;
    try {
      localStorage.setItem(aside, record.text);
      localStorage.removeItem(record.key);
    } catch (e) { kept = false; }
    var line = 'Rows a page of the game left could not be read (' + why + '): ' +
               (kept ? 'they were set aside in localStorage as "' + aside + '".'
                     : 'the browser would not keep them aside.');
    err(line);
    MunchorSaves.showLine(line);
  },

  // The game's flush of a saved file (fsync) stores the folder the same
  // way, and reports whether it could (web/fsync.js passes it on).
  syncfs: function (mount, populate, callback) {
    MunchorSaves.copyNewer(!populate).then(function () { callback(null); }, callback);
  },
};

window.addEventListener('pagehide', MunchorSaves.leave);
document.addEventListener('freeze', MunchorSaves.leave);
window.addEventListener('pageshow', MunchorSaves.back);
document.addEventListener('resume', MunchorSaves.back);
