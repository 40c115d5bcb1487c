// Frames: the one wait of every frame the game presents.  The game keeps its
// own frame loop (ASYNCIFY unwinds it here and winds it up again), so this
// is where the browser gets its turn: it paints the canvas and runs the page.
mergeInto(LibraryManager.library, {
  WaitForBrowserPaint__deps: ['$Asyncify'],
  WaitForBrowserPaint: function(millisecondsLeft) {
    Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      function wake() {
        if (woken) return;
        woken = true;
        wakeUp();
      }
      // The paint follows the animation-frame callbacks; the game goes on in
      // the task after it, so the frame just drawn is the one painted.
      requestAnimationFrame(function() { setTimeout(wake, 0); });
      // A frame whose time is up before the paint is dropped, as on a
      // display slower than the pace; one past its time (a step of a fade)
      // waits for the paint.  A hidden page paints nothing, yet the game
      // goes on there.
      setTimeout(wake, millisecondsLeft > 0 ? millisecondsLeft : 100);
    });
  },
});
