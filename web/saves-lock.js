// saves-lock.js: the saved folder's lock in the browser, shared by every
// tab of the game, as the desktop's folder lock is shared by every copy
// (src/platform/FolderLock.browser.cpp takes it).  It is navigator.locks
// where the page has it; navigator.locks exists only in a secure context
// (https or localhost), so on a plain-http host the lock is a record beside
// the folder's files in its IndexedDB database instead: a read-write
// transaction is atomic across tabs, so a tab takes the record when it is
// free or its holder's lease has run out (a tab closed while it held it),
// and deletes it to let go.  Holding the lock, a tab brings in what other
// tabs stored and stores what it wrote (web/saves.js).  Loaded as a --pre-js
// file, the first of the saves' files: it makes MunchorSaves, which the
// others fill.
var MunchorSaves = {
  held: {},                        // lock id -> its release
  nextLock: 1,
  LeaseMilliseconds: 15000,        // longer than any save holds the lock
  LockTryMilliseconds: 25,
  tab: Date.now().toString(36) + Math.random().toString(36).slice(2),
  lease: null,                     // the folder's lock this tab holds: { key, owner }
  leaseLost: false,                // a write found the lease another tab's

  // The folder's lock: its id, or -1 after wait milliseconds.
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

  // The folder's lock record's key: beside the folder's paths, never one.
  leaseKey: function (point) { return point + ' lock'; },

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

  // The lock as a record, for pages without navigator.locks; a reader
  // holds it alone too, as a save's lock is held for milliseconds.  The
  // record lies beside the folder's files, so that a write of the files
  // checks in its own transaction that this tab still holds it (leaseHeld):
  // a tab held up (frozen) past its lease may have lost it to another tab,
  // which has written since.
  lockByRecord: function (folder, wait) {
    var id = MunchorSaves.nextLock++;
    var owner = MunchorSaves.tab + ' ' + id;
    var deadline = Date.now() + wait;
    // A folder's database is named after it, as emscripten's IDBFS names it.
    var point = folder.replace(/\/+$/, '');
    var name = MunchorSaves.leaseKey(point);
    return MunchorIdbfs.database(point).then(function (db) {
      return new Promise(function (granted) {
        function attempt() {
          MunchorSaves.takeRecord(db, IDBFS.DB_STORE_NAME, name, owner).then(function (release) {
            if (release) {
              MunchorSaves.lease = { key: name, owner: owner };
              MunchorSaves.held[id] = function () {
                if (MunchorSaves.lease && MunchorSaves.lease.owner === owner)
                  MunchorSaves.lease = null;
                release();
              };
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

  // Lets a lock go.
  release: function (id) {
    var release = MunchorSaves.held[id];
    delete MunchorSaves.held[id];
    if (release) release();
  },

  // Inside a write of the folder's files (web/saves.js), where the lock is
  // a lease (MunchorSaves.lease as the write began): renews it when it is
  // still this tab's, otherwise gives the whole write up and says so
  // (takeLeaseLost).
  leaseHeld: function (store, lease) {
    if (!lease) return;
    var look = store.get(lease.key);
    look.onsuccess = function () {
      if (look.result && look.result.owner === lease.owner) {
        store.put({ owner: lease.owner, until: Date.now() + MunchorSaves.LeaseMilliseconds },
                  lease.key);
      } else {
        MunchorSaves.leaseLost = true;
        try { store.transaction.abort(); } catch (e) {}  // given up already
      }
    };
  },

  // True once after a write found the folder's lock taken by another tab
  // (src/platform/FolderLock.browser.cpp): the game saves again at once.
  takeLeaseLost: function () {
    var lost = MunchorSaves.leaseLost;
    MunchorSaves.leaseLost = false;
    return lost;
  },
};
