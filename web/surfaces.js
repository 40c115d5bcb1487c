// Surfaces: the browser's SDL keeps each surface's picture in a canvas of its
// own, draws every fill and blit with a canvas call (each of which the
// browser then paints on the page call by call) and copies a picture between
// the canvas and memory at every lock.  Here a surface's picture is its
// pixels in the program's memory, as on the desktop: fills, copies and locks
// work on those bytes (blits and fills: web/blits.cpp, reading each
// surface's blit card that this file keeps; web/blits.js for the rest),
// and presenting the screen puts its pixels on the page's canvas in one
// call.  A picture that the emulation
// itself draws on a canvas (a decoded image) is read into memory once, the
// first time it is used.  A frame presented is put on the canvas when the
// browser could next show it: when the game sleeps or the page hears of
// the frame.  A picture presented and drawn over before then (the death
// sequence presents the still maze and then "GAME OVER" over it) is never
// seen, in the browser as on the desktop, and is not put at all.  In
// Chromium the page's canvas is
// "desynchronized": a put reaches the screen without the page's own frame
// (its style, layout and commit, during which the game would wait for the
// browser's compositor).  Only there: WebKit's compositor crashes now and
// then on such a canvas, and Firefox ignores the wish.
mergeInto(LibraryManager.library, {
  $MunchorSurfaces__deps: ['$SDL', 'malloc', 'free', 'ChangedRows'],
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
        MunchorSurfaces.blankCard(surf);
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

    // The blit card (web/blits.cpp): two words of the SDL_Surface.
    // `lock_data`: 1 the picture is 32-bit colours in memory and the
    // surface has no clip rectangle, 2 it has a colour key, 4 whether it is
    // all opaque is known, 8 it is, 16 this file must hear before it is
    // drawn on; the surface alpha in bits 8-15.  `userdata`: the picture's
    // runs of pixels (a text's, web/fonts.js) or 0.
    CardKnown: 1, CardKeyed: 2, CardOpaqueKnown: 4, CardOpaque: 8, CardWatched: 16,
    cardAt: function(surf) { return (surf + {{{ C_STRUCTS.SDL_Surface.lock_data }}}) >> 2; },
    runsAt: function(surf) { return (surf + {{{ C_STRUCTS.SDL_Surface.userdata }}}) >> 2; },
    blankCard: function(surf) {
      HEAPU32[MunchorSurfaces.cardAt(surf)] = 255 << 8;
      HEAPU32[MunchorSurfaces.runsAt(surf)] = 0;
    },
    // Writes what the card says from what this file knows now; whether the
    // picture is opaque, and its runs, are kept on the card alone.
    card: function(surfData) {
      var self = MunchorSurfaces, at = self.cardAt(surfData.surf);
      var known = surfData.munchorOwned && surfData.buffer && !surfData.munchorColours
                  && !surfData.clipRect && self.bytesPerPixel(surfData) === 4;
      var watched = surfData.munchorWaiting === 'screen' || surfData.munchorShown;
      var alpha = surfData.alpha === undefined ? 255 : surfData.alpha & 0xff;
      HEAPU32[at] = (known ? self.CardKnown : 0) | (surfData.munchorKeyed ? self.CardKeyed : 0)
                    | (HEAPU32[at] & (self.CardOpaqueKnown | self.CardOpaque))
                    | (watched ? self.CardWatched : 0) | (alpha << 8);
    },
    runs: function(surfData) { return HEAPU32[MunchorSurfaces.runsAt(surfData.surf)]; },
    setRuns: function(surfData, runs) { HEAPU32[MunchorSurfaces.runsAt(surfData.surf)] = runs; },
    setOpaque: function(surfData, opaque) {
      var self = MunchorSurfaces, at = self.cardAt(surfData.surf);
      HEAPU32[at] = (HEAPU32[at] & ~self.CardOpaque) | self.CardOpaqueKnown | (opaque ? self.CardOpaque : 0);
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
      MunchorSurfaces.blankCard(surf);
      MunchorSurfaces.card(SDL.surfaces[surf]);
      return surf;
    },

    bytesPerPixel: function(surfData) {
      return surfData.munchorBytesPerPixel || (surfData.flags & 0x00200000 /* SDL_HWPALETTE */ ? 1 : 4);
    },

    // The picture as 32-bit colours, row after row: { words, at } with the
    // first pixel at words[at].  A bitmap whose memory holds the file's own
    // values (web/bitmaps.js) keeps its colours beside them.
    colours: function(surfData) {
      if (surfData.munchorColours) return { words: surfData.munchorColours, at: 0 };
      return { words: HEAPU32, at: surfData.buffer >> 2 };
    },

    // Called before the pixels change (web/blits.cpp: for a watched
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
    // (A surface's runs, { at } in memory as web/blits.cpp lists them,
    // belong to whoever found them.)
    changed: function(surfData) {
      var self = MunchorSurfaces;
      HEAPU32[self.cardAt(surfData.surf)] &= ~(self.CardOpaqueKnown | self.CardOpaque);
      self.setRuns(surfData, 0);
      surfData.munchorShown = false;
      self.card(surfData);
    },

    // True when no pixel of the picture is see-through, learnt once.
    opaque: function(surfData) {
      var self = MunchorSurfaces, card = HEAPU32[self.cardAt(surfData.surf)];
      if (card & self.CardOpaqueKnown) return !!(card & self.CardOpaque);
      var colours = self.colours(surfData), words = colours.words;
      var end = colours.at + surfData.width * surfData.height, at = colours.at;
      while (at < end && words[at] >>> 24 === 255) at++;
      self.setOpaque(surfData, at === end);
      return at === end;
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

  // A watched surface is about to change (web/blits.cpp).
  SurfaceWillChange__deps: ['$SDL', '$MunchorSurfaces'],
  SurfaceWillChange: function(surf) {
    MunchorSurfaces.willChange(SDL.surfaces[surf]);
  },

  // The clip rectangle as the emulation keeps it; the card says whether
  // there is one.
  SDL_SetClipRect__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_SetClipRect: function(surf, rect) {
    var surfData = SDL.surfaces[surf];
    if (!surfData) return;
    if (rect) {
      surfData.clipRect = SDL.intersectionOfRects({ x: 0, y: 0, w: surfData.width, h: surfData.height },
                                                  SDL.loadRect(rect));
    } else {
      delete surfData.clipRect;
    }
    MunchorSurfaces.card(surfData);
  },

  // A fill the card does not cover (web/blits.cpp fills the others).
  FillInBrowser__deps: ['$SDL', '$MunchorSurfaces'],
  FillInBrowser: function(surf, rect, colour) {
    var surfData = SDL.surfaces[surf];
    if (!surfData) return -1;
    MunchorSurfaces.willChange(surfData);
    var r = rect ? SDL.loadRect(rect) : { x: 0, y: 0, w: surfData.width, h: surfData.height };
    if (surfData.clipRect) {
      r = SDL.intersectionOfRects(surfData.clipRect, r);
      if (rect) SDL.updateRect(rect, r);
    }
    r = SDL.intersectionOfRects({ x: 0, y: 0, w: surfData.width, h: surfData.height }, r);
    var bytes = MunchorSurfaces.bytesPerPixel(surfData);
    // Rows as wide as the surface are one run of memory, filled at once.
    var rows = r.w === surfData.width ? 1 : r.h, length = r.w === surfData.width ? r.w * r.h : r.w;
    for (var y = r.y; y < r.y + rows; y++) {
      var row = y * surfData.width + r.x;
      if (bytes === 1) HEAPU8.fill(colour & 0xff, surfData.buffer + row, surfData.buffer + row + length);
      else HEAPU32.fill(colour >>> 0, (surfData.buffer >> 2) + row, (surfData.buffer >> 2) + row + length);
    }
    MunchorSurfaces.changed(surfData);
    return 0;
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

  SDL_UpdateRects__deps: ['SDL_Flip'],
  SDL_UpdateRects: function(surf, count, rects) {
    _SDL_Flip(surf);
  },
});
