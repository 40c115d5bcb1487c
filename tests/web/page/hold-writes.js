// Run by the browser test of a tab held up inside a save (tests/web/test_tabs.py)
// before the page's own scripts.  With holdwrite=1 in the page's address the
// first write of the game's stored files waits, its lock held and the table
// read, until the test calls window.munchorLetWriteGo(), as a tab frozen at
// that moment waits; window.munchorWriteHeld says it is waiting.
// window.munchorHoldNextWrite() holds the next write the same way.  lease=N
// shortens the lock's lease to N milliseconds.
(() => {
  const query = new URLSearchParams(location.search);
  let hold = query.get('holdwrite') === '1';
  window.munchorHoldNextWrite = () => { hold = true; };
  const trap = (name, fill) => {
    let value;
    Object.defineProperty(window, name, {
      configurable: true,
      get: () => value,
      set: (given) => { value = given; fill(given); },
    });
  };
  trap('MunchorSaves', (saves) => {
    if (query.get('lease')) saves.LeaseMilliseconds = Number(query.get('lease'));
  });
  trap('MunchorIdbfs', (idbfs) => {
    const done = idbfs.done;
    idbfs.done = function (db, mode) {
      if (!hold || mode !== 'readwrite') return done.apply(this, arguments);
      hold = false;
      window.munchorWriteHeld = true;
      const args = arguments;
      return new Promise((go) => { window.munchorLetWriteGo = go; })
        .then(() => done.apply(this, args));
    };
  });
})();
