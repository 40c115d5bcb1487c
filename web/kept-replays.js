// The replays this browser keeps with its high-score rows, and the last
// game played, listed in the page around the canvas while the game shows
// its high-score table: a "Replays" button opens the list, each entry with
// its mode, speed, score and level (read from the replay by the game's own
// reader, as the file's name holds only hashes; a file it cannot read is
// left out) and a Watch button that plays it from the start
// (window.munchorPage.watchReplay).  The rows' table is web/replay-list.js.
// The game's screens stay as they are; this is the page's own.
(function() {
  'use strict';
  var Folder = '/munchor-vesper/replays';
  var LastGame = '/munchor-vesper/last.replay';
  var TableScreen = 'HighScoresScreen';
  var ModeTitles = ['Standard', 'Chasing'];
  var SpeedTitles = ['Slow', 'Normal', 'Fast'];

  var list = null;

  // The few fields the list shows, read by the game's own reader
  // (src/platform/ReplaySummary.browser.cpp), or null for bytes that are
  // not a replay it reads.
  function readSummary(bytes) {
    var at = Module._malloc(Math.max(bytes.length, 1));
    if (!at) return null;
    try {
      Module.HEAPU8.set(bytes, at);
      var line = Module._ReadReplaySummary(at, bytes.length);
      if (!line) return null;
      var summary = JSON.parse(Module.UTF8ToString(line));
      // A mode or speed the page has no title for is none it can show.
      if (!(summary.mode in ModeTitles) || !(summary.speed in SpeedTitles)) return null;
      return { mode: ModeTitles[summary.mode], speed: SpeedTitles[summary.speed], debug: summary.debug,
               frames: summary.frames, score: summary.score, level: summary.level };
    } finally {
      Module._free(at);
    }
  }

  function readFile(path) {
    try { return Module.FS.readFile(path); } catch (e) { return null; }
  }

  // Every kept replay: the rows' by score, highest first, then the last game.
  function keptReplays() {
    var kept = [];
    var names = [];
    try { names = Module.FS.readdir(Folder); } catch (e) {}
    names.forEach(function(name) {
      if (!/\.replay$/.test(name)) return;
      var bytes = readFile(Folder + '/' + name);
      var summary = bytes && readSummary(bytes);
      if (summary) kept.push({ title: 'Table row', summary: summary, bytes: bytes });
    });
    kept.sort(function(a, b) { return b.summary.score - a.summary.score; });
    var last = readFile(LastGame);
    var lastSummary = last && readSummary(last);
    if (lastSummary) kept.push({ title: 'Last game', summary: lastSummary, bytes: last });
    return kept;
  }

  function showList() {
    list.body.textContent = '';
    var kept = keptReplays();
    kept.forEach(function(replay) {
      var summary = replay.summary;
      var watch = document.createElement('button');
      watch.type = 'button';
      watch.textContent = 'Watch';
      watch.addEventListener('click', function() {
        var bytes = replay.bytes;
        window.munchorPage.watchReplay(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      });
      window.munchorReplayList.addRow(list.body, [replay.title, summary.mode + (summary.debug ? ' (debug)' : ''),
                                                  summary.speed, summary.score, summary.level], watch);
    });
    list.status.textContent = kept.length ? '' : 'No replays kept yet.';
  }

  function build() {
    list = window.munchorReplayList.make({
      name: 'kept', opener: 'Replays', title: 'Kept replays',
      columns: ['Game', 'Mode', 'Speed', 'Score', 'Level'], onOpen: showList,
    });
    list.open.hidden = true;
  }

  // The button shows only while the game shows its high-score table.
  function onReport() {
    if (!list) return;
    var atTable = typeof Module !== 'undefined' && Module.munchorScreen === TableScreen;
    if (list.open.hidden === atTable) list.open.hidden = !atTable;
    if (!atTable && !list.view.hidden) list.view.hidden = true;
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', build);
  else build();
  window.addEventListener('munchor-report', onReport);
})();
