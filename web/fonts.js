// Fonts: the browser's SDL draws every text in a browser default font, sized
// roughly, and reads the text as UTF-8.  Here a font is the game's own font
// file, handed to the browser as a FontFace; its size, line height and
// baseline follow SDL_ttf (size in pixels at 72 dpi, height from ascent to
// descent as in the font's horizontal header); a text is its letters laid
// one after another at whole pixels, as SDL_ttf lays them; text is Latin-1
// as on the desktop; "Solid" renders are hard-edged like SDL_ttf's,
// "Blended" ones smooth.
mergeInto(LibraryManager.library, {
  $MunchorFonts__deps: ['$SDL', '$MunchorSurfaces', 'FindPixelRuns', 'ColourTextPixels', 'InkPixelRows',
                        'PictureOpaque', 'KnowPictureOpaque', 'PictureRuns', 'SetPictureRuns',
                        'malloc', 'free'],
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

    // A font's letters, each drawn by the browser once: as SDL_ttf does, a
    // text is its letters laid one after another, each at a whole pixel and
    // one advance after the last, without kerning or ligatures.  Drawing
    // and reading back every new text would cost a slow phone a frame or
    // more for each page of new lines; letters are few, and those new to a
    // text are drawn and read back together.
    // font.glyphs: { advances: character -> width in whole pixels,
    //                cells: character -> { at, stride, width },
    //                margin } where a letter's ink is `width` pixels of
    // each of the font's rows, from `at` in the program's memory, its rows
    // `stride` pixels apart, drawn `margin` pixels from its left edge.  The
    // letters are kept as long as the page: a font has at most 224.
    glyphs: function(font) {
      if (!font.glyphs) font.glyphs = { advances: new Map(), cells: new Map(), margin: Math.ceil(font.size / 2) };
      return font.glyphs;
    },

    // A letter's advance in whole pixels, as SDL_ttf's hinted letters
    // advance: a browser's own fractions would lay a line's letters
    // differently from the desktop's.
    advance: function(font, letter) {
      var glyphs = MunchorFonts.glyphs(font), advance = glyphs.advances.get(letter);
      if (advance === undefined) {
        advance = Math.round(MunchorFonts.context(font).measureText(letter).width);
        glyphs.advances.set(letter, advance);
      }
      return advance;
    },

    // A text's width: its letters' advances.
    width: function(font, text) {
      var pen = 0;
      for (var i = 0; i < text.length; i++) pen += MunchorFonts.advance(font, text[i]);
      return pen;
    },

    // Draws the letters of `text` not drawn yet, side by side on one
    // canvas, and reads them back in one go.
    ScratchWidest: 4096,
    drawLetters: function(font, text) {
      var glyphs = MunchorFonts.glyphs(font), margin = glyphs.margin, height = font.height;
      var missing = [];
      for (var i = 0; i < text.length; i++) {
        var letter = text[i];
        if (!glyphs.cells.has(letter) && missing.indexOf(letter) < 0) missing.push(letter);
      }
      if (!MunchorFonts.scratch) {
        MunchorFonts.scratch = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
      }
      var ctx = MunchorFonts.scratch;
      while (missing.length) {
        var row = [], x = 0;
        while (missing.length) {
          var width = MunchorFonts.advance(font, missing[0]) + 2 * margin;
          if (row.length && x + width > MunchorFonts.ScratchWidest) break;
          row.push({ letter: missing.shift(), x: x, width: width });
          x += width;
        }
        if (ctx.canvas.width < x) ctx.canvas.width = x;
        if (ctx.canvas.height < height) ctx.canvas.height = height;
        ctx.clearRect(0, 0, x, height);
        ctx.font = font.css;
        ctx.textBaseline = 'alphabetic';
        ctx.fillStyle = MunchorFonts.Ink;
        row.forEach(function(cell) { ctx.fillText(cell.letter, cell.x + margin, font.ascent); });
        var rgba = ctx.getImageData(0, 0, x, height).data;
        var sheet = _malloc(rgba.length);
        HEAPU8.set(rgba, sheet);
        row.forEach(function(cell) {
          glyphs.cells.set(cell.letter, { at: sheet + 4 * cell.x, stride: x, width: cell.width });
        });
      }
    },

    // The letters' coverage of a text, in one ink for every colour and kind
    // of render of it: SDL_ttf's letters are the same shape whatever their
    // colour.  { width, height, pixels }: black at the letters' alpha,
    // 32-bit pixels as the surfaces hold them.  Where two letters' edges
    // meet, the second covers the first as a browser draws it over.
    Ink: 'rgb(0,0,0)',
    coverages: null,   // a Map, made at the first render
    coverage: function(font, text) {
      // Begun anew once it holds `MostRendersKept` texts.
      if (!MunchorFonts.coverages || MunchorFonts.coverages.size >= MunchorFonts.MostRendersKept)
        MunchorFonts.coverages = new Map();
      var key = font.css + ':' + text, kept = MunchorFonts.coverages.get(key);
      if (kept) return kept;
      MunchorFonts.drawLetters(font, text);
      var glyphs = MunchorFonts.glyphs(font);
      var width = Math.max(1, MunchorFonts.width(font, text)), height = font.height;
      var size = width * height, at = _malloc(4 * size), pen = 0;
      HEAPU32.fill(0, at >> 2, (at >> 2) + size);
      for (var i = 0; i < text.length; i++) {
        // The letter's ink that falls inside the text's box, as the text's
        // own canvas would cut it (web/pixel-loops.cpp).
        var cell = glyphs.cells.get(text[i]), left = pen - glyphs.margin;
        var from = Math.max(0, -left), to = Math.min(cell.width, width - left);
        if (to > from) _InkPixelRows(at + 4 * (left + from), width, cell.at + 4 * from, cell.stride, to - from, height);
        pen += MunchorFonts.advance(font, text[i]);
      }
      kept = { width: width, height: height, pixels: HEAPU32.slice(at >> 2, (at >> 2) + size) };
      _free(at);
      MunchorFonts.coverages.set(key, kept);
      return kept;
    },

    // The game renders the same lines every frame (and each outlined line
    // twice): a finished render's pixels, and what was learnt of them (is it
    // opaque, its runs of pixels for the blits), are kept and copied into
    // each new surface of that text.
    rendered: null,  // a Map, made at the first render
    MostRendersKept: 512,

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
            if (holder && freed.has(_PictureRuns(holder.surf))) _SetPictureRuns(holder.surf, 0);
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
        kept.opaque = !!_PictureOpaque(surf);
        kept.runs = kept.opaque ? null : { at: _FindPixelRuns(surfData.buffer, kept.width, kept.height) };
      }
      _KnowPictureOpaque(surf, kept.opaque ? 1 : 0);
      _SetPictureRuns(surf, kept.runs ? kept.runs.at : 0);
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
