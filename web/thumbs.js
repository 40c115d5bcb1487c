// thumbs.js: the game's keys under a player's thumbs on a touch screen,
// which has no keyboard for them: Pause (Space), Music (P) and Quit (Esc),
// in the black band below the frame (beside it when the screen lies on its
// side; thumbs.css places them).  Each sends the very key a desktop player
// presses, so the game's own rules apply; Quit asks first, as its key ends
// the whole game, and a No leaves the game as it was.  The game's report
// after each frame keeps the buttons true to it: Pause reads "Resume"
// while play is held in the game's pause, whatever paused it, and a tap on
// Music shows, for a moment, the name of the track then playing, as the
// game's options name it.  Nothing shows on a screen without touch.
// Loaded as a --pre-js file, after key-queue.js, which sends its presses,
// and leaving.js, which asks the question.
var MunchorThumbs = {
  buttons: [
    { id: 'thumb-pause', label: 'Pause', keyCode: MunchorKeys.codes.space },
    { id: 'thumb-music', label: 'Music', keyCode: MunchorKeys.codes.p },
    { id: 'thumb-quit', label: 'Quit', keyCode: MunchorKeys.codes.escape, question: 'Quit the game?' },
  ],
  playScreen: 'PlayingGameScreen',
  resumeLabel: 'Resume',
  // The tracks the game plays during a game (src/present/Audio.cpp), by the
  // names its options screen gives them; the title's has none.
  trackNames: {
    'InGame_Music01.ogg': 'Music Track #1',
    'InGame_Music02.ogg': 'Music Track #2',
    'InGame_Music03.ogg': 'Music Track #3',
    'InGame_Music04.ogg': 'Music Track #4',
  },
  trackShownMs: 2000,   // how long the track's name shows
  trackTimer: 0,

  isTouchScreen: function () {
    return navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  },

  press: function (button) {
    if (button.question && !MunchorLeaving.ask(button.question)) return;
    var taken = button.id === 'thumb-music' ? MunchorThumbs.showTrack : null;
    MunchorKeys.pressKey(button.keyCode, false, taken);
  },

  // The track playing once the game has taken the Music key, by its name.
  showTrack: function () {
    var self = MunchorThumbs;
    var file = Module.munchorTrackPlaying ? Module.munchorTrackPlaying() : null;
    var name = file && self.trackNames[file.slice(file.lastIndexOf('/') + 1)];
    var caption = document.getElementById('thumb-track');
    if (!name || !caption) return;
    caption.textContent = name;
    caption.hidden = false;
    clearTimeout(self.trackTimer);
    self.trackTimer = setTimeout(function () { caption.hidden = true; }, self.trackShownMs);
  },

  onReport: function () {
    var self = MunchorThumbs;
    var pause = document.getElementById('thumb-pause');
    if (!pause) return;
    var held = !!Module.munchorPaused && Module.munchorScreen === self.playScreen;
    var label = held ? self.resumeLabel : self.buttons[0].label;
    if (pause.textContent !== label) pause.textContent = label;
  },

  make: function () {
    var self = MunchorThumbs;
    if (!self.isTouchScreen() || document.getElementById('thumbs')) return;
    var style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'thumbs.css';
    document.head.appendChild(style);
    var bar = document.createElement('div');
    bar.id = 'thumbs';
    self.buttons.forEach(function (button) {
      var element = document.createElement('button');
      element.type = 'button';
      element.id = button.id;
      element.textContent = button.label;
      element.addEventListener('click', function () {
        // The canvas keeps the focus, for a keyboard plugged in later.
        element.blur();
        if (Module['canvas']) Module['canvas'].focus({ preventScroll: true });
        self.press(button);
      });
      bar.appendChild(element);
    });
    var caption = document.createElement('p');
    caption.id = 'thumb-track';
    caption.setAttribute('role', 'status');
    caption.hidden = true;
    bar.appendChild(caption);
    document.body.appendChild(bar);
  },
};

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', MunchorThumbs.make);
else MunchorThumbs.make();
window.addEventListener('munchor-report', MunchorThumbs.onReport);
