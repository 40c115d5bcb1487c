// leaving.js: a player who leaves the page during a game.  A page that is
// hidden (another tab, the phone's home screen) or loses the focus pauses
// a running game with the game's own pause key, as a player would, and the
// game stays paused until the player resumes it; the game never pauses a
// second time on its own.  Leaving the page (Back, closing the tab) while
// a game is in progress asks first.  Loaded as a --pre-js file, after
// key-queue.js, which sends its presses.
var MunchorLeaving = {
  playScreen: 'PlayingGameScreen',
  // The screens of a game in progress: play, and a life just lost.
  gameScreens: ['PlayingGameScreen', 'GameOverScreen'],
  // A pause press waits in the game's queue while the game is deaf after
  // another in-game key (50 frames); one not taken by then is given up.
  pauseWaitFrames: 120,
  pauseSentFor: 0,  // frames left for the pause press sent, 0 with none

  gameInProgress: function () {
    return MunchorLeaving.gameScreens.indexOf(Module.munchorScreen) >= 0;
  },

  pause: function () {
    var self = MunchorLeaving;
    if (Module.munchorScreen !== self.playScreen || Module.munchorPaused || self.pauseSentFor) return;
    self.pauseSentFor = self.pauseWaitFrames;
    MunchorKeys.pressKey(MunchorKeys.codes.space, false);
  },

  onReport: function () {
    var self = MunchorLeaving;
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
window.addEventListener('blur', MunchorLeaving.pause);
window.addEventListener('beforeunload', MunchorLeaving.onBeforeUnload);
window.addEventListener('munchor-report', MunchorLeaving.onReport);
