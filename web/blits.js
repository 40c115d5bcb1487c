// Blits: the browser's SDL draws a blit with the canvas, one canvas call
// each, and blends a see-through picture (SDL_SetAlpha: the dimmed menu
// background, the fade tiles, the buttons) with the canvas' own rounding, a
// step off the desktop's colours.  Here every blit is done on the pixels in
// memory (web/surfaces.js) by the loops of web/blits.cpp.  A plain blit
// copies the picture's opaque pixels, leaves out its see-through ones (a
// colour key, a picture's own transparency) and mixes partly see-through
// ones (smooth text) over the target.  A blit at a surface alpha below 255
// mixes each pixel with the desktop SDL's integer arithmetic per channel:
// dst + ((src - dst) * alpha >> 8) for a picture without a colour key,
// dst + (((src - dst) * alpha + 255) >> 8) for one with a key, whose keyed
// pixels are left out.
mergeInto(LibraryManager.library, {
  $MunchorBlits__deps: ['$SDL', '$MunchorSurfaces', 'CopyPixelRows', 'LayPixelRows', 'MixPixelRows', 'malloc', 'free'],
  $MunchorBlits: {
    // The part of the picture drawn and where, clipped to the target's clip
    // rectangle as the browser's SDL clips it; null when nothing is drawn.
    place: function(srcData, srcrect, dstData, dstrect) {
      var sr = srcrect ? SDL.loadRect(srcrect) : { x: 0, y: 0, w: srcData.width, h: srcData.height };
      var dr = dstrect ? SDL.loadRect(dstrect) : { x: 0, y: 0, w: srcData.width, h: srcData.height };
      if (dstData.clipRect) {
        dr = SDL.intersectionOfRects(dstData.clipRect, dr);
        sr.w = dr.w;
        sr.h = dr.h;
        if (dstrect) SDL.updateRect(dstrect, dr);
      }
      if (sr.w === 0 || sr.h === 0) return null;
      // The picture's part that lands inside both surfaces.
      var left = Math.max(dr.x, 0, dr.x - sr.x), top = Math.max(dr.y, 0, dr.y - sr.y);
      var right = Math.min(dr.x + sr.w, dstData.width, dr.x + srcData.width - sr.x);
      var bottom = Math.min(dr.y + sr.h, dstData.height, dr.y + srcData.height - sr.y);
      if (right <= left || bottom <= top) return null;
      return { x: sr.x + left - dr.x, y: sr.y + top - dr.y, left: left, top: top,
               width: right - left, height: bottom - top };
    },

    blit: function(src, srcrect, dst, dstrect) {
      var srcData = SDL.surfaces[src], dstData = SDL.surfaces[dst];
      if (!srcData || !dstData || MunchorSurfaces.bytesPerPixel(dstData) !== 4) return -1;
      MunchorSurfaces.own(srcData);
      MunchorSurfaces.own(dstData);
      var p = MunchorBlits.place(srcData, srcrect, dstData, dstrect);
      var alpha = srcData.alpha === undefined ? 255 : srcData.alpha;
      if (!p || alpha <= 0) return 0;
      var colours = MunchorSurfaces.colours(srcData), from = colours.at, copied = 0;
      // A bitmap's colours kept outside memory are lent to the loops.
      if (colours.words !== HEAPU32) {
        copied = from = _malloc(colours.words.length * 4) >> 2;
        HEAPU32.set(colours.words, from);
      }
      var to = 4 * ((dstData.buffer >> 2) + p.top * dstData.width + p.left);
      from = 4 * (from + p.y * srcData.width + p.x);
      if (alpha < 255) {
        _MixPixelRows(to, dstData.width, from, srcData.width, p.width, p.height, alpha,
                      srcData.munchorKeyed ? 255 : 0);
      } else if (MunchorSurfaces.opaque(srcData)) {
        _CopyPixelRows(to, dstData.width, from, srcData.width, p.width, p.height);
      } else {
        _LayPixelRows(to, dstData.width, from, srcData.width, p.width, p.height);
      }
      if (copied) _free(copied * 4);
      MunchorSurfaces.changed(dstData);
      return 0;
    },
  },

  SDL_UpperBlit__deps: ['$MunchorBlits'],
  SDL_UpperBlit: function(src, srcrect, dst, dstrect) {
    return MunchorBlits.blit(src, srcrect, dst, dstrect);
  },

  SDL_BlitSurface__deps: ['$MunchorBlits'],
  SDL_BlitSurface: function(src, srcrect, dst, dstrect) {
    return MunchorBlits.blit(src, srcrect, dst, dstrect);
  },
});
