// key-queue.js: the keys the page presses for the player (a swipe's arrow,
// a letter typed on a phone's keyboard, a thumb button's key, the pause of
// a page left), put into SDL's event queue a step at a time so that the
// game takes each, and a real key pressed while some still wait kept
// behind them.  The key codes the page presses stand here once.  Loaded as
// a --pre-js file, before touch.js, thumbs.js and leaving.js, which press
// their keys through it.
var MunchorKeys = {
  // SDL takes a key's code from the DOM's keyCode, as for a real key.
  codes: {
    backspace: 8, enter: 13, shift: 16, escape: 27, space: 32,
    left: 37, up: 38, right: 39, down: 40, p: 80,
  },

  // SDL applies every waiting event to the key and button states at each
  // frame's start, and the game takes one event a frame: a press and its
  // release sent together would cancel out.  So a press goes out as steps:
  // the release follows once the game has taken the press and held it for
  // a few frames, and the next press waits for the release to be taken.
  holdFrames: 3,
  steps: [],          // {events, taken}: the events of a step, and what to call once the game has them
  framesToWait: 0,
  sent: null,         // the step put in SDL's queue last, until the game has taken it

  // Sends the steps (each a list of events) in turn; `taken`, if given, is
  // called once the game has taken the last of them.
  send: function (steps, taken) {
    var self = MunchorKeys;
    steps.forEach(function (events, at) {
      self.steps.push({ events: events, taken: at === steps.length - 1 ? taken : null });
    });
    self.sendNextStep();
  },

  sendNextStep: function () {
    var self = MunchorKeys;
    if (self.framesToWait > 0 || !self.steps.length || SDL.events.length) return;
    self.sent = self.steps.shift();
    self.sent.events.forEach(function (event) { SDL.events.push(event); });
    self.framesToWait = self.holdFrames;
  },

  key: function (type, keyCode) { return { type: type, keyCode: keyCode }; },

  // A key pressed and released, with Shift held around it when `shifted`.
  pressKey: function (keyCode, shifted, taken) {
    var self = MunchorKeys;
    var down = [self.key('keydown', keyCode)];
    var up = [self.key('keyup', keyCode)];
    if (shifted) {
      down.unshift(self.key('keydown', self.codes.shift));
      up.push(self.key('keyup', self.codes.shift));
    }
    self.send([down, up], taken);
  },

  // A real key pressed while presses made here still wait would overtake
  // them in SDL's queue (a phone's Return after the last letter typed): it
  // waits behind them instead, its release and its character with it.
  keysWaiting: {},   // key code -> true while that real key's press waits here
  pressWaiting: false,  // the last real key press waits here: so does its keypress

  onRealKey: function (event) {
    var self = MunchorKeys;
    if (typeof SDL === 'undefined' || !SDL.events) return;
    if (event.type === 'keypress') {
      if (self.pressWaiting) event.stopImmediatePropagation();
      return;
    }
    var code = event.keyCode;
    if (event.type === 'keydown') {
      self.pressWaiting = self.steps.length > 0;
      if (!self.pressWaiting) return;
      self.keysWaiting[code] = true;
    } else if (!self.keysWaiting[code]) {
      return;
    } else {
      delete self.keysWaiting[code];
    }
    // SDL would take it from the page at once: it sees the copy in its turn.
    event.stopImmediatePropagation();
    event.preventDefault();
    self.send([[{ type: event.type, keyCode: code, location: event.location }]]);
  },

  // The game's report comes after each frame: the game has taken what it
  // found in the queue at the frame's start.
  onReport: function () {
    var self = MunchorKeys;
    if (typeof SDL === 'undefined' || !SDL.events) return;
    var sent = self.sent;
    if (sent && sent.events.every(function (event) { return SDL.events.indexOf(event) < 0; })) {
      self.sent = null;
      if (sent.taken) sent.taken();
    }
    if (self.framesToWait > 0) self.framesToWait--;
    self.sendNextStep();
  },
};

['keydown', 'keyup', 'keypress'].forEach(function (type) {
  window.addEventListener(type, MunchorKeys.onRealKey, true);
});
window.addEventListener('munchor-report', MunchorKeys.onReport);
