// Surfaces: the browser's SDL keeps each surface's picture in a canvas of its
// own, draws every fill and blit with a canvas call (each of which the
// browser then paints on the page call by call) and copies a picture between
// the canvas and memory at every lock.  Here a surface's picture is its
// pixels in the program's memory, as on the desktop: fills, blits, copies
// and locks work on those bytes (every blit and fill is web/blits.cpp's,
// which also keeps each surface's blit card: this file tells it what it
// knows of a surface), and presenting the screen puts its pixels on the
// page's canvas in one call.  A picture that the emulation itself draws on a
// canvas (a decoded image) is read into memory once, the first time it is
// used.  A frame presented is put on the canvas when the browser could next
// show it: when the game sleeps or the page hears of the frame.  A picture
// presented and drawn over before then (the death sequence presents the
// still maze and then "GAME OVER" over it) is never seen, in the browser as
// on the desktop, and is not put at all.  In Chromium the page's canvas is
// "desynchronized": a put reaches the screen without the page's own frame
// (its style, layout and commit, during which the game would wait for the
// browser's compositor).  Only there: WebKit's compositor crashes now and
// then on such a canvas, and Firefox ignores the wish.
mergeInto(LibraryManager.library, {
  $MunchorSurfaces__deps: ['$SDL', 'malloc', 'free', 'ChangedRows', 'BlankBlitCard', 'WriteBlitCard',
                            'PictureChanged'],
  $MunchorSurfaces__postset: 'MunchorSurfaces.start();',
  $MunchorSurfaces: {
    start: function() {
      // Asked before the emulation asks for the canvas' context, which then
      // gets this one.
      if (Module['canvas'] && navigator.userAgentData)
        Module['canvas'].getContext('2d', { desynchronized: true });
      // Every surface the emulation makes starts with a blank card: not
      // known to the blits in memory until this file has its picture.
      var make = SDL.makeSurface;
      SDL.makeSurface = function(width, height, flags, usePageCanvas) {
        var surf = make.apply(SDL, arguments);
        _BlankBlitCard(surf);
        // A new video mode clears the page's canvas.
        if (usePageCanvas) MunchorSurfaces.canvasCopy.valid = false;
        return surf;
      };
      // A browser that drops a canvas' picture (its context lost and made
      // again) has it blank: the next frame is put whole.
      if (Module['canvas']) {
        Module['canvas'].addEventListener('contextrestored', MunchorSurfaces.canvasCleared);
      }
    },

    canvasCleared: function() {
      MunchorSurfaces.canvasCopy.valid = false;
      var screen = SDL.screen && SDL.surfaces[SDL.screen];
      if (screen) {
        screen.munchorShown = false;
        MunchorSurfaces.card(screen);
      }
    },

    // Tells web/blits.cpp what this file knows of the surface now: whether
    // its picture is 32-bit colours in memory, has a colour key, and must be
    // kept aside (willChange) before it is drawn on.
    card: function(surfData) {
      var inMemory = surfData.munchorOwned && surfData.buffer && !surfData.munchorColours
                     && MunchorSurfaces.bytesPerPixel(surfData) === 4;
      var watched = surfData.munchorWaiting === 'screen' || surfData.munchorShown;
      _WriteBlitCard(surfData.surf, inMemory ? 1 : 0, surfData.munchorKeyed ? 1 : 0, watched ? 1 : 0);
    },

    // Makes memory hold the surface's picture, read from its canvas when the
    // emulation drew it there.  The screen is new with each video mode, and
    // black as the desktop's: its memory is opaque from the start, as every
    // later write keeps it.
    own: function(surfData) {
      if (surfData.munchorOwned) return;
      surfData.munchorOwned = true;
      if (surfData.usePageCanvas) {
        var at = surfData.buffer >> 2;
        HEAPU32.fill(0xff000000, at, at + surfData.width * surfData.height);
      } else {
        var image = surfData.ctx.getImageData(0, 0, surfData.width, surfData.height);
        HEAPU8.set(image.data, surfData.buffer);
      }
      MunchorSurfaces.changed(surfData);
    },

    // A surface made here: its memory is the picture, all zero as the
    // desktop's new surfaces are.
    made: function(surf) {
      var surfData = SDL.surfaces[surf];
      HEAPU8.fill(0, surfData.buffer, surfData.buffer + surfData.width * surfData.height * 4);
      surfData.munchorOwned = true;
      MunchorSurfaces.changed(surfData);
      return surf;
    },

    // A surface in the display's format whose picture is only ever in
    // memory: laid out as the emulation's own (SDL.makeSurface), without the
    // canvas and context it makes for each, which cost more than the
    // picture itself for the texts made anew every frame.
    bare: function(width, height, source) {
      var surf = _malloc({{{ C_STRUCTS.SDL_Surface.__size__ }}});
      var pixelFormat = _malloc({{{ C_STRUCTS.SDL_PixelFormat.__size__ }}});
      var buffer = _malloc(width * height * 4);
      // Each field's place in the structures and its value, 32 bits each
      // but the format's two byte counts.
      var surfaceFields = [
        [{{{ C_STRUCTS.SDL_Surface.flags }}}, 0],
        [{{{ C_STRUCTS.SDL_Surface.format }}}, pixelFormat],
        [{{{ C_STRUCTS.SDL_Surface.w }}}, width],
        [{{{ C_STRUCTS.SDL_Surface.h }}}, height],
        [{{{ C_STRUCTS.SDL_Surface.pitch }}}, width * 4],
        [{{{ C_STRUCTS.SDL_Surface.pixels }}}, buffer],
        [{{{ C_STRUCTS.SDL_Surface.clip_rect + C_STRUCTS.SDL_Rect.x }}}, 0],
        [{{{ C_STRUCTS.SDL_Surface.clip_rect + C_STRUCTS.SDL_Rect.y }}}, 0],
        [{{{ C_STRUCTS.SDL_Surface.clip_rect + C_STRUCTS.SDL_Rect.w }}}, Module['canvas'].width],
        [{{{ C_STRUCTS.SDL_Surface.clip_rect + C_STRUCTS.SDL_Rect.h }}}, Module['canvas'].height],
        [{{{ C_STRUCTS.SDL_Surface.refcount }}}, 1],
      ];
      var formatFields = [
        [{{{ C_STRUCTS.SDL_PixelFormat.format }}}, {{{ cDefine('SDL_PIXELFORMAT_RGBA8888') }}}],
        [{{{ C_STRUCTS.SDL_PixelFormat.palette }}}, 0],
        [{{{ C_STRUCTS.SDL_PixelFormat.Rmask }}}, 0x000000ff],
        [{{{ C_STRUCTS.SDL_PixelFormat.Gmask }}}, 0x0000ff00],
        [{{{ C_STRUCTS.SDL_PixelFormat.Bmask }}}, 0x00ff0000],
        [{{{ C_STRUCTS.SDL_PixelFormat.Amask }}}, 0xff000000 | 0],
      ];
      surfaceFields.forEach(function(field) { HEAP32[(surf + field[0]) >> 2] = field[1]; });
      formatFields.forEach(function(field) { HEAP32[(pixelFormat + field[0]) >> 2] = field[1]; });
      HEAP8[pixelFormat + {{{ C_STRUCTS.SDL_PixelFormat.BitsPerPixel }}}] = 32;
      HEAP8[pixelFormat + {{{ C_STRUCTS.SDL_PixelFormat.BytesPerPixel }}}] = 4;
      SDL.surfaces[surf] = {
        width: width, height: height, canvas: null, ctx: null, surf: surf, buffer: buffer,
        pixelFormat: pixelFormat, alpha: 255, flags: 0, locked: 0, usePageCanvas: false,
        source: source, munchorOwned: true,
        isFlagSet: function(flag) { return 0; },
      };
      _BlankBlitCard(surf);
      MunchorSurfaces.card(SDL.surfaces[surf]);
      return surf;
    },

    // As the surface's pixel format says: 1 for an 8-bit surface or bitmap.
    bytesPerPixel: function(surfData) {
      return {{{ makeGetValue('surfData.pixelFormat', C_STRUCTS.SDL_PixelFormat.BytesPerPixel, 'i8', null, 1) }}};
    },

    // The picture as 32-bit colours, row after row: { words, at } with the
    // first pixel at words[at].  A bitmap whose memory holds the file's own
    // values (web/bitmaps.js) keeps its colours beside them.
    colours: function(surfData) {
      if (surfData.munchorColours) return { words: surfData.munchorColours, at: 0 };
      return { words: HEAPU32, at: surfData.buffer >> 2 };
    },

    // Called before the pixels change (by web/blits.cpp for a watched
    // surface only).  The screen's picture presented and not yet put is
    // kept aside first: the browser has still to show it.
    willChange: function(surfData) {
      MunchorSurfaces.own(surfData);
      if (surfData.munchorWaiting === 'screen') {
        var bytes = surfData.width * surfData.height * 4, kept = MunchorSurfaces.kept;
        if (kept.bytes !== bytes) {
          if (kept.at) _free(kept.at);
          kept.at = _malloc(bytes);
          kept.bytes = bytes;
        }
        HEAPU8.copyWithin(kept.at, surfData.buffer, surfData.buffer + bytes);
        surfData.munchorWaiting = 'kept';
      }
      surfData.munchorShown = false;
      MunchorSurfaces.card(surfData);
    },

    // Called after the pixels change: what was learnt of them is forgotten.
    changed: function(surfData) {
      _PictureChanged(surfData.surf);
      surfData.munchorShown = false;
      MunchorSurfaces.card(surfData);
    },

    // The screen presented: put on the page's canvas when the browser can
    // next show it (`show`), unless the canvas holds these pixels already.
    // What waits is 'screen' (its pixels as they are) or 'kept' (drawn over
    // since, kept aside by willChange).
    waiting: null,
    // The one picture kept aside, in memory: { at, bytes, image }.
    kept: { at: 0, bytes: 0, image: null },
    // A copy of what the page's canvas holds ({ at, bytes, valid }), so that
    // only the rows that changed are put: a still frame (a death frame's
    // maze, a menu) changes a few.  A frame that changed nearly every row
    // (play scrolls the maze) is put whole, and so are the next few without
    // a look; then the copy is made again and looked at.
    canvasCopy: { at: 0, bytes: 0, valid: false },
    changedFrom: 0,   // memory for ChangedRows' first row
    putsUnlooked: 0,
    PutsBeforeLookingAgain: 8,
    present: function(surfData) {
      MunchorSurfaces.own(surfData);
      if (surfData.munchorShown) {
        surfData.munchorWaiting = null;
      } else {
        surfData.munchorWaiting = 'screen';
        if (!MunchorSurfaces.waiting) queueMicrotask(MunchorSurfaces.show);
        MunchorSurfaces.waiting = surfData;
      }
      MunchorSurfaces.card(surfData);
    },

    // Puts the picture presented last on the page's canvas, straight from
    // memory.  Runs as soon as the game sleeps (a microtask: the game's
    // code has unwound) and when the page hears of a frame.
    show: function() {
      var surfData = MunchorSurfaces.waiting;
      MunchorSurfaces.waiting = null;
      if (!surfData || !surfData.munchorWaiting || SDL.surfaces[surfData.surf] !== surfData) return;
      var kept = surfData.munchorWaiting === 'kept', holder = kept ? MunchorSurfaces.kept : surfData;
      surfData.munchorWaiting = null;
      var at = kept ? holder.at : surfData.buffer;
      var image = holder.image;
      // Memory that grew is a new buffer: the picture's view is made again.
      if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== at
          || image.width !== surfData.width || image.height !== surfData.height) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, surfData.width * surfData.height * 4),
                              surfData.width, surfData.height);
        holder.image = image;
      }
      MunchorSurfaces.put(surfData, image, at);
      surfData.munchorShown = !kept;
      MunchorSurfaces.card(surfData);
    },

    // Puts the picture at `at` (its view `image`) on the page's canvas, the
    // rows that changed or the whole of it.
    put: function(surfData, image, at) {
      var self = MunchorSurfaces, copy = self.canvasCopy;
      var width = surfData.width, height = surfData.height, bytes = width * height * 4;
      if (copy.bytes !== bytes) {
        if (copy.at) _free(copy.at);
        copy.at = _malloc(bytes);
        copy.bytes = bytes;
        copy.valid = false;
        if (!self.changedFrom) self.changedFrom = _malloc(4);
      }
      var first = 0, rows = height;
      if (copy.valid) {
        rows = _ChangedRows(at, copy.at, width, height, self.changedFrom);
        first = HEAP32[self.changedFrom >> 2];
        if (rows > height * 3 / 4) {
          copy.valid = false;
          self.putsUnlooked = self.PutsBeforeLookingAgain;
        }
      } else if (self.putsUnlooked > 0) {
        self.putsUnlooked--;
      } else {
        HEAPU8.copyWithin(copy.at, at, at + bytes);
        copy.valid = true;
      }
      if (rows === height) surfData.ctx.putImageData(image, 0, 0);
      else if (rows > 0) surfData.ctx.putImageData(image, 0, 0, 0, first, width, rows);
    },
  },

  // The page is told of each frame after it is presented (web/page.js and
  // the tests read the canvas then): the frame is put on the canvas first.
  ShowPresentedFrame__deps: ['$MunchorSurfaces'],
  ShowPresentedFrame: function() {
    MunchorSurfaces.show();
  },

  SDL_CreateRGBSurface__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_CreateRGBSurface: function(flags, width, height, depth, rmask, gmask, bmask, amask) {
    return MunchorSurfaces.made(SDL.makeSurface(width, height, flags, false, 'CreateRGBSurface',
                                                rmask, gmask, bmask, amask));
  },

  // A copy in the display's format, whatever the picture's depth.
  SDL_ConvertSurface__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_ConvertSurface: function(surf, format, flags) {
    var from = SDL.surfaces[surf];
    if (!from) return 0;
    MunchorSurfaces.own(from);
    var copy = MunchorSurfaces.made(SDL.makeSurface(from.width, from.height, 0, false, 'copy:' + from.source));
    var colours = MunchorSurfaces.colours(from), count = from.width * from.height;
    var to = SDL.surfaces[copy].buffer >> 2;
    if (colours.words === HEAPU32) HEAPU32.copyWithin(to, colours.at, colours.at + count);
    else HEAPU32.set(colours.words.subarray(colours.at, colours.at + count), to);
    return copy;
  },

  // A surface web/blits.cpp is to draw, or draw on, whose card does not
  // say that its picture is in memory: it is, from now on, unless it is not
  // 32-bit colours (a bitmap that keeps its file's own values, drawn only
  // once SDL_DisplayFormat has copied it), which is said once.
  PictureToMemory__deps: ['$SDL', '$MunchorSurfaces'],
  PictureToMemory: function(surf) {
    var surfData = SDL.surfaces[surf];
    if (!surfData || !surfData.buffer) return;
    MunchorSurfaces.own(surfData);
    MunchorSurfaces.card(surfData);
    if ((surfData.munchorColours || MunchorSurfaces.bytesPerPixel(surfData) !== 4) && !surfData.munchorRefused) {
      surfData.munchorRefused = true;
      err('A ' + surfData.width + 'x' + surfData.height + ' picture not in the display\'s format is not drawn'
          + ' (SDL_DisplayFormat makes a copy that is)');
    }
  },

  // A watched surface is about to change (web/blits.cpp).
  SurfaceWillChange__deps: ['$SDL', '$MunchorSurfaces'],
  SurfaceWillChange: function(surf) {
    MunchorSurfaces.willChange(SDL.surfaces[surf]);
  },

  // The pixels are in memory already: a lock only makes sure of it.
  SDL_LockSurface__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_LockSurface: function(surf) {
    var surfData = SDL.surfaces[surf];
    if (!surfData || !surfData.buffer) return -1;
    MunchorSurfaces.willChange(surfData);
    surfData.locked++;
    return 0;
  },

  SDL_UnlockSurface__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_UnlockSurface: function(surf) {
    var surfData = SDL.surfaces[surf];
    if (!surfData || !surfData.locked) return;
    surfData.locked--;
    MunchorSurfaces.changed(surfData);
  },

  // The one call that puts a frame on the page.
  SDL_Flip__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_Flip: function(surf) {
    var surfData = SDL.surfaces[surf];
    if (!surfData) return -1;
    if (surf === SDL.screen) MunchorSurfaces.present(surfData);
    return 0;
  },

  SDL_UpdateRect__deps: ['SDL_Flip'],
  SDL_UpdateRect: function(surf, x, y, w, h) {
    _SDL_Flip(surf);
  },
});
