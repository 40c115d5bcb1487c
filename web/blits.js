// Blits: the browser's SDL draws a blit with the canvas, which blends a
// see-through picture (SDL_SetAlpha: the dimmed menu background, the fade
// tiles, the buttons) with the canvas' own rounding, a step off the
// desktop's colours.  Here every blit is done on the pixels in memory
// (web/surfaces.js).  An opaque blit copies the picture's opaque pixels,
// leaves out its see-through ones (a colour key, a picture's own
// transparency) and mixes partly see-through ones (smooth text) over the
// target.  A blit at a surface alpha below 255 mixes each pixel with the
// desktop SDL's integer arithmetic per channel: dst + ((src - dst) * alpha
// >> 8) for a picture without a colour key, dst + (((src - dst) * alpha +
// 255) >> 8) for one with a key, whose keyed pixels are left out.
mergeInto(LibraryManager.library, {
  $MunchorBlits__deps: ['$SDL', '$MunchorSurfaces'],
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

    LongRow: 128,  // pixels

    // A partly see-through pixel over the target's, as the canvas mixes it.
    over: function(from, to) {
      var alpha = from >>> 24, toAlpha = to >>> 24;
      var keep = (toAlpha * (255 - alpha) + 127) / 255 | 0;
      var outAlpha = alpha + keep;
      var mixed = 0;
      for (var shift = 0; shift < 24; shift += 8) {
        var channel = ((from >>> shift) & 0xff) * alpha + ((to >>> shift) & 0xff) * keep;
        mixed |= ((channel + (outAlpha >> 1)) / outAlpha | 0) << shift;
      }
      return (mixed | (outAlpha << 24)) >>> 0;
    },

    // The picture's pixels as they are, over the target.
    copy: function(srcData, dstData, p) {
      var colours = MunchorSurfaces.colours(srcData), from = colours.words;
      var spans = MunchorSurfaces.spans(srcData);
      var to = HEAPU32, dstWidth = dstData.width, srcWidth = srcData.width;
      var dstAt = (dstData.buffer >> 2) + p.top * dstWidth + p.left - p.x;
      var srcAt = colours.at + p.y * srcWidth;
      var first = p.x, last = p.x + p.width;
      for (var y = 0; y < p.height; y++, dstAt += dstWidth, srcAt += srcWidth) {
        if (spans.opaque) {
          // A call costs more than it saves on a short row.
          if (last - first < MunchorBlits.LongRow) {
            for (var x = first; x < last; x++) to[dstAt + x] = from[srcAt + x];
          } else if (from === to) {
            to.copyWithin(dstAt + first, srcAt + first, srcAt + last);
          } else {
            to.set(from.subarray(srcAt + first, srcAt + last), dstAt + first);
          }
          continue;
        }
        var row = p.y + y;
        if (spans.soft) {
          for (var x = first; x < last; x++) {
            var pixel = from[srcAt + x], alpha = pixel >>> 24;
            if (alpha === 255) to[dstAt + x] = pixel;
            else if (alpha !== 0) to[dstAt + x] = MunchorBlits.over(pixel, to[dstAt + x]);
          }
          continue;
        }
        var runs = spans.runs;
        for (var run = spans.rows[row], lastRun = spans.rows[row + 1]; run < lastRun; run += 2) {
          var start = runs[run], end = runs[run + 1];
          if (start < first) start = first;
          if (end > last) end = last;
          for (var at = start; at < end; at++) to[dstAt + at] = from[srcAt + at];
        }
      }
    },

    // The see-through blit at a surface alpha, with the desktop's rounding.
    mix: function(srcData, dstData, p, alpha) {
      var round = srcData.munchorKeyed ? 255 : 0;
      var colours = MunchorSurfaces.colours(srcData), from = colours.words, to = HEAPU32;
      for (var y = 0; y < p.height; y++) {
        var srcAt = colours.at + (p.y + y) * srcData.width + p.x;
        var dstAt = (dstData.buffer >> 2) + (p.top + y) * dstData.width + p.left;
        for (var x = 0; x < p.width; x++) {
          var pixel = from[srcAt + x];
          if (pixel >>> 24 === 0) continue;  // a keyed pixel
          var under = to[dstAt + x], mixed = under & 0xff000000;
          for (var shift = 0; shift < 24; shift += 8) {
            var d = (under >>> shift) & 0xff, s = (pixel >>> shift) & 0xff;
            mixed |= ((d + (((s - d) * alpha + round) >> 8)) & 0xff) << shift;
          }
          to[dstAt + x] = mixed >>> 0;
        }
      }
    },

    blit: function(src, srcrect, dst, dstrect) {
      var srcData = SDL.surfaces[src], dstData = SDL.surfaces[dst];
      if (!srcData || !dstData || MunchorSurfaces.bytesPerPixel(dstData) !== 4) return -1;
      MunchorSurfaces.own(srcData);
      MunchorSurfaces.own(dstData);
      var placed = MunchorBlits.place(srcData, srcrect, dstData, dstrect);
      if (!placed) return 0;
      var alpha = srcData.alpha === undefined ? 255 : srcData.alpha;
      if (alpha >= 255) MunchorBlits.copy(srcData, dstData, placed);
      else if (alpha > 0) MunchorBlits.mix(srcData, dstData, placed, alpha);
      else return 0;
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
