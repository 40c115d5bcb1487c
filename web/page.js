// The page around the game: the Module settings the game starts with (its
// environment from the address, the canvas), the canvas fitted to the
// browser window, the cover whose click or key is the gesture browsers ask
// for before sound, the browser's full-screen view, and the "play again"
// cover once the game has ended.
(function() {
  'use strict';
  var FrameSide = 640;
  var canvas = document.getElementById('canvas');
  var frame = document.getElementById('frame');
  var cover = document.getElementById('cover');
  var ended = document.getElementById('ended');
  var savesLine = document.getElementById('saves-line');
  var query = new URLSearchParams(window.location.search);
  // A touch screen has no key to press.
  if (navigator.maxTouchPoints > 0) cover.querySelector('p').textContent = 'Tap to play';

  // Each test-report line of the game (report=1) lands here.
  window.munchorReports = [];

  // The frame as large as fits above the saves' line when it shows,
  // centred; sharp pixels at a whole-number ratio of device pixels, smooth
  // otherwise (as the desktop's full screen).
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var worldLine = document.getElementById('world-line');
    var height = window.innerHeight - (savesLine.hidden ? 0 : savesLine.offsetHeight) -
                 (worldLine && !worldLine.hidden ? worldLine.offsetHeight : 0);
    var side = Math.floor(Math.min(window.innerWidth, height) * ratio);
    var cssSide = side / ratio;
    frame.style.width = cssSide + 'px';
    frame.style.height = cssSide + 'px';
    frame.style.left = (window.innerWidth - cssSide) / 2 + 'px';
    frame.style.top = (height - cssSide) / 2 + 'px';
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
    if (cover.hidden) return;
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

  // The game has ended (Esc or the exit button, after its own ending).
  function gameEnded() {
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

  window.munchorPage = { toggleFullScreen: toggleFullScreen, gameEnded: gameEnded,
                         showSavesLine: showSavesLine, fitCanvas: fitCanvas };

  // A test may hold the game between frames (step=1, with report=1): the
  // game runs up to the frame the test names with runTo (web/frames.js).
  if (query.get('step') === '1') {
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
    printErr: function(text) { console.error(text); },
    // The game's environment: the test report and a seed, from the address.
    preRun: [function() {
      if (query.get('report') === '1') Module.ENV.MUNCHOR_REPORT = '1';
      var seed = query.get('seed');
      if (seed !== null && /^[0-9]+$/.test(seed)) Module.ENV.MUNCHOR_SEED = seed;
    }],
    onExit: gameEnded,
  };
})();
