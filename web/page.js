// The page around the game: the Module settings the game starts with (its
// environment from the address, the canvas), the canvas fitted to the
// browser window, the cover whose click or key is the gesture browsers ask
// for before sound, the browser's full-screen view, the "play again"
// cover once the game has ended, and a replay to watch: one named by the
// address (replay=, a file of this site) or a file dropped on the page.
(function() {
  'use strict';
  var FrameSide = 640;
  var canvas = document.getElementById('canvas');
  var frame = document.getElementById('frame');
  var cover = document.getElementById('cover');
  var ended = document.getElementById('ended');
  var savesLine = document.getElementById('saves-line');
  var loadLine = document.getElementById('load-line');
  var replayLine = document.getElementById('replay-line');
  var query = new URLSearchParams(window.location.search);
  // A touch screen has no key to press.
  if (navigator.maxTouchPoints > 0) cover.querySelector('p').textContent = 'Tap to play';

  // Each test-report line of the game (report=1) lands here.
  window.munchorReports = [];

  // The frame as large as fits between the failed load's line and the
  // saves' line when they show, centred; sharp pixels at a whole-number
  // ratio of device pixels, smooth otherwise (as the desktop's full screen).
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var above = (loadLine.hidden ? 0 : loadLine.offsetHeight) +
                (replayLine.hidden ? 0 : replayLine.offsetHeight);
    var worldLine = document.getElementById('world-line');
    var below = (savesLine.hidden ? 0 : savesLine.offsetHeight) +
                (worldLine && !worldLine.hidden ? worldLine.offsetHeight : 0);
    var height = window.innerHeight - above - below;
    var side = Math.floor(Math.min(window.innerWidth, height) * ratio);
    var cssSide = side / ratio;
    frame.style.width = cssSide + 'px';
    frame.style.height = cssSide + 'px';
    frame.style.left = (window.innerWidth - cssSide) / 2 + 'px';
    frame.style.top = above + (height - cssSide) / 2 + 'px';
    frame.classList.toggle('sharp', side >= FrameSide && side % FrameSide === 0);
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function() {});
    }
  }
  document.getElementById('fullscreen').addEventListener('click', function(event) {
    toggleFullScreen();
    event.currentTarget.blur();
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', fitCanvas);

  // Keys that would scroll the page or leave it belong to the game.
  var GameKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar',
                  'PageUp', 'PageDown', 'Home', 'End', 'Backspace', 'Tab', 'F11'];
  window.addEventListener('keydown', function(event) {
    if (GameKeys.indexOf(event.key) >= 0) event.preventDefault();
  }, true);

  // The first click or key only lifts the cover (and lets sound start): it
  // is no input for the game.
  var swallowedKey = null;
  function startPlaying(event) {
    // The line of a failed load (web/loader.js) takes its own clicks.
    if (cover.hidden || event.target.closest && event.target.closest('#load-line')) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.type === 'keydown') swallowedKey = event.code;
    // Still loading (web/loader.js): nothing to start yet.
    if (cover.classList.contains('loading')) return;
    cover.hidden = true;
    if (Module.resumeSound) Module.resumeSound();
    canvas.focus();
  }
  window.addEventListener('mousedown', startPlaying, true);
  window.addEventListener('touchstart', startPlaying, {capture: true, passive: false});
  window.addEventListener('keydown', startPlaying, true);
  window.addEventListener('keyup', function(event) {
    if (swallowedKey !== null && event.code === swallowedKey) {
      swallowedKey = null;
      event.stopImmediatePropagation();
    }
  }, true);
  // The click of the lifted cover is swallowed with its mousedown.
  window.addEventListener('click', function(event) {
    if (event.target === cover) event.stopImmediatePropagation();
  }, true);

  document.getElementById('again').addEventListener('click', function() {
    window.location.reload();
  });
  // The game's key handlers, still listening, keep Enter and Space from
  // pressing the button: the page presses it.
  window.addEventListener('keydown', function(event) {
    if (ended.hidden || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) window.location.reload();
  }, true);

  // The game has ended (Esc or the exit button, after its own ending, or
  // a watched replay's end), with its exit status.
  function gameEnded(status) {
    if (watched && replayLine.textContent.indexOf('Watching') === 0) {
      showReplayLine(status === 0 ? 'The replay has ended.'
                                  : 'The replay could not be watched: ' + (replayFailed || 'status ' + status));
    }
    cover.hidden = true;
    ended.hidden = false;
    document.getElementById('again').focus();
  }

  // The line about the saved files (web/saves.js), or none.
  function showSavesLine(line) {
    if (line === null ? savesLine.hidden : savesLine.textContent === line && !savesLine.hidden) return;
    savesLine.textContent = line || '';
    savesLine.hidden = line === null;
    fitCanvas();
  }

  // The line of a load that failed (web/loader.js), shown for good.
  function showLoadLine(line) {
    loadLine.querySelector('span').textContent = line;
    loadLine.hidden = false;
    fitCanvas();
  }

  // -- a replay to watch --
  // The game watches the file given it with --replay (src/core/ReplayOptions.cpp),
  // written into its file system before it starts; it ends with the game.
  var ReplayPath = '/replay/watched.mvr';
  var LargestReplayBytes = 1 << 20;   // as the game's reader takes at most
  var DroppedReplay = 'munchor-dropped-replay';
  function showReplayLine(line) {
    replayLine.textContent = line;
    replayLine.hidden = false;
    fitCanvas();
  }
  // A file dropped on the page is watched from the start: the page loads
  // anew with it kept in the tab's session storage meanwhile.
  window.addEventListener('dragover', function(event) { event.preventDefault(); });
  window.addEventListener('drop', function(event) {
    event.preventDefault();
    var file = event.dataTransfer && event.dataTransfer.files[0];
    if (!file) return;
    if (file.size > LargestReplayBytes) {
      showReplayLine('That file is too large to be a replay.');
      return;
    }
    file.arrayBuffer().then(watchReplay).catch(function(e) {
      showReplayLine('The dropped file could not be read (' + e + ').');
    });
  });
  // A replay's bytes in hand (a dropped file, a world table's Watch) are
  // watched from the start: the page loads anew with them kept in the
  // tab's session storage meanwhile.
  function watchReplay(buffer) {
    if (buffer.byteLength > LargestReplayBytes) {
      showReplayLine('That file is too large to be a replay.');
      return;
    }
    var text = '';
    new Uint8Array(buffer).forEach(function(b) { text += String.fromCharCode(b); });
    sessionStorage.setItem(DroppedReplay, text);
    var address = new URL(window.location.href);
    address.searchParams.delete('replay');
    window.location.replace(address.href);
  }
  // The replay's bytes, or null when none is to be watched.
  function replayToWatch() {
    var dropped = null;
    try {
      dropped = sessionStorage.getItem(DroppedReplay);
      sessionStorage.removeItem(DroppedReplay);
    } catch (e) {}
    if (dropped !== null)
      return Promise.resolve(Uint8Array.from(dropped, function(c) { return c.charCodeAt(0); }));
    var named = query.get('replay');
    if (named === null) return null;
    var address = new URL(named, window.location.href);
    if (address.origin !== window.location.origin) {
      showReplayLine('A replay is watched only from this site.');
      return null;
    }
    return fetch(address.href).then(function(response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function(buffer) {
      if (buffer.byteLength > LargestReplayBytes) throw new Error('too large to be a replay');
      return new Uint8Array(buffer);
    });
  }
  var watched = replayToWatch();
  var replayFailed = null;   // the game's line when the replay could not be watched
  if (watched) showReplayLine('Watching a replay: Space pauses, the right arrow speeds it up, Esc ends it.');

  window.munchorPage = { toggleFullScreen: toggleFullScreen, gameEnded: gameEnded,
                         showSavesLine: showSavesLine, showLoadLine: showLoadLine,
                         fitCanvas: fitCanvas, watchReplay: watchReplay };

  // A test may hold the game between frames: the game runs up to the frame
  // the test names with runTo (web/frames.js).  Only a test's own script
  // asks for it, in this tab's session storage before it opens the page: no
  // address can, so no link can leave a player's game held on a frame.
  var holdAsked = false;
  try {
    holdAsked = window.sessionStorage.getItem('munchor-hold-frames') === '1';
  } catch (e) {}   // no session storage (a sandboxed frame): nothing asked
  if (holdAsked) {
    window.munchorFrameGate = {
      until: 0,       // the last frame the game may run
      frame: 0,       // the frame the game is held after
      resume: null,   // lets the held game go on
      runTo: function(frame) {
        this.until = Math.max(this.until, frame);
        if (this.resume && this.frame < this.until) {
          var resume = this.resume;
          this.resume = null;
          setTimeout(resume, 0);
        }
      },
    };
  }

  window.Module = {
    canvas: canvas,
    // Pictures are decoded by stb_image inside the game, to their exact
    // colours; sounds by Web Audio when the game loads them.
    noImageDecoding: true,
    noAudioDecoding: true,
    // What the game prints on its standard output (the maze grids of each
    // maze start among it) is for a developer, as on the desktop.
    print: function(text) { console.debug(text); },
    printErr: function(text) {
      if (watched) replayFailed = text;
      console.error(text);
    },
    // The game's environment: the test report and a seed, from the address.
    preRun: [function() {
      if (query.get('report') === '1') Module.ENV.MUNCHOR_REPORT = '1';
      var seed = query.get('seed');
      if (seed !== null && /^[0-9]+$/.test(seed)) Module.ENV.MUNCHOR_SEED = seed;
    }],
    onExit: gameEnded,
  };
  if (watched) {
    Module.arguments = ['--replay', ReplayPath];
    Module.preRun.push(function() {
      Module.addRunDependency('munchor-replay');
      watched.then(function(bytes) {
        Module.FS.mkdirTree(ReplayPath.slice(0, ReplayPath.lastIndexOf('/')));
        Module.FS.writeFile(ReplayPath, bytes);
      }).catch(function(e) {
        // No file: the game says so in its own line and ends.
        console.warn('The replay could not be fetched: ' + e);
      }).then(function() {
        Module.removeRunDependency('munchor-replay');
      });
    });
  }
})();
