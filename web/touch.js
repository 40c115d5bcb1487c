// touch.js: the game on a touch screen.  Touches anywhere on the page are
// the game's, the black bands around the frame included (where a thumb
// rests), except those on the page's own buttons.  A tap is a left click
// where it touches (the game drops one off its frame); a swipe steers
// Munchor, an arrow key pressed in the swipe's main direction (a finger
// that turns presses the new direction once it has gone far enough that
// way, so one touch can steer round several corners).  While the name
// entry shows, a tap focuses a hidden text field so that the device brings
// up its keyboard (a phone opens it only for a focus made inside a touch);
// what is typed there reaches the game as key presses, in the order typed.
// The browser's own gestures on a touch (scrolling, zooming, selecting)
// never start, and SDL's own handling of touches (a press at the first
// touch, which would click under every swipe) never sees them.  Loaded as
// a --pre-js file, after key-queue.js, which sends its clicks and keys.
var MunchorTouch = {
  // A move this far (CSS pixels) from where the finger came down is a swipe.
  swipeDistance: 24,
  start: null,   // {x, y, id} of the finger, or null between touches
  swiped: null,  // the direction this touch last pressed
  field: null,
  realKeyDown: false,

  // The keys a touch presses (web/key-queue.js sends them).
  arrowCodes: { left: MunchorKeys.codes.left, up: MunchorKeys.codes.up,
                right: MunchorKeys.codes.right, down: MunchorKeys.codes.down },

  click: function (x, y) {
    var at = { button: 0, pageX: x + window.scrollX, pageY: y + window.scrollY };
    MunchorKeys.send([[Object.assign({ type: 'mousemove' }, at), Object.assign({ type: 'mousedown' }, at)],
                      [Object.assign({ type: 'mouseup' }, at)]]);
  },

  // The main direction of a move, once it is long enough.
  direction: function (dx, dy) {
    if (Math.max(Math.abs(dx), Math.abs(dy)) < MunchorTouch.swipeDistance) return null;
    if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 'left' : 'right';
    return dy < 0 ? 'up' : 'down';
  },

  // The page's own controls (buttons, the name field, the cover shown
  // when the game has ended) take their touches themselves.
  pageControls: 'button, input, #ended',

  isGameTouch: function (event) {
    var target = event.target;
    return !(target && target.closest && target.closest(MunchorTouch.pageControls));
  },

  onTouch: function (event) {
    if (!MunchorTouch.isGameTouch(event)) return;
    // Neither the browser (scrolling, zooming) nor SDL sees the touch.
    event.preventDefault();
    if (typeof SDL === 'undefined' || !SDL.events) return;
    event.stopPropagation();
    var touch = event.changedTouches[0];
    if (!touch) return;
    var self = MunchorTouch;
    if (event.type === 'touchstart') {
      if (self.start) return;  // a second finger changes nothing
      self.start = { x: touch.clientX, y: touch.clientY, id: touch.identifier };
      self.swiped = null;
      return;
    }
    if (!self.start || touch.identifier !== self.start.id) return;
    var way = self.direction(touch.clientX - self.start.x, touch.clientY - self.start.y);
    if (event.type === 'touchmove') {
      if (!way) return;
      // One press a direction: a finger going on the same way presses
      // nothing more, one turning presses the new way.
      if (way !== self.swiped) MunchorKeys.pressKey(self.arrowCodes[way], false);
      self.swiped = way;
      self.start = { x: touch.clientX, y: touch.clientY, id: touch.identifier };
      return;
    }
    // touchend or touchcancel.  A quick flick may be lifted before any move
    // reached the swipe's distance: its end decides its direction.
    var tapped = event.type === 'touchend' && !self.swiped && !way;
    if (event.type === 'touchend' && !self.swiped && way) MunchorKeys.pressKey(self.arrowCodes[way], false);
    self.start = null;
    if (!tapped) return;
    self.click(touch.clientX, touch.clientY);
    // A tap is a user's gesture: the one moment a page may bring up the
    // device's keyboard.
    if (Module.munchorScreen === 'NameInputScreen') self.showKeyboard();
  },

  makeField: function () {
    var field = document.createElement('input');
    field.type = 'text';
    field.id = 'munchor-name-keys';
    field.autocomplete = 'off';
    field.setAttribute('autocapitalize', 'characters');
    field.setAttribute('aria-label', 'Name');
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;' +
                          'border:0;padding:0;font-size:16px;';
    // A placeholder character, so that Backspace on an empty name still
    // reaches the field as an edit.
    field.value = ' ';
    field.addEventListener('keydown', function (event) {
      // A real key reaches SDL on its own; only the device keyboard's
      // unidentified keys (code 229) are taken from the text.
      MunchorTouch.realKeyDown = event.keyCode !== 229 && event.keyCode !== 0;
    });
    field.addEventListener('input', MunchorTouch.onText);
    document.body.appendChild(field);
    return field;
  },

  onText: function (event) {
    var self = MunchorTouch;
    var field = self.field;
    var typedByKey = self.realKeyDown;
    self.realKeyDown = false;
    var text = field.value;
    field.value = ' ';
    if (typedByKey) return;
    if (event.inputType === 'deleteContentBackward' || text.length === 0) {
      MunchorKeys.pressKey(MunchorKeys.codes.backspace, false);
      return;
    }
    if (event.inputType === 'insertLineBreak') {
      MunchorKeys.pressKey(MunchorKeys.codes.enter, false);
      return;
    }
    var typed = text.replace(/^ /, '');
    for (var i = 0; i < typed.length; i++) {
      var c = typed.charAt(i);
      var code = c.toUpperCase().charCodeAt(0);
      if (c === ' ' || (c >= '0' && c <= '9')) MunchorKeys.pressKey(code, false);
      else if (c >= 'a' && c <= 'z') MunchorKeys.pressKey(code, false);
      else if (c >= 'A' && c <= 'Z') MunchorKeys.pressKey(code, true);
      else if (c === '\n') MunchorKeys.pressKey(MunchorKeys.codes.enter, false);
    }
  },

  // Called inside a tap: a field focused already (its keyboard put away by
  // the player since) is focused anew, which brings the keyboard back.
  showKeyboard: function () {
    var self = MunchorTouch;
    if (!self.field) self.field = self.makeField();
    if (document.activeElement === self.field) self.field.blur();
    self.field.value = ' ';
    self.field.focus({ preventScroll: true });
  },

  hideKeyboard: function () {
    var self = MunchorTouch;
    if (self.field && document.activeElement === self.field) {
      self.field.blur();
      if (Module['canvas']) Module['canvas'].focus({ preventScroll: true });
    }
  },

  // The game's report comes after each frame and tells which screen shows.
  onReport: function () {
    if (Module.munchorScreen !== 'NameInputScreen') MunchorTouch.hideKeyboard();
  },
};

['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
  window.addEventListener(type, MunchorTouch.onTouch, { capture: true, passive: false });
});
window.addEventListener('munchor-report', MunchorTouch.onReport);
