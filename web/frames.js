// Frames: where the game's own frame loop gives the browser its turn.  The
// game keeps its loop (ASYNCIFY unwinds it at these calls and winds it up
// again): SDL_Delay sleeps out the rest of a frame on a timer, during which
// the browser paints the canvas and runs the page.  A frame that had no
// time left to sleep waits at its end until the browser has painted it, so
// that the page never freezes however slow the machine; and each step of a
// fade, drawn one straight after another, waits until it has been painted,
// so that it is seen.  A picture presented in the middle of a frame and
// drawn over before the frame ends (a death picture under "GAME OVER") is
// not waited for: a desktop shows it for no time either.
mergeInto(LibraryManager.library, {
  $MunchorFrames: {
    // True when the game slept since the last frame ended.
    sleptThisFrame: false,
    // How much later than asked the last sleep woke.  A browser's timer
    // wakes a millisecond or more late, every time; the next sleep is made
    // that much shorter, so that frames keep the game's own length on
    // average, as SDL_Delay gives them on the desktop.
    lateBy: 0,
    // The game sleeps out a frame before it presents it: the frame's length
    // is counted from its start to its sleep's end, and what follows the
    // sleep (the present, the report) is counted in no frame.  On the
    // desktop that is a fraction of a millisecond; a browser's present
    // costs a few, many more on a slow phone, and every frame would last
    // that much longer.  So the time from the last wake to the frame's end
    // is taken off the next sleep too.
    wokeAt: -1,
    afterWake: 0,
    // The sleep asked of the browser for a sleep of `milliseconds`.
    timerFor: function(milliseconds) {
      var shorter = MunchorFrames.lateBy + MunchorFrames.afterWake;
      MunchorFrames.afterWake = 0;
      return Math.max(0, milliseconds - shorter);
    },
    // Called on waking from a timer of `asked` ms set `slept` ms ago.  Only
    // the last sleep's lateness is made up: a hidden page's timer wakes
    // seconds late, and the game then skips one sleep, not seconds of them.
    wokeAfter: function(asked, slept) {
      MunchorFrames.lateBy = Math.max(0, slept - asked);
      MunchorFrames.wokeAt = performance.now();
    },
    // Called as a frame ends: what it did since it woke is made up by the
    // next sleep.  A frame that did not sleep makes up nothing.
    frameEnded: function(slept) {
      MunchorFrames.afterWake = slept && MunchorFrames.wokeAt >= 0
        ? performance.now() - MunchorFrames.wokeAt : 0;
    },
    // Calls `call` after `milliseconds`, in a task of its own that is not a
    // timer's.  The game goes on in the task that woke it, and a browser
    // makes any timer set inside five nested timers wait at least 4 ms: a
    // short sleep would last 4 ms, and the frames at the "Fast" pace with
    // little time left would run late.
    after: function(milliseconds, call) {
      if (!MunchorFrames.messages) {
        MunchorFrames.messages = new MessageChannel();
        MunchorFrames.waiting = [];
        MunchorFrames.messages.port1.onmessage = function() {
          MunchorFrames.waiting.shift()();
        };
      }
      function wake() {
        MunchorFrames.waiting.push(call);
        MunchorFrames.messages.port2.postMessage(0);
      }
      if (milliseconds > 0) setTimeout(wake, milliseconds);
      else wake();
    },
    // Calls `wake` once the browser has painted what is on the canvas now.
    // The paint follows the animation-frame callbacks; the game goes on in
    // the task after it, so the picture just drawn is the one painted.  A
    // hidden page paints nothing, yet the game goes on there.
    afterPaint: function(wake) {
      var woken = false;
      function once() {
        if (woken) return;
        woken = true;
        wake();
      }
      requestAnimationFrame(function() { setTimeout(once, 0); });
      setTimeout(once, 100);
    },
  },

  SDL_Delay__deps: ['$Asyncify', '$MunchorFrames'],
  SDL_Delay: function(milliseconds) {
    MunchorFrames.sleptThisFrame = true;
    // A test that holds the game frame by frame (EndBrowserFrame) sets the
    // pace itself: the sleep only gives the browser its turn.
    var asked = window.munchorFrameGate ? 0 : MunchorFrames.timerFor(milliseconds);
    var start = performance.now();
    Asyncify.handleSleep(function(wakeUp) {
      MunchorFrames.after(asked, function() {
        MunchorFrames.wokeAfter(asked, performance.now() - start);
        wakeUp();
      });
    });
  },

  // The end of each frame of the game's loop, after its report.  A frame
  // that did not sleep waits for a paint here.  A test that opened the page
  // with step=1 (web/page.js) holds the game here until it lets more frames
  // run, so that its keys land on the frames it means however slow the
  // machine is; that test reads the canvas itself and needs no paint.
  EndBrowserFrame__deps: ['$Asyncify', '$MunchorFrames'],
  EndBrowserFrame: function(frame) {
    var gate = window.munchorFrameGate;
    // Waking up calls this again to wind the game back up: it must sleep
    // again then, whatever the state is now.
    var waking = Asyncify.state === Asyncify.State.Rewinding;
    var held = gate && frame >= gate.until;
    var wantsPaint = !gate && !MunchorFrames.sleptThisFrame;
    if (!waking) MunchorFrames.frameEnded(MunchorFrames.sleptThisFrame);
    MunchorFrames.sleptThisFrame = false;
    if (!waking && !held && !wantsPaint) return;
    Asyncify.handleSleep(function(wakeUp) {
      if (!held) {
        MunchorFrames.afterPaint(wakeUp);
        return;
      }
      gate.frame = frame;
      gate.resume = wakeUp;
    });
  },

  // A step of a fade, just presented: put on the canvas (web/surfaces.js),
  // even for a test that holds the game and reads the canvas itself, and
  // back once the browser has painted it.
  WaitForBrowserPaint__deps: ['$Asyncify', '$MunchorFrames', '$MunchorSurfaces'],
  WaitForBrowserPaint: function() {
    var waking = Asyncify.state === Asyncify.State.Rewinding;
    if (!waking) MunchorSurfaces.show();
    if (!waking && window.munchorFrameGate) return;
    Asyncify.handleSleep(MunchorFrames.afterPaint);
  },
});
