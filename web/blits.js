// Blits: the browser's SDL draws a blit with the canvas, which is right for
// an opaque picture but blends a see-through one (SDL_SetAlpha: the dimmed
// menu background, the fade tiles, the buttons) with the canvas' own
// rounding, a step off the desktop's colours.  Here a blit at a surface
// alpha below 255 is mixed on the pixels with the desktop SDL's integer
// arithmetic per channel: dst + ((src - dst) * alpha >> 8) for a picture
// without a colour key, dst + (((src - dst) * alpha + 255) >> 8) for one
// with a key, whose keyed (transparent) pixels are left out.  Nor does a blit onto a surface
// other than the screen copy the canvas into memory after it: the game
// reads no such surface's pixels without locking it, and a lock fetches
// them afresh.
mergeInto(LibraryManager.library, {
  $MunchorBlits: {
    // The part of the picture drawn and where, clipped to the target as
    // the browser's SDL clips it; null when nothing is drawn.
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
      return { sr: sr, dr: dr };
    },

    // The see-through blit, done on the pixels.
    mix: function(srcData, dstData, sr, dr, alpha) {
      var round = srcData.munchorKeyed ? 255 : 0;
      // The picture's part that lands inside the target.
      var left = Math.max(dr.x, 0), top = Math.max(dr.y, 0);
      var right = Math.min(dr.x + sr.w, dstData.width, dr.x + Math.min(sr.w, srcData.width - sr.x));
      var bottom = Math.min(dr.y + sr.h, dstData.height, dr.y + Math.min(sr.h, srcData.height - sr.y));
      var width = right - left, height = bottom - top;
      if (width <= 0 || height <= 0) return;
      var from = srcData.ctx.getImageData(sr.x + left - dr.x, sr.y + top - dr.y, width, height).data;
      var image = dstData.ctx.getImageData(left, top, width, height);
      var to = image.data;
      for (var at = 0; at < to.length; at += 4) {
        if (from[at + 3] === 0) continue;  // a keyed pixel
        to[at] += ((from[at] - to[at]) * alpha + round) >> 8;
        to[at + 1] += ((from[at + 1] - to[at + 1]) * alpha + round) >> 8;
        to[at + 2] += ((from[at + 2] - to[at + 2]) * alpha + round) >> 8;
      }
      dstData.ctx.putImageData(image, left, top);
    },

    blit: function(src, srcrect, dst, dstrect) {
      var srcData = SDL.surfaces[src], dstData = SDL.surfaces[dst];
      if (!srcData || !dstData) return -1;
      var placed = MunchorBlits.place(srcData, srcrect, dstData, dstrect);
      if (!placed) return 0;
      var sr = placed.sr, dr = placed.dr;
      var alpha = srcData.alpha === undefined ? 255 : srcData.alpha;
      if (alpha >= 255) {
        dstData.ctx.drawImage(srcData.canvas, sr.x, sr.y, sr.w, sr.h, dr.x, dr.y, sr.w, sr.h);
      } else if (alpha > 0) {
        MunchorBlits.mix(srcData, dstData, sr, dr, alpha);
      }
      return 0;
    },
  },

  SDL_UpperBlit__deps: ['$SDL', '$MunchorBlits'],
  SDL_UpperBlit: function(src, srcrect, dst, dstrect) {
    return MunchorBlits.blit(src, srcrect, dst, dstrect);
  },

  SDL_BlitSurface__deps: ['$SDL', '$MunchorBlits'],
  SDL_BlitSurface: function(src, srcrect, dst, dstrect) {
    return MunchorBlits.blit(src, srcrect, dst, dstrect);
  },
});
