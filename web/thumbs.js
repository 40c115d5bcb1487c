// thumbs.js: the game's keys under a player's thumbs on a touch screen,
// which has no keyboard for them: Pause (Space), Music (P) and Quit (Esc),
// in the black band below the frame (beside it when the screen lies on its
// side; thumbs.css places them).  Each sends the very key a desktop player
// presses, so the game's own rules apply; Quit asks first, as its key ends
// the whole game.  Nothing shows on a screen without touch.  Loaded as a
// --pre-js file, after key-queue.js, which sends its presses.
var MunchorThumbs = {
  buttons: [
    { id: 'thumb-pause', label: 'Pause', keyCode: MunchorKeys.codes.space },
    { id: 'thumb-music', label: 'Music', keyCode: MunchorKeys.codes.p },
    { id: 'thumb-quit', label: 'Quit', keyCode: MunchorKeys.codes.escape, question: 'Quit the game?' },
  ],

  isTouchScreen: function () {
    return navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  },

  press: function (button) {
    if (button.question && !window.confirm(button.question)) return;
    MunchorKeys.pressKey(button.keyCode, false);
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
    document.body.appendChild(bar);
  },
};

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', MunchorThumbs.make);
else MunchorThumbs.make();
