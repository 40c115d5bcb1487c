// unsaved-rows.js: this run's high-score rows not yet saved
// (src/platform/UnsavedRows), kept in localStorage as the page is left
// (pagehide; freeze, where a hidden page may be discarded without one), as
// IndexedDB's writes are not done at once, with their replays where
// localStorage has room for them; the next start takes every page's records
// in.  Each record has an id, and lists the ids of the records whose rows it
// holds too (rows this page took in and has not stored).  A record stays in
// localStorage until its rows are stored: the write of the table
// (web/saves.js) also records the ids of the rows it holds, in the same
// transaction, and is refused when one of them is recorded already, so that
// a record's rows enter the table once, by whichever page writes first:
// another page that took the record in, or the page itself, woken after a
// freeze.  The page whose write was refused forgets its rows, as they are
// in the table.  A record the game cannot read is set aside under a key of
// its own and said once on the page's line.  Loaded as a --pre-js file,
// after web/saves-lock.js.
Object.assign(MunchorSaves, {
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
    if (!MunchorSaves.rowsIfLeft) return;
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
});

window.addEventListener('pagehide', MunchorSaves.leave);
document.addEventListener('freeze', MunchorSaves.leave);
window.addEventListener('pageshow', MunchorSaves.back);
document.addEventListener('resume', MunchorSaves.back);
