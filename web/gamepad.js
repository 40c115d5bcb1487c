// gamepad.js: a gamepad as the game's joysticks.  The game opens its
// joysticks once, at start-up, but a browser shows no gamepad to a page
// before the player connects it or presses one of its buttons, and Chrome
// lists empty slots as null, which the emulation counts as joysticks it then
// fails to open.  Here every slot of the Gamepad API (at least the first)
// is a joystick that opens at once and reads as centred with no button down
// until a gamepad fills it; the emulation's state is taken up quietly when
// one arrives, so that its arrival floods the event queue with nothing.  On
// a gamepad with the standard layout the direction pad steers as the left
// stick does.  The emulation asks the browser for its gamepads at every
// event it polls and every joystick call, several times a frame: here it
// asks once in each turn of the page and keeps that list for the turn.
// Loaded as a --js-library file; it replaces the emulation's joystick calls
// of the same names.
mergeInto(LibraryManager.library, {
  $MunchorGamepads__deps: ['$SDL'],
  $MunchorGamepads__postset: 'MunchorGamepads.askBrowser = SDL.getGamepads;' +
                             'SDL.getGamepads = MunchorGamepads.listThisTurn;',
  $MunchorGamepads: {
    opened: {},  // joystick handle (slot + 1) -> true
    askBrowser: null,
    listed: null,  // the browser's list, until this turn of the page ends
    listThisTurn: function () {
      if (!MunchorGamepads.listed) {
        MunchorGamepads.listed = MunchorGamepads.askBrowser();
        queueMicrotask(function () { MunchorGamepads.listed = null; });
      }
      return MunchorGamepads.listed;
    },
    // The standard layout's direction pad: up, down, left, right.
    padUp: 12, padDown: 13, padLeft: 14, padRight: 15,

    slotCount: function () { return Math.max(1, SDL.getGamepads().length); },

    pad: function (joystick) {
      var gamepad = SDL.getGamepad(joystick - 1);
      return gamepad || null;
    },

    // Takes up a gamepad that has come into an opened slot without events,
    // then lets the emulation compare later states as it does.
    adopt: function () {
      for (var joystick in MunchorGamepads.opened) {
        if (SDL.lastJoystickState.hasOwnProperty(joystick)) continue;
        var gamepad = MunchorGamepads.pad(joystick);
        if (gamepad) SDL.recordJoystickState(joystick, gamepad);
      }
    },
  },

  SDL_NumJoysticks__deps: ['$MunchorGamepads'],
  SDL_NumJoysticks__sig: 'i',
  SDL_NumJoysticks: function () {
    return MunchorGamepads.slotCount();
  },

  SDL_JoystickOpen__deps: ['$MunchorGamepads'],
  SDL_JoystickOpen__sig: 'ii',
  SDL_JoystickOpen: function (deviceIndex) {
    if (deviceIndex < 0 || deviceIndex >= MunchorGamepads.slotCount()) return 0;
    var joystick = deviceIndex + 1;
    MunchorGamepads.opened[joystick] = true;
    MunchorGamepads.adopt();
    return joystick;
  },

  SDL_JoystickOpened__deps: ['$MunchorGamepads'],
  SDL_JoystickOpened__sig: 'ii',
  SDL_JoystickOpened: function (deviceIndex) {
    return MunchorGamepads.opened[deviceIndex + 1] ? 1 : 0;
  },

  SDL_JoystickClose__deps: ['$MunchorGamepads'],
  SDL_JoystickClose__sig: 'vi',
  SDL_JoystickClose: function (joystick) {
    delete MunchorGamepads.opened[joystick];
    delete SDL.lastJoystickState[joystick];
  },

  SDL_JoystickUpdate__deps: ['$MunchorGamepads'],
  SDL_JoystickUpdate__sig: 'v',
  SDL_JoystickUpdate: function () {
    MunchorGamepads.adopt();
    SDL.queryJoysticks();
  },

  SDL_JoystickGetAxis__deps: ['$MunchorGamepads'],
  SDL_JoystickGetAxis__sig: 'iii',
  SDL_JoystickGetAxis: function (joystick, axis) {
    var gamepad = MunchorGamepads.pad(joystick);
    if (!gamepad) return 0;
    var value = gamepad.axes.length > axis ? gamepad.axes[axis] : 0;
    if (gamepad.mapping === 'standard' && axis < 2) {
      var g = MunchorGamepads;
      var less = gamepad.buttons[axis === 0 ? g.padLeft : g.padUp];
      var more = gamepad.buttons[axis === 0 ? g.padRight : g.padDown];
      less = less ? SDL.getJoystickButtonState(less) : false;
      more = more ? SDL.getJoystickButtonState(more) : false;
      if (less !== more) value = less ? -1 : 1;
    }
    return SDL.joystickAxisValueConversion(value);
  },
});
