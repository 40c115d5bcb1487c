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
    // The frame's sleeps keep time like a metronome: each is due one frame
    // length (the game's, EndBrowserFrame) after the last one was due, or
    // when the game asks if that is sooner.  What runs outside the game's
    // own count is so made up: a browser's timer wakes late (on a slow
    // phone from nothing to a dozen milliseconds, at random), the game
    // presents and reports a frame after its sleep, which a browser's
    // present makes a few milliseconds more, and a slow phone's browser
    // stops the page now and then.  A frame that overran counts as one
    // frame length too, so that a slow phone's odd long frame (a blink of
    // the high-score table redraws every outlined line; the first frame of
    // a page draws texts the browser has never drawn) is made up by the
    // frames after it, which sleep less or not at all.  A sleep due more
    // than `MostBehind` ago (frames that overrun one after another, a
    // hidden page's timer that wakes seconds late) starts the count again,
    // and so does a fade, whose waits for paints are the browser's own
    // time: the game never races for longer than a few frames.
    due: -1,           // performance.now() at which the last sleep was due, or -1
    frameLength: 0,    // the game's frame, in milliseconds
    MostBehind: 100,
    // The sleep asked of the browser for a sleep of `milliseconds`.
    timerFor: function(milliseconds) {
      var self = MunchorFrames, now = performance.now();
      var due = now + milliseconds;
      if (self.due >= 0) due = Math.min(due, self.due + self.frameLength);
      if (now - due > self.MostBehind) due = now;
      self.due = due;
      return Math.max(0, due - now);
    },
    // Called as a frame of `length` ms ends; a frame that did not sleep
    // was due one frame length after the last.
    frameEnded: function(slept, length) {
      var self = MunchorFrames;
      if (!slept && self.due >= 0) self.due += length;
      self.frameLength = length;
    },
    // Calls `call` after `milliseconds`.  The game goes on in the task that
    // woke it, and a browser makes any timer set inside five nested timers
    // wait at least `TimerFloor` ms: a sleep that long or longer is a timer
    // of the game's task; a shorter one starts from a task of its own that
    // is not a timer's (a message), or it would last 4 ms and the frames at
    // the "Fast" pace with little time left would run late.  (A message
    // every frame costs a slow phone more than the timer itself.)  A
    // browser cuts the milliseconds asked to a whole number: they are
    // rounded up, or a timer on time would wake early, and every frame with
    // it.
    TimerFloor: 4,
    after: function(milliseconds, call) {
      milliseconds = Math.ceil(milliseconds);
      if (milliseconds >= MunchorFrames.TimerFloor) {
        setTimeout(call, milliseconds);
        return;
      }
      if (!MunchorFrames.messages) {
        MunchorFrames.messages = new MessageChannel();
        MunchorFrames.waiting = [];
        MunchorFrames.messages.port1.onmessage = function() {
          MunchorFrames.waiting.shift()();
        };
      }
      MunchorFrames.waiting.push(milliseconds > 0 ? function() { setTimeout(call, milliseconds); } : call);
      MunchorFrames.messages.port2.postMessage(0);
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
    // Waking up calls this again to wind the game back up: the sleep is
    // timed once.
    var waking = Asyncify.state === Asyncify.State.Rewinding;
    var asked = window.munchorFrameGate || waking ? 0 : MunchorFrames.timerFor(milliseconds);
    Asyncify.handleSleep(function(wakeUp) {
      MunchorFrames.after(asked, wakeUp);
    });
  },

  // The end of each frame of the game's loop, after its report.  A frame
  // that did not sleep waits for a paint here.  A test that asked the page
  // to (web/page.js) holds the game here until it lets more frames
  // run, so that its keys land on the frames it means however slow the
  // machine is; that test reads the canvas itself and needs no paint.
  EndBrowserFrame__deps: ['$Asyncify', '$MunchorFrames'],
  EndBrowserFrame: function(frame, frameLength) {
    var gate = window.munchorFrameGate;
    // Waking up calls this again to wind the game back up: it must sleep
    // again then, whatever the state is now.
    var waking = Asyncify.state === Asyncify.State.Rewinding;
    var held = gate && frame >= gate.until;
    var wantsPaint = !gate && !MunchorFrames.sleptThisFrame;
    if (!waking) MunchorFrames.frameEnded(MunchorFrames.sleptThisFrame, frameLength);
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
    if (!waking) {
      MunchorSurfaces.show();
      MunchorFrames.due = -1;
    }
    if (!waking && window.munchorFrameGate) return;
    Asyncify.handleSleep(MunchorFrames.afterPaint);
  },
});
