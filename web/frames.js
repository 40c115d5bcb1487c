// Frames: where the game's own frame loop gives the browser its turn.  The
// game keeps its loop (ASYNCIFY unwinds it at these calls and winds it up
// again): SDL_Delay sleeps out the rest of a frame on a timer, during which
// the browser paints the canvas and runs the page; a frame presented with no
// sleep since the last one (each step of a fade, which draws the next step
// at once) waits until the browser has painted it, so that it is seen.
mergeInto(LibraryManager.library, {
  $MunchorFrames: {
    // True when the game slept since it last presented a frame.
    sleptSincePresent: false,
    // How much later than asked the last sleep woke.  A browser's timer
    // wakes a millisecond or more late, every time; the next sleep is made
    // that much shorter, so that frames keep the game's own length on
    // average, as SDL_Delay gives them on the desktop.
    lateBy: 0,
    // The sleep asked of the browser for a sleep of `milliseconds`.
    timerFor: function(milliseconds) {
      return Math.max(0, milliseconds - MunchorFrames.lateBy);
    },
    // Called on waking from a timer of `asked` ms set `slept` ms ago.  Only
    // the last sleep's lateness is made up: a hidden page's timer wakes
    // seconds late, and the game then skips one sleep, not seconds of them.
    wokeAfter: function(asked, slept) {
      MunchorFrames.lateBy = Math.max(0, slept - asked);
    },
  },

  SDL_Delay__deps: ['$Asyncify', '$MunchorFrames'],
  SDL_Delay: function(milliseconds) {
    MunchorFrames.sleptSincePresent = true;
    // A test that holds the game frame by frame (WaitForTestStep) sets the
    // pace itself: the sleep only gives the browser its turn.
    var asked = window.munchorFrameGate ? 0 : MunchorFrames.timerFor(milliseconds);
    var start = performance.now();
    Asyncify.handleSleep(function(wakeUp) {
      setTimeout(function() {
        MunchorFrames.wokeAfter(asked, performance.now() - start);
        wakeUp();
      }, asked);
    });
  },

  // A test that opened the page with step=1 (web/page.js) holds the game
  // after each frame's report until it lets more frames run, so that its
  // keys land on the frames it means however slow the machine is.
  WaitForTestStep__deps: ['$Asyncify'],
  WaitForTestStep: function(frame) {
    var gate = window.munchorFrameGate;
    // Waking up calls this again to wind the game back up: it must sleep
    // again then, whatever the gate says now.
    var waking = Asyncify.state === Asyncify.State.Rewinding;
    if (!waking && (!gate || frame < gate.until)) return;
    Asyncify.handleSleep(function(wakeUp) {
      gate.frame = frame;
      gate.resume = wakeUp;
    });
  },

  WaitForBrowserPaint__deps: ['$Asyncify', '$MunchorFrames'],
  WaitForBrowserPaint: function() {
    // The frame's sleep is still to come, or has just been: the browser
    // paints during a sleep.  A test holding the game frame by frame
    // (WaitForTestStep) reads the canvas itself and needs no paint.
    if (MunchorFrames.sleptSincePresent || window.munchorFrameGate) {
      MunchorFrames.sleptSincePresent = false;
      return;
    }
    Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      function wake() {
        if (woken) return;
        woken = true;
        wakeUp();
      }
      // The paint follows the animation-frame callbacks; the game goes on in
      // the task after it, so the picture just drawn is the one painted.
      requestAnimationFrame(function() { setTimeout(wake, 0); });
      // A hidden page paints nothing, yet the game goes on there.
      setTimeout(wake, 100);
    });
  },
});
