// Fonts: the browser's SDL draws every text in a browser default font, sized
// roughly, and reads the text as UTF-8.  Here a font is the game's own font
// file, handed to the browser as a FontFace; its size, line height and
// baseline follow SDL_ttf (size in pixels at 72 dpi, height from ascent to
// descent as in the font's horizontal header); text is Latin-1 as on the
// desktop; "Solid" renders are hard-edged like SDL_ttf's, "Blended" ones
// smooth.
mergeInto(LibraryManager.library, {
  $MunchorFonts__deps: ['$SDL', '$MunchorSurfaces', 'FindPixelRuns', 'ColourTextPixels', 'free'],
  $MunchorFonts: {
    faces: 0,

    // The game's strings are Latin-1: one byte is one character.
    latin1: function(pointer) {
      var text = '';
      for (var at = pointer; HEAPU8[at]; at++) text += String.fromCharCode(HEAPU8[at]);
      return text;
    },

    // Ascender, descender and units per em from the font's own tables.
    metrics: function(bytes) {
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var tables = view.getUint16(4);
      var found = {};
      for (var t = 0; t < tables; t++) {
        var record = 12 + 16 * t;
        var tag = String.fromCharCode(bytes[record], bytes[record + 1], bytes[record + 2], bytes[record + 3]);
        found[tag] = view.getUint32(record + 8);
      }
      if (found.head === undefined || found.hhea === undefined) return null;
      return {
        unitsPerEm: view.getUint16(found.head + 18),
        ascender: view.getInt16(found.hhea + 4),
        descender: view.getInt16(found.hhea + 6),
      };
    },

    context: function(font) {
      if (!MunchorFonts.measure) {
        MunchorFonts.measure = document.createElement('canvas').getContext('2d');
      }
      // Setting a context's font parses it anew: only when it changes.
      if (MunchorFonts.measuring !== font.css) {
        MunchorFonts.measure.font = font.css;
        MunchorFonts.measuring = font.css;
      }
      return MunchorFonts.measure;
    },

    // What is kept of texts (`map`, a Map or null), begun anew once it holds
    // `MostRendersKept` of them.
    roomIn: function(map) {
      return map && map.size < MunchorFonts.MostRendersKept ? map : new Map();
    },

    // A text's width, measured once: the game sizes the same lines every
    // frame.
    widths: null,   // a Map, made at the first measure
    width: function(font, text) {
      MunchorFonts.widths = MunchorFonts.roomIn(MunchorFonts.widths);
      var key = font.css + ':' + text, width = MunchorFonts.widths.get(key);
      if (width === undefined) {
        width = Math.ceil(MunchorFonts.context(font).measureText(text).width);
        MunchorFonts.widths.set(key, width);
      }
      return width;
    },

    // The game renders the same lines every frame (and each outlined line
    // twice): a finished render's pixels, and what was learnt of them (is it
    // opaque, its runs of pixels for the blits), are kept and copied into
    // each new surface of that text.
    rendered: null,  // a Map, made at the first render
    MostRendersKept: 512,

    // The letters' coverage, drawn by the browser in one ink and read back
    // once for every colour and kind of render of the text: SDL_ttf's
    // letters are the same shape whatever their colour.  (A browser shapes
    // the edges of light and dark letters a little differently; black, the
    // outlines' ink, keeps the outlines exactly as the browser draws them.)
    // { width, height, pixels }: black at the letters' alpha, 32-bit pixels
    // as the surfaces hold them.
    Ink: 'rgb(0,0,0)',
    coverages: null,   // a Map, made at the first render
    coverage: function(font, text) {
      MunchorFonts.coverages = MunchorFonts.roomIn(MunchorFonts.coverages);
      var key = font.css + ':' + text, kept = MunchorFonts.coverages.get(key);
      if (kept) return kept;
      var width = Math.max(1, MunchorFonts.width(font, text)), height = font.height;
      if (!MunchorFonts.scratch) {
        MunchorFonts.scratch = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
      }
      var ctx = MunchorFonts.scratch;
      if (ctx.canvas.width < width) ctx.canvas.width = width;
      if (ctx.canvas.height < height) ctx.canvas.height = height;
      ctx.clearRect(0, 0, width, height);
      ctx.font = font.css;
      ctx.textBaseline = 'alphabetic';
      ctx.fillStyle = MunchorFonts.Ink;
      ctx.fillText(text, 0, font.ascent);
      // The read-back is a fresh copy of its own: kept as it is.
      kept = { width: width, height: height,
               pixels: new Uint32Array(ctx.getImageData(0, 0, width, height).data.buffer) };
      MunchorFonts.coverages.set(key, kept);
      return kept;
    },

    render: function(fontId, textPointer, colour, solid) {
      var font = SDL.fonts[fontId];
      if (!font || !font.css) return 0;
      var text = MunchorFonts.latin1(textPointer);
      var red = HEAPU8[colour], green = HEAPU8[colour + 1], blue = HEAPU8[colour + 2];
      var key = fontId + (solid ? 's' : 'b') + ((red << 16) | (green << 8) | blue) + ':' + text;
      if (!MunchorFonts.rendered) MunchorFonts.rendered = new Map();
      var kept = MunchorFonts.rendered.get(key);
      if (!kept) {
        if (MunchorFonts.rendered.size >= MunchorFonts.MostRendersKept) {
          // A surface still holding a text's runs finds them gone.
          var freed = new Set();
          MunchorFonts.rendered.forEach(function(render) {
            if (!render.runs) return;
            freed.add(render.runs.at);
            _free(render.runs.at);
            render.runs.at = 0;
          });
          MunchorFonts.rendered.clear();
          for (var held in SDL.surfaces) {
            var holder = SDL.surfaces[held];
            if (holder && freed.has(MunchorSurfaces.runs(holder))) MunchorSurfaces.setRuns(holder, 0);
          }
        }
      }
      var letters = kept || MunchorFonts.coverage(font, text);
      var surf = MunchorSurfaces.bare(letters.width, letters.height, 'text');
      var surfData = SDL.surfaces[surf], at = surfData.buffer >> 2;
      HEAPU32.set(letters.pixels, at);
      if (!kept) {
        // The letters in the colour (web/pixel-loops.cpp), kept for the
        // next render of the same text.
        _ColourTextPixels(surfData.buffer, letters.pixels.length, red | (green << 8) | (blue << 16),
                          solid ? 1 : 0);
        kept = { width: letters.width, height: letters.height,
                 pixels: HEAPU32.slice(at, at + letters.pixels.length), opaque: undefined, runs: null };
        MunchorFonts.rendered.set(key, kept);
      }
      if (kept.opaque === undefined) {
        kept.opaque = MunchorSurfaces.opaque(surfData);
        kept.runs = kept.opaque ? null : { at: _FindPixelRuns(surfData.buffer, kept.width, kept.height) };
      }
      MunchorSurfaces.setOpaque(surfData, kept.opaque);
      MunchorSurfaces.setRuns(surfData, kept.runs ? kept.runs.at : 0);
      return surf;
    },
  },

  TTF_OpenFontRW__deps: ['$SDL', '$FS', '$Asyncify', '$MunchorFonts', 'SDL_FreeRW'],
  TTF_OpenFontRW: function(rwopsID, freeSource, size) {
    // Everything happens inside the wait: when the game is wound up again
    // this call only hands back the font.
    return Asyncify.handleSleep(function(wakeUp) {
      var rwops = SDL.rwops[rwopsID];
      var bytes = null;
      try {
        if (rwops && rwops.filename !== undefined) bytes = FS.readFile(rwops.filename);
        else if (rwops && rwops.bytes !== undefined) bytes = HEAPU8.slice(rwops.bytes, rwops.bytes + rwops.count);
      } catch (e) {
        bytes = null;
      }
      if (freeSource) _SDL_FreeRW(rwopsID);
      var metrics = bytes && MunchorFonts.metrics(bytes);
      if (!metrics) {
        setTimeout(function() { wakeUp(0); }, 0);
        return;
      }
      var family = 'MunchorFont' + (++MunchorFonts.faces);
      var face = new FontFace(family, bytes);
      face.load().then(function() {
        document.fonts.add(face);
        var scale = size / metrics.unitsPerEm;
        var ascent = Math.ceil(metrics.ascender * scale);
        var descent = Math.ceil(metrics.descender * scale);
        var id = SDL.fonts.length;
        SDL.fonts.push({
          name: family,
          size: size,
          css: size + 'px "' + family + '"',
          ascent: ascent,
          height: ascent - descent + 1,
        });
        wakeUp(id);
      }, function(error) {
        err('TTF_OpenFontRW: ' + error);
        wakeUp(0);
      });
    });
  },

  TTF_WasInit__deps: ['$SDL'],
  TTF_WasInit: function() {
    return SDL.ttfContext ? 1 : 0;
  },

  TTF_RenderText_Solid__deps: ['$MunchorFonts'],
  TTF_RenderText_Solid: function(font, text, colour) {
    return MunchorFonts.render(font, text, colour, true);
  },

  TTF_RenderText_Blended__deps: ['$MunchorFonts'],
  TTF_RenderText_Blended: function(font, text, colour) {
    return MunchorFonts.render(font, text, colour, false);
  },

  TTF_SizeText__deps: ['$SDL', '$MunchorFonts'],
  TTF_SizeText: function(fontId, text, w, h) {
    var font = SDL.fonts[fontId];
    if (!font || !font.css) return -1;
    if (w) HEAP32[w >> 2] = MunchorFonts.width(font, MunchorFonts.latin1(text));
    if (h) HEAP32[h >> 2] = font.height;
    return 0;
  },
});
