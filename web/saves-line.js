// saves-line.js: the one line under the game that tells the player that
// scores cannot be kept in this browser, and why, while the browser's store
// fails; gone once a save is stored again.  The other lines of the saves
// (records set aside) use the same place on the page (web/page.js).
// Loaded as a --pre-js file, after web/saves-lock.js.
Object.assign(MunchorSaves, {
  failureShown: false,

  // An error as one line's reason.
  reason: function (e) {
    return e && e.message ? (e.name && e.name !== 'Error' ? e.name + ': ' : '') + e.message
                          : String(e);
  },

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
});
