// idbfs-store.js: what emscripten's IDBFS lacks when the browser's store
// fails.  Its sync waits only for a transaction's complete or error event,
// so a transaction the browser aborts (a full disk) never reports and the
// game waits for ever; a stored timestamp that is not a Date throws inside
// its comparison and never reports either; a `put` that throws is passed
// over; and it opens the database at its own version only, so a newer
// version, or a database without its object store, leaves the game storing
// nothing.  Here every step answers within a bound, an abort or a throwing
// put as a failure; a record the game cannot have written is set aside,
// and a database of another version or shape is copied aside whole and made
// again with the records the game can use.  web/saves.js installs it when it
// mounts the folder (IDBFS exists only once the program runs) and does the
// copying both ways; loaded as a --pre-js file before it.
var MunchorIdbfs = {
  AnswerMilliseconds: 3000,  // far longer than a save of a few small files takes
  told: null,                // called with a line for the player when records are set aside
  opening: {},               // name -> the promise of its database

  install: function () {
    IDBFS.getDB = function (name, callback) {
      MunchorIdbfs.database(name).then(function (db) { callback(null, db); }, callback);
    };
    IDBFS.getRemoteSet = function (mount, callback) {
      MunchorIdbfs.storedSet(mount.mountpoint).then(function (set) { callback(null, set); },
                                                    callback);
    };
  },

  // The promise, or its failure after the bound; late() is called when the
  // bound passes first.
  bounded: function (promise, what, late) {
    return new Promise(function (answer, fail) {
      var timer = setTimeout(function () {
        fail(new Error(what + ' gave no answer within ' +
                       MunchorIdbfs.AnswerMilliseconds / 1000 + ' s'));
        if (late) late();
      }, MunchorIdbfs.AnswerMilliseconds);
      promise.then(function (value) { clearTimeout(timer); answer(value); },
                   function (e) { clearTimeout(timer); fail(e); });
    });
  },

  // Opens a database, at version when given (else at the one it has);
  // upgrade(request) makes its stores when it is new or older.
  openDatabase: function (name, version, upgrade) {
    return new Promise(function (opened, failed) {
      var request = version ? indexedDB.open(name, version) : indexedDB.open(name);
      if (upgrade) request.onupgradeneeded = function () { upgrade(request); };
      request.onsuccess = function () { opened(request.result); };
      request.onerror = function (event) { event.preventDefault(); failed(request.error); };
    });
  },

  // A record as emscripten's IDBFS writes it: a real date, a mode, and a
  // file's bytes.
  usable: function (record) {
    if (!record || !(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime()) ||
        typeof record.mode !== 'number')
      return false;
    if (FS.isDir(record.mode)) return true;
    return FS.isFile(record.mode) && ArrayBuffer.isView(record.contents);
  },

  // The folder's database, opened once a page: a database the game cannot
  // use is set aside and made again, a record it cannot use moved aside.
  database: function (name) {
    if (!MunchorIdbfs.opening[name]) {
      MunchorIdbfs.opening[name] = MunchorIdbfs.openUsable(name).catch(function (e) {
        delete MunchorIdbfs.opening[name];  // tried again at the next save
        throw e;
      });
    }
    return MunchorIdbfs.opening[name];
  },

  openUsable: function (name) {
    var made = MunchorIdbfs.open(name, IDBFS.DB_VERSION).then(function (db) {
      if (MunchorIdbfs.hasFileStore(db)) return MunchorIdbfs.setAsideBadRecords(name, db);
      db.close();
      return MunchorIdbfs.setAsideDatabase(name, 'they lacked their store');
    }, function (e) {
      if (e && e.name === 'VersionError')
        return MunchorIdbfs.setAsideDatabase(name, 'a newer version of the game kept them');
      throw e;
    });
    return MunchorIdbfs.bounded(made, 'the browser\'s store').then(function (db) {
      // Another tab setting the database aside must not wait for this one.
      db.onversionchange = function () {
        db.close();
        delete IDBFS.dbs[name];
        delete MunchorIdbfs.opening[name];
      };
      IDBFS.dbs[name] = db;
      return db;
    });
  },

  // The folder's database, with its file store made as IDBFS makes it.
  open: function (name, version) {
    return MunchorIdbfs.openDatabase(name, version, function (request) {
      var db = request.result;
      var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? request.transaction.objectStore(IDBFS.DB_STORE_NAME)
        : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains('timestamp'))
        store.createIndex('timestamp', 'timestamp', { unique: false });
    });
  },

  hasFileStore: function (db) {
    if (!db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) return false;
    var store = db.transaction([IDBFS.DB_STORE_NAME]).objectStore(IDBFS.DB_STORE_NAME);
    return store.indexNames.contains('timestamp');
  },

  // Every file's record of a store: { path: record }.  The database is
  // named after its folder; a key outside the folder is no file of it (the
  // folder's lock, web/saves-lock.js; the rows stored, web/unsaved-rows.js).
  records: function (db) {
    if (!db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) return Promise.resolve({});
    return MunchorIdbfs.done(db, 'readonly', function (store, found) {
      store.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) return;
        var key = cursor.primaryKey;
        if (key === db.name || (typeof key === 'string' && key.indexOf(db.name + '/') === 0))
          found[key] = cursor.value;
        cursor.continue();
      };
    });
  },

  // Runs work(store, result) in one transaction on the file store; the
  // result once the transaction is whole, its error when it aborts or a
  // request in it throws, and a failure when the browser has not answered
  // within the bound (the transaction is then given up).  While a
  // transaction given up has not answered, the next ones fail at once, so
  // that a store that hangs costs a save one bound, not one per step.
  unanswered: 0,
  done: function (db, mode, work) {
    if (MunchorIdbfs.unanswered)
      return Promise.reject(new Error('the browser\'s store has not answered an earlier save'));
    var transaction, late = false;
    var whole = new Promise(function (answer, fail) {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], mode);
      var result = {};
      transaction.oncomplete = function () { answer(result); };
      transaction.onabort = function () {
        fail(transaction.error || new Error('the browser gave the transaction up'));
      };
      try {
        work(transaction.objectStore(IDBFS.DB_STORE_NAME), result);
      } catch (e) {
        fail(e);
        try { transaction.abort(); } catch (ignored) {}
      }
    });
    var ended = function () { if (late) MunchorIdbfs.unanswered--; };
    whole.then(ended, ended);
    return MunchorIdbfs.bounded(whole, 'the browser\'s store', function () {
      late = true;
      MunchorIdbfs.unanswered++;
      try { transaction.abort(); } catch (ignored) {}
    });
  },

  // Records kept in a database of their own, named after the folder's and
  // the time, so that nothing the player had is thrown away: stores, each
  // as { store name: [[key, record], ...] }.  Its name, or '' with nothing
  // to keep.
  keepAside: function (name, stores) {
    var names = Object.keys(stores).filter(function (store) { return stores[store].length; });
    if (!names.length) return Promise.resolve('');
    var aside = name + ' set aside ' + new Date().toISOString();
    return MunchorIdbfs.openDatabase(aside, 1, function (request) {
      names.forEach(function (store) { request.result.createObjectStore(store); });
    }).then(function (db) {
      return new Promise(function (kept, failed) {
        var transaction = db.transaction(names, 'readwrite');
        names.forEach(function (store) {
          var into = transaction.objectStore(store);
          stores[store].forEach(function (pair) { into.put(pair[1], pair[0]); });
        });
        transaction.oncomplete = function () { db.close(); kept(aside); };
        transaction.onabort = function () { db.close(); failed(transaction.error); };
      });
    });
  },

  // Every record of every store of a database, as keepAside takes them.
  allRecords: function (db) {
    var names = Array.prototype.slice.call(db.objectStoreNames);
    if (!names.length) return Promise.resolve({});
    return new Promise(function (answer, failed) {
      var transaction = db.transaction(names, 'readonly'), stores = {};
      names.forEach(function (store) {
        var found = stores[store] = [];
        transaction.objectStore(store).openCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor) return;
          found.push([cursor.primaryKey, cursor.value]);
          cursor.continue();
        };
      });
      transaction.oncomplete = function () { answer(stores); };
      transaction.onabort = function () { failed(transaction.error); };
    });
  },

  tell: function (line) {
    err(line);
    if (MunchorIdbfs.told) MunchorIdbfs.told(line);
  },

  setAsideDatabase: function (name, why) {
    var stores = {};
    return MunchorIdbfs.open(name, 0).then(function (db) {
      return MunchorIdbfs.allRecords(db).then(function (found) {
        stores = found;
        db.close();
      }, function (e) { db.close(); throw e; });
    }).then(function () {
      return MunchorIdbfs.keepAside(name, stores);
    }).then(function (aside) {
      return new Promise(function (deleted, failed) {
        var request = indexedDB.deleteDatabase(name);
        request.onsuccess = function () { deleted(aside); };
        request.onerror = function () { failed(request.error); };
      });
    }).then(function (aside) {
      return MunchorIdbfs.open(name, IDBFS.DB_VERSION).then(function (db) {
        var usable = (stores[IDBFS.DB_STORE_NAME] || []).filter(function (pair) {
          return typeof pair[0] === 'string' && MunchorIdbfs.usable(pair[1]);
        });
        return MunchorIdbfs.done(db, 'readwrite', function (store) {
          usable.forEach(function (pair) { store.put(pair[1], pair[0]); });
        }).then(function () {
          MunchorIdbfs.tell('The saved files this browser held could not be used (' + why +
                            '): they were set aside' + (aside ? ' in "' + aside + '"' : '') +
                            ' and new ones begun.');
          return db;
        });
      });
    });
  },

  setAsideBadRecords: function (name, db) {
    return MunchorIdbfs.records(db).then(function (records) {
      var bad = {};
      Object.keys(records).forEach(function (path) {
        if (!MunchorIdbfs.usable(records[path])) bad[path] = records[path];
      });
      var paths = Object.keys(bad);
      if (!paths.length) return db;
      var stores = {};
      stores[IDBFS.DB_STORE_NAME] = paths.map(function (path) { return [path, bad[path]]; });
      return MunchorIdbfs.keepAside(name, stores).then(function (aside) {
        return MunchorIdbfs.done(db, 'readwrite', function (store) {
          paths.forEach(function (path) { store.delete(path); });
        }).then(function () {
          MunchorIdbfs.tell('Saved files this browser held could not be read (' +
                            paths.join(', ') + '): they were set aside in "' + aside + '".');
          return db;
        });
      });
    });
  },

  // The stored files as path -> { timestamp }, in the form of IDBFS's own
  // set; a record the game cannot use counts as older than any file.
  storedSet: function (name) {
    return MunchorIdbfs.database(name).then(function (db) {
      return MunchorIdbfs.bounded(MunchorIdbfs.records(db), 'the browser\'s store')
        .then(function (records) {
          var entries = {};
          Object.keys(records).forEach(function (path) {
            var record = records[path];
            entries[path] = MunchorIdbfs.usable(record) ? { timestamp: record.timestamp }
                                                        : { timestamp: new Date(0), unusable: true };
          });
          return { type: 'remote', db: db, entries: entries };
        });
    });
  },
};
