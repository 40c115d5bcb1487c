// The world table in the page, for a site built with one (world.json beside
// index.html: {"server": "<the table's address>"}; a site without that file
// makes no request to any table and shows nothing of it).  The game asks
// for a ticket when its game-start page shows and the ticket's seed goes
// into the game before it starts (Module._WorldTicketArrived); the game
// hands its replay over after its own pages (src/platform/WorldClient.browser.cpp)
// and the table's answer shows in one line under the frame ("World table:
// 12th of 340, Standard").  A game the table could not be reached for is
// kept in the browser and sent when the page can reach it again.  The
// "World table" view lists the tables, each row with a link that watches
// its replay in the page.
(function() {
  'use strict';
  var WaitingKey = 'munchor-vesper world waiting';
  var ModeTitles = { standard: 'Standard', chasing: 'Chasing' };
  var Modes = ['standard', 'chasing'];
  var Speeds = ['slow', 'normal', 'fast'];
  // A rank's answer waits for the table to re-play the game.
  var SubmitMilliseconds = 300000;
  var TicketMilliseconds = 30000;

  var server = null;          // the table's address, without a trailing '/'
  var ticketAsked = 0;        // which ask the arriving ticket answers
  var heldTicket = null;      // {ticket, mode, speed}: arrived, not yet a game's
  var ticketInPlay = null;    // the ticket of the game running or last finished
  var line = null;
  var view = null;

  // -- the line under the frame -------------------------------------------------
  function showLine(text) {
    if (!line) return;
    line.textContent = text;
    line.hidden = false;
    // Above the saves' line when that one shows too.
    var savesLine = document.getElementById('saves-line');
    line.style.bottom = savesLine && !savesLine.hidden ? savesLine.offsetHeight + 'px' : '0';
    if (window.munchorPage && window.munchorPage.fitCanvas) window.munchorPage.fitCanvas();
  }

  function ordinal(rank) {
    var last2 = rank % 100, last = rank % 10;
    if (last2 >= 11 && last2 <= 13) return rank + 'th';
    return rank + (last === 1 ? 'st' : last === 2 ? 'nd' : last === 3 ? 'rd' : 'th');
  }

  function rankLine(answer, mode) {
    var of = answer.of || answer.total || answer.count || 0;
    var shownMode = ModeTitles[answer.mode || mode] || (answer.mode || mode);
    return 'World table: ' + ordinal(answer.rank) + (of ? ' of ' + of : '') + ', ' + shownMode;
  }

  // -- requests -------------------------------------------------------------------
  function post(path, body, milliseconds) {
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, milliseconds);
    return fetch(server + path, {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body), cache: 'no-store', signal: controller.signal,
    }).then(function(response) {
      return response.json().catch(function() { return {}; }).then(function(answer) {
        clearTimeout(timer);
        return { status: response.status, answer: answer || {} };
      });
    }, function(error) {
      clearTimeout(timer);
      return { status: 0, answer: {}, failure: String(error && error.message || error) };
    });
  }

  function askTicket(mode, speed) {
    var asked = ++ticketAsked;
    heldTicket = null;
    post('/v1/tickets', { mode: Modes[mode], speed: Speeds[speed] }, TicketMilliseconds)
      .then(function(reply) {
        if (asked !== ticketAsked) return;
        var answer = reply.answer;
        if ((reply.status === 200 || reply.status === 201) && typeof answer.ticket === 'string' &&
            typeof answer.seed === 'number' && answer.seed >= 0 && answer.seed <= 0xffffffff) {
          heldTicket = { ticket: answer.ticket, mode: mode, speed: speed };
          Module._WorldTicketArrived(answer.seed >>> 0, mode, speed);
        } else {
          showLine('World table: no ticket (' + (reply.status ? answer.error || 'status ' + reply.status
                                                              : 'the table cannot be reached') +
                   '): the next game is local only');
        }
      });
  }

  // -- the games not yet answered -------------------------------------------------
  function waitingGames() {
    try {
      var games = JSON.parse(localStorage.getItem(WaitingKey) || '[]');
      return Array.isArray(games) ? games : [];
    } catch (error) {
      return [];
    }
  }

  function keepWaiting(games) {
    try {
      if (games.length) localStorage.setItem(WaitingKey, JSON.stringify(games));
      else localStorage.removeItem(WaitingKey);
    } catch (error) {
      showLine('World table: the browser keeps no unsent game (' + error.name + ')');
    }
  }

  function dropWaiting(game) {
    keepWaiting(waitingGames().filter(function(kept) { return kept.ticket !== game.ticket; }));
  }

  var sending = {};
  function send(game) {
    if (sending[game.ticket]) return;
    sending[game.ticket] = true;
    post('/v1/scores', { ticket: game.ticket, name: game.name, replay: game.replay },
         SubmitMilliseconds).then(function(reply) {
      delete sending[game.ticket];
      var status = reply.status;
      // No answer, a busy table or one that failed: the game waits.
      if (status === 0 || status === 408 || status === 429 || status >= 500) {
        showLine('World table: ' + (status ? 'the table failed (' + (reply.answer.error || 'status ' + status) + ')'
                                           : 'offline') +
                 '; the game is kept and goes when the table can be reached');
        return;
      }
      dropWaiting(game);
      if (status >= 200 && status < 300 && reply.answer.rank)
        showLine(rankLine(reply.answer, game.mode));
      else if (status >= 200 && status < 300)
        showLine('World table: score ' + reply.answer.score + ' taken');
      else
        showLine('World table: refused: ' + (reply.answer.error || 'status ' + status));
      if (view && !view.hidden) showTable(view.dataset.mode || game.mode);
    });
  }

  function sendWaiting() {
    waitingGames().forEach(function(game) { if (game.server === server) send(game); });
  }

  function toBase64(bytes) {
    var text = '';
    for (var at = 0; at < bytes.length; at += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }

  // -- the World table view (its frame: web/replay-list.js) ------------------------
  // A row's replay file on the table's server: the link saves it (to share,
  // or to check with munchor-vesper --verify); a click watches it here, the
  // bytes fetched from the table and handed to the page as a dropped file's.
  function replayAddress(id) {
    return server + '/v1/replays/' + encodeURIComponent(id);
  }

  function watch(event) {
    event.preventDefault();
    var status = view.querySelector('.world-status');
    fetch(event.currentTarget.href).then(function(response) {
      if (!response.ok) throw new Error('status ' + response.status);
      return response.arrayBuffer();
    }).then(function(bytes) {
      window.munchorPage.watchReplay(bytes);
    }).catch(function(error) {
      status.textContent = 'The replay cannot be fetched (' + error.message + ').';
    });
  }

  function showTable(mode) {
    view.dataset.mode = mode;
    view.querySelectorAll('[data-mode]').forEach(function(tab) {
      tab.setAttribute('aria-pressed', tab.dataset.mode === mode ? 'true' : 'false');
    });
    var body = view.querySelector('tbody');
    var status = view.querySelector('.world-status');
    status.textContent = 'Loading…';
    fetch(server + '/v1/tables/' + mode, { cache: 'no-cache' }).then(function(response) {
      if (!response.ok) throw new Error('status ' + response.status);
      return response.json();
    }).then(function(table) {
      if (view.dataset.mode !== mode) return;
      body.textContent = '';
      var rows = Array.isArray(table.rows) ? table.rows : [];
      rows.forEach(function(entry) {
        var link = document.createElement('a');
        link.href = replayAddress(entry.replay);
        link.textContent = 'Watch';
        link.addEventListener('click', watch);
        window.munchorReplayList.addRow(body, [entry.rank, entry.name, entry.score, entry.level, entry.speed,
                                               String(entry.date || '').slice(0, 10)], link);
      });
      status.textContent = rows.length ? '' : 'No games yet.';
    }).catch(function(error) {
      if (view.dataset.mode === mode)
        status.textContent = 'The table cannot be reached (' + error.message + ').';
    });
  }

  function buildView() {
    view = window.munchorReplayList.make({
      name: 'world', opener: 'World table', title: 'World table',
      tabs: '<button type="button" data-mode="standard">Standard</button>' +
            '<button type="button" data-mode="chasing">Chasing</button>',
      columns: ['#', 'Name', 'Score', 'Level', 'Speed', 'Date'],
      onOpen: function() { showTable(view.dataset.mode || 'standard'); },
    }).view;
    view.querySelectorAll('[data-mode]').forEach(function(tab) {
      tab.addEventListener('click', function() { showTable(tab.dataset.mode); });
    });
  }

  // -- the game's side ---------------------------------------------------------------
  // Called by the game (WorldClient.browser.cpp).
  Module.munchorWorld = {
    configured: false,
    askTicket: askTicket,
    // Whether a ticket has arrived for the next game.
    ticketHeld: function() { return !!heldTicket; },
    // The game starting now takes the ticket that arrived for it.
    ticketTaken: function() {
      ticketInPlay = heldTicket;
      heldTicket = null;
      ticketAsked++;
    },
    ticketDropped: function() {
      heldTicket = null;
      ticketAsked++;
    },
    submit: function(name, mode, bytes) {
      if (!ticketInPlay) return;
      var game = { server: server, ticket: ticketInPlay.ticket, name: name, mode: mode,
                   replay: toBase64(bytes) };
      ticketInPlay = null;
      var games = waitingGames();
      games.push(game);
      keepWaiting(games);
      send(game);
    },
  };

  function start(config) {
    if (!config || typeof config.server !== 'string') return;
    server = new URL(config.server || '.', window.location.href).href.replace(/\/+$/, '');
    var style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'world.css';
    document.head.appendChild(style);
    line = document.createElement('p');
    line.id = 'world-line';
    line.setAttribute('role', 'status');
    line.hidden = true;
    document.body.appendChild(line);
    buildView();
    Module.munchorWorld.configured = true;
    sendWaiting();
    window.addEventListener('online', sendWaiting);
  }

  // Only a site built with a table has world.json; without it nothing else
  // happens here.
  fetch('world.json', { cache: 'no-store' }).then(function(response) {
    return response.ok ? response.json() : null;
  }).then(start, function() {});
})();
