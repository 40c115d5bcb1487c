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
  },

  SDL_Delay__deps: ['$Asyncify', '$MunchorFrames'],
  SDL_Delay: function(milliseconds) {
    MunchorFrames.sleptSincePresent = true;
    Asyncify.handleSleep(function(wakeUp) {
      setTimeout(wakeUp, milliseconds);
    });
  },

  WaitForBrowserPaint__deps: ['$Asyncify', '$MunchorFrames'],
  WaitForBrowserPaint: function() {
    // The frame's sleep is still to come, or has just been: the browser
    // paints during a sleep.
    if (MunchorFrames.sleptSincePresent) {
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
