// leaving.js: a player who leaves the page during a game.  A page that is
// hidden (another tab, the phone's home screen) or loses the focus pauses
// a running game with the game's own pause key, as a player would, and the
// game stays paused until the player resumes it; the game never pauses a
// second time on its own.  The browser's own question (the Quit button's,
// web/thumbs.js, asked through `ask`) takes the focus while it shows: that
// is no leaving, and an answer No finds the game as it was.  Leaving the
// page (Back, closing the tab) while a game is in progress asks first.
// Loaded as a --pre-js file, after key-queue.js, which sends its presses.
var MunchorLeaving = {
  playScreen: 'PlayingGameScreen',
  // The screens of a game in progress: play, and a life just lost.
  gameScreens: ['PlayingGameScreen', 'GameOverScreen'],
  // A pause press waits in the game's queue while the game is deaf after
  // another in-game key (50 frames); one not taken by then is given up.
  pauseWaitFrames: 120,
  pauseSentFor: 0,  // frames left for the pause press sent, 0 with none
  // The page hears of the focus a question took while it shows or just
  // after it is answered (Chromium holds the page's events meanwhile): one
  // blur within this many frames of the answer, before the focus is back,
  // is the question's.
  answerBlurFrames: 30,
  asking: false,
  answeredFor: 0,   // frames left in which a blur is the question's

  gameInProgress: function () {
    return MunchorLeaving.gameScreens.indexOf(Module.munchorScreen) >= 0;
  },

  pause: function () {
    var self = MunchorLeaving;
    if (Module.munchorScreen !== self.playScreen || Module.munchorPaused || self.pauseSentFor) return;
    self.pauseSentFor = self.pauseWaitFrames;
    MunchorKeys.pressKey(MunchorKeys.codes.space, false);
  },

  // The browser's own yes-or-no question, whose focus pauses nothing.
  ask: function (question) {
    var self = MunchorLeaving;
    self.asking = true;
    try {
      return window.confirm(question);
    } finally {
      self.asking = false;
      self.answeredFor = self.answerBlurFrames;
    }
  },

  onBlur: function () {
    var self = MunchorLeaving;
    if (self.asking) return;
    if (self.answeredFor) {
      self.answeredFor = 0;
      return;
    }
    self.pause();
  },

  onFocus: function () {
    if (!MunchorLeaving.asking) MunchorLeaving.answeredFor = 0;
  },

  onReport: function () {
    var self = MunchorLeaving;
    if (self.answeredFor) self.answeredFor--;
    if (!self.pauseSentFor) return;
    if (Module.munchorPaused || Module.munchorScreen !== self.playScreen) self.pauseSentFor = 0;
    else self.pauseSentFor--;
  },

  onBeforeUnload: function (event) {
    if (!MunchorLeaving.gameInProgress()) return;
    event.preventDefault();
    event.returnValue = '';
  },
};

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') MunchorLeaving.pause();
});
window.addEventListener('blur', MunchorLeaving.onBlur);
window.addEventListener('focus', MunchorLeaving.onFocus);
window.addEventListener('beforeunload', MunchorLeaving.onBeforeUnload);
window.addEventListener('munchor-report', MunchorLeaving.onReport);
