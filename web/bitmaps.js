// Bitmaps: the browser's SDL hands every picture to the browser's decoder,
// which gives colours only, so an 8-bit bitmap's palette indices (the maze
// maps are read by index) are lost, and a bitmap passed as bytes is not
// decoded at all.  Here SDL_LoadBMP_RW reads an uncompressed bitmap itself,
// giving a surface whose pixels are the file's own values, 8-bit indices
// included, as the desktop's SDL_LoadBMP does; its colours are kept beside
// them for a copy in the display's format (web/surfaces.js).  A bitmap
// named by file is read the same way (the first page's fade tile and the
// icon need no image decoder then); only one this reader does not take
// goes to the emulation's decoder.
mergeInto(LibraryManager.library, {
  $MunchorBitmaps: {
    // The file's pixels, rows top first, one to four bytes each; null for
    // anything but an uncompressed 8, 24 or 32-bit Windows bitmap.
    read: function(bytes) {
      if (bytes.length < 54 || bytes[0] != 0x42 || bytes[1] != 0x4d) return null;
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var pixelsAt = view.getUint32(10, true);
      var headerSize = view.getUint32(14, true);
      if (headerSize < 40) return null;
      var width = view.getInt32(18, true), height = view.getInt32(22, true);
      var bits = view.getUint16(28, true), compression = view.getUint32(30, true);
      if (compression != 0 || (bits != 8 && bits != 24 && bits != 32)) return null;
      var topFirst = height < 0;
      height = Math.abs(height);
      if (width <= 0 || height == 0 || width > 1024 || height > 1024) return null;
      var bytesPerPixel = bits / 8;
      var stride = Math.ceil(width * bits / 32) * 4;
      if (pixelsAt + stride * height > bytes.length) return null;
      var palette = [];
      if (bits == 8) {
        var colours = view.getUint32(46, true) || 256;
        var paletteAt = 14 + headerSize;
        for (var c = 0; c < Math.min(colours, 256); c++) {
          var p = paletteAt + 4 * c;
          if (p + 3 > bytes.length) break;
          palette.push([bytes[p + 2], bytes[p + 1], bytes[p]]);
        }
      }
      var rows = [];
      for (var y = 0; y < height; y++) {
        var from = pixelsAt + stride * (topFirst ? y : height - 1 - y);
        rows.push(bytes.subarray(from, from + width * bytesPerPixel));
      }
      return { width: width, height: height, bytesPerPixel: bytesPerPixel, palette: palette, rows: rows };
    },
  },

  SDL_LoadBMP_RW__deps: ['$SDL', '$FS', '$MunchorBitmaps', '$MunchorSurfaces', 'IMG_Load_RW', 'SDL_FreeRW'],
  SDL_LoadBMP_RW: function(rwopsID, freeSource) {
    var rwops = SDL.rwops[rwopsID];
    if (!rwops) return _IMG_Load_RW(rwopsID, freeSource);
    var bitmap;
    if (rwops.bytes !== undefined) {
      bitmap = MunchorBitmaps.read(HEAPU8.subarray(rwops.bytes, rwops.bytes + rwops.count));
    } else {
      try {
        bitmap = MunchorBitmaps.read(FS.readFile(rwops.filename));
      } catch (e) {
        bitmap = null;
      }
      if (!bitmap) return _IMG_Load_RW(rwopsID, freeSource);
    }
    if (freeSource) _SDL_FreeRW(rwopsID);
    if (!bitmap) {
      SDL.errorMessage = 'Unsupported or broken bitmap';
      return 0;
    }
    var width = bitmap.width, height = bitmap.height, size = bitmap.bytesPerPixel;
    var surf = SDL.makeSurface(width, height, 0, false, 'bitmap');
    var surfData = SDL.surfaces[surf];
    var buffer = surfData.buffer;
    {{{ makeSetValue('surf', C_STRUCTS.SDL_Surface.pitch, 'width * size', 'i32') }}};
    {{{ makeSetValue('surfData.pixelFormat', C_STRUCTS.SDL_PixelFormat.BitsPerPixel, 'size * 8', 'i8') }}};
    {{{ makeSetValue('surfData.pixelFormat', C_STRUCTS.SDL_PixelFormat.BytesPerPixel, 'size', 'i8') }}};
    var colours = new Uint32Array(width * height);
    for (var y = 0; y < height; y++) {
      var row = bitmap.rows[y];
      HEAPU8.set(row, buffer + y * width * size);
      for (var x = 0; x < width; x++) {
        var rgb = size == 1 ? (bitmap.palette[row[x]] || [0, 0, 0])
                            : [row[x * size + 2], row[x * size + 1], row[x * size]];
        colours[y * width + x] = (rgb[0] | (rgb[1] << 8) | (rgb[2] << 16) | 0xff000000) >>> 0;
      }
    }
    surfData.munchorOwned = true;
    surfData.munchorColours = colours;
    MunchorSurfaces.card(surfData);
    return surf;
  },
});
