// The replays this browser keeps with its high-score rows, and the last
// game played, listed in the page around the canvas while the game shows
// its high-score table: a "Replays" button opens the list, each entry with
// its mode, speed, score and level (read from the replay's own header, as
// the file's name holds only hashes) and a Watch button that plays it from
// the start (window.munchorPage.watchReplay).  The game's screens stay as
// they are; this is the page's own.
(function() {
  'use strict';
  var Folder = '/munchor-vesper/replays';
  var LastGame = '/munchor-vesper/last.replay';
  var TableScreen = 'HighScoresScreen';
  var ModeTitles = ['Standard', 'Chasing'];
  var SpeedTitles = ['Slow', 'Normal', 'Fast'];
  // docs/replay-format.md: the generator's table and its two places.
  var GeneratorBytes = 31 * 4 + 2;
  var LargestGameVersion = 15;

  var open = null;
  var view = null;

  // The few header fields the list shows, or null for a file that is not
  // a replay this page can read.
  function readHeader(bytes) {
    var at = 0;
    function has(count) { return at + count <= bytes.length; }
    function u8() { return bytes[at++]; }
    function u32() {
      var value = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
      at += 4;
      return value >>> 0;
    }
    if (!has(7) || String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== 'MVRP') return null;
    at = 6;
    var versionLength = u8();
    if (versionLength < 1 || versionLength > LargestGameVersion) return null;
    at += versionLength + GeneratorBytes;
    if (!has(3 + 8 + 4 + 4 + 1)) return null;
    var mode = u8(), speed = u8();
    var debug = u8();
    at += 8;  // the maze's hash
    var frames = u32();
    var score = u32();
    var level = u8();
    if (mode >= ModeTitles.length || speed >= SpeedTitles.length) return null;
    return { mode: ModeTitles[mode], speed: SpeedTitles[speed], debug: debug !== 0,
             frames: frames, score: score, level: level };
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
      var header = bytes && readHeader(bytes);
      if (header) kept.push({ title: 'Table row', header: header, bytes: bytes });
    });
    kept.sort(function(a, b) { return b.header.score - a.header.score; });
    var last = readFile(LastGame);
    var lastHeader = last && readHeader(last);
    if (lastHeader) kept.push({ title: 'Last game', header: lastHeader, bytes: last });
    return kept;
  }

  function cell(row, text) {
    var td = document.createElement('td');
    td.textContent = text;
    row.appendChild(td);
    return td;
  }

  function showList() {
    var body = view.querySelector('tbody');
    body.textContent = '';
    var kept = keptReplays();
    kept.forEach(function(replay) {
      var row = document.createElement('tr');
      var header = replay.header;
      cell(row, replay.title);
      cell(row, header.mode + (header.debug ? ' (debug)' : ''));
      cell(row, header.speed);
      cell(row, header.score);
      cell(row, header.level);
      var watch = document.createElement('button');
      watch.type = 'button';
      watch.textContent = 'Watch';
      watch.addEventListener('click', function() {
        var bytes = replay.bytes;
        window.munchorPage.watchReplay(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      });
      cell(row, '').appendChild(watch);
      body.appendChild(row);
    });
    view.querySelector('.kept-status').textContent = kept.length ? '' : 'No replays kept yet.';
  }

  function close() {
    view.hidden = true;
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.focus();
  }

  function build() {
    open = document.createElement('button');
    open.id = 'kept-open';
    open.type = 'button';
    open.textContent = 'Replays';
    open.hidden = true;
    document.body.appendChild(open);

    view = document.createElement('section');
    view.id = 'kept-view';
    view.hidden = true;
    view.setAttribute('aria-label', 'Kept replays');
    view.innerHTML =
      '<div class="kept-box"><header><h2>Kept replays</h2>' +
      '<button type="button" class="kept-close" aria-label="Close">×</button></header>' +
      '<div class="kept-rows"><table><thead><tr><th>Game</th><th>Mode</th><th>Speed</th>' +
      '<th>Score</th><th>Level</th><th></th></tr></thead><tbody></tbody></table>' +
      '<p class="kept-status"></p></div></div>';
    document.body.appendChild(view);

    open.addEventListener('click', function() {
      showList();
      view.hidden = false;
    });
    view.querySelector('.kept-close').addEventListener('click', close);
    // Keys typed in the list are the list's, not the game's.
    ['keydown', 'keyup', 'keypress'].forEach(function(type) {
      view.addEventListener(type, function(event) {
        if (type === 'keydown' && event.key === 'Escape') close();
        event.stopPropagation();
      });
    });
  }

  // The button shows only while the game shows its high-score table.
  function onReport() {
    if (!open) return;
    var atTable = typeof Module !== 'undefined' && Module.munchorScreen === TableScreen;
    if (open.hidden === atTable) open.hidden = !atTable;
    if (!atTable && !view.hidden) view.hidden = true;
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', build);
  else build();
  window.addEventListener('munchor-report', onReport);
  window.munchorKeptReplays = { readHeader: readHeader };
})();
