// Run by the browser tests of a failing store (tests/web/test_saves_failing.py)
// before the page's own scripts: makes the game's IndexedDB fail the way a
// test names in window.munchorStoreFault (from the address's storefault=,
// before the game starts; the test may change it at any time):
//   'put'   a put on the game's file store throws (the browser refuses the
//           record);
//   'abort' a transaction writing to it aborts, as on a full disk;
//   'open'  opening the game's folder's database throws;
// anything else: the store works.  Only the game's own folder is touched.
(() => {
  window.munchorStoreFault = new URLSearchParams(location.search).get('storefault');
  const store = 'FILE_DATA';
  const folder = '/munchor-vesper';
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    const fault = window.munchorStoreFault;
    if (this.name === store && fault === 'put')
      throw new DOMException('the test refuses the record', 'DataError');
    const request = put.apply(this, arguments);
    if (this.name === store && fault === 'abort') this.transaction.abort();
    return request;
  };
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (name) {
    if (window.munchorStoreFault === 'open' && name === folder)
      throw new DOMException('the test refuses the database', 'SecurityError');
    return open.apply(this, arguments);
  };
})();
