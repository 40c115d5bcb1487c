// A list of replays over the game, in the page around the canvas: the
// button that opens it, the view with its title, a table of rows each
// ending in a Watch control, a status line under the table, and a close
// button.  The kept replays (web/kept-replays.js) and the world table
// (web/world.js) are both made here; what fills the rows is theirs.  While
// a list shows, the keys and taps are the page's, not the game's, and Esc
// closes it; closing gives the keys back to the canvas.
window.munchorReplayList = (function() {
  'use strict';

  // The parts are named after the list: <name>-open, <name>-view, and in
  // the view .<name>-box, .<name>-close, .<name>-rows, .<name>-status.
  //   name     the list's name ('kept', 'world')
  //   opener   the open button's text
  //   title    the view's heading, also its name to a screen reader
  //   tabs     markup of extra header buttons, before the close button
  //   columns  the table's headings, the Watch column's left out
  //   onOpen   called when the button opens the view, just before it shows
  // Returns { open, view, body, status, close }.
  function make(options) {
    var name = options.name;
    var open = document.createElement('button');
    open.id = name + '-open';
    open.type = 'button';
    open.textContent = options.opener;
    document.body.appendChild(open);

    var view = document.createElement('section');
    view.id = name + '-view';
    view.hidden = true;
    view.setAttribute('aria-label', options.title);
    view.innerHTML =
      '<div class="' + name + '-box"><header><h2>' + options.title + '</h2>' + (options.tabs || '') +
      '<button type="button" class="' + name + '-close" aria-label="Close">×</button></header>' +
      '<div class="' + name + '-rows"><table><thead><tr>' +
      options.columns.map(function(column) { return '<th>' + column + '</th>'; }).join('') +
      '<th></th></tr></thead><tbody></tbody></table>' +
      '<p class="' + name + '-status"></p></div></div>';
    document.body.appendChild(view);

    function close() {
      view.hidden = true;
      var canvas = document.getElementById('canvas');
      if (canvas) canvas.focus();
    }
    open.addEventListener('click', function(event) {
      event.currentTarget.blur();
      if (options.onOpen) options.onOpen();
      view.hidden = false;
    });
    view.querySelector('.' + name + '-close').addEventListener('click', close);
    // Its keys go to no listener of the game's, wherever the focus is.
    ['keydown', 'keyup', 'keypress'].forEach(function(type) {
      window.addEventListener(type, function(event) {
        if (view.hidden) return;
        event.stopImmediatePropagation();
        if (type === 'keydown' && event.key === 'Escape') close();
      }, true);
    });
    // Its taps and clicks are not the game's either.
    ['mousedown', 'touchstart', 'click'].forEach(function(type) {
      [open, view].forEach(function(element) {
        element.addEventListener(type, function(event) { event.stopPropagation(); });
      });
    });
    return { open: open, view: view, body: view.querySelector('tbody'),
             status: view.querySelector('.' + name + '-status'), close: close };
  }

  // One row at the end of the table: a cell for each text, then the Watch
  // control (a button or a link, the caller's).
  function addRow(body, texts, watch) {
    var row = document.createElement('tr');
    texts.forEach(function(text) {
      var cell = document.createElement('td');
      cell.textContent = text;
      row.appendChild(cell);
    });
    var last = document.createElement('td');
    last.appendChild(watch);
    row.appendChild(last);
    body.appendChild(row);
  }

  return { make: make, addRow: addRow };
})();
