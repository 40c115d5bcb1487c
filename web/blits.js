// Blits: the browser's SDL draws a blit with the canvas, one canvas call
// each, and blends a see-through picture (SDL_SetAlpha: the dimmed menu
// background, the fade tiles, the buttons) with the canvas' own rounding, a
// step off the desktop's colours.  Here every blit is done on the pixels in
// memory (web/surfaces.js): by web/blits.cpp itself when both surfaces'
// blit cards cover them, and otherwise here, with the same loops (a
// bitmap that keeps its colours beside its file's values, a surface with a
// clip rectangle).  A plain blit copies the picture's opaque pixels, leaves
// out its see-through ones (a colour key, a picture's own transparency)
// and mixes partly see-through ones (smooth text) over the target; a
// picture whose runs of pixels are known (a text, web/fonts.js) is laid run
// by run.  A blit at a surface alpha below 255 mixes each pixel with the
// desktop SDL's integer arithmetic per channel:
// dst + ((src - dst) * alpha >> 8) for a picture without a colour key,
// dst + (((src - dst) * alpha + 255) >> 8) for one with a key, whose keyed
// pixels are left out.
mergeInto(LibraryManager.library, {
  $MunchorBlits__deps: ['$SDL', '$MunchorSurfaces', 'CopyPixelRows', 'LayPixelRows', 'MixPixelRows', 'LayPixelRuns', 'malloc', 'free'],
  $MunchorBlits: {
    // The part of the picture drawn and where, clipped to the target's clip
    // rectangle as the browser's SDL clips it: false when nothing is drawn.
    // Rectangles are read straight from memory and the answer is kept in
    // `placed`: a frame makes hundreds of blits and no garbage.
    placed: { x: 0, y: 0, left: 0, top: 0, width: 0, height: 0 },
    place: function(srcData, srcrect, dstData, dstrect) {
      var sx = 0, sy = 0, sw = srcData.width, sh = srcData.height;
      if (srcrect) {
        sx = HEAP32[srcrect >> 2];
        sy = HEAP32[(srcrect >> 2) + 1];
        sw = HEAP32[(srcrect >> 2) + 2];
        sh = HEAP32[(srcrect >> 2) + 3];
      }
      var dx = 0, dy = 0;
      if (dstrect) {
        dx = HEAP32[dstrect >> 2];
        dy = HEAP32[(dstrect >> 2) + 1];
      }
      var clip = dstData.clipRect;
      if (clip) {
        // The target rectangle (as wide as the picture's part, whatever
        // the caller's) within the clip rectangle, written back.
        var dw = dstrect ? HEAP32[(dstrect >> 2) + 2] : srcData.width;
        var dh = dstrect ? HEAP32[(dstrect >> 2) + 3] : srcData.height;
        var cx = Math.max(clip.x, dx), cy = Math.max(clip.y, dy);
        sw = Math.max(cx, Math.min(clip.x + clip.w, dx + dw)) - cx;
        sh = Math.max(cy, Math.min(clip.y + clip.h, dy + dh)) - cy;
        dx = cx;
        dy = cy;
        if (dstrect) {
          HEAP32[dstrect >> 2] = dx;
          HEAP32[(dstrect >> 2) + 1] = dy;
          HEAP32[(dstrect >> 2) + 2] = sw;
          HEAP32[(dstrect >> 2) + 3] = sh;
        }
      }
      if (sw === 0 || sh === 0) return false;
      // The picture's part that lands inside both surfaces.
      var left = Math.max(dx, 0, dx - sx), top = Math.max(dy, 0, dy - sy);
      var right = Math.min(dx + sw, dstData.width, dx + srcData.width - sx);
      var bottom = Math.min(dy + sh, dstData.height, dy + srcData.height - sy);
      if (right <= left || bottom <= top) return false;
      var p = MunchorBlits.placed;
      p.x = sx + left - dx;
      p.y = sy + top - dy;
      p.left = left;
      p.top = top;
      p.width = right - left;
      p.height = bottom - top;
      return true;
    },

    blit: function(src, srcrect, dst, dstrect) {
      var srcData = SDL.surfaces[src], dstData = SDL.surfaces[dst];
      if (!srcData || !dstData || MunchorSurfaces.bytesPerPixel(dstData) !== 4) return -1;
      MunchorSurfaces.own(srcData);
      MunchorSurfaces.willChange(dstData);
      var alpha = srcData.alpha === undefined ? 255 : srcData.alpha;
      if (!MunchorBlits.place(srcData, srcrect, dstData, dstrect) || alpha <= 0) return 0;
      var p = MunchorBlits.placed, from = srcData.buffer >> 2, copied = 0;
      // A bitmap's colours kept outside memory are lent to the loops.
      if (srcData.munchorColours) {
        copied = from = _malloc(srcData.munchorColours.length * 4) >> 2;
        HEAPU32.set(srcData.munchorColours, from);
      }
      var to = 4 * ((dstData.buffer >> 2) + p.top * dstData.width + p.left);
      from = 4 * (from + p.y * srcData.width + p.x);
      var runs = MunchorSurfaces.runs(srcData);
      if (alpha < 255) {
        _MixPixelRows(to, dstData.width, from, srcData.width, p.width, p.height, alpha,
                      srcData.munchorKeyed ? 255 : 0);
      } else if (MunchorSurfaces.opaque(srcData)) {
        _CopyPixelRows(to, dstData.width, from, srcData.width, p.width, p.height);
      } else if (runs && !copied) {
        _LayPixelRuns(to, dstData.width, srcData.buffer, srcData.width, runs,
                      p.x, p.y, p.width, p.height);
      } else {
        _LayPixelRows(to, dstData.width, from, srcData.width, p.width, p.height);
      }
      if (copied) _free(copied * 4);
      MunchorSurfaces.changed(dstData);
      return 0;
    },
  },

  // A blit whose surfaces' cards web/blits.cpp does not cover.
  BlitInBrowser__deps: ['$MunchorBlits'],
  BlitInBrowser: function(src, srcrect, dst, dstrect) {
    return MunchorBlits.blit(src, srcrect, dst, dstrect);
  },

  // The emulation's surface alpha, on the card too.
  SDL_SetAlpha__deps: ['$SDL', '$MunchorSurfaces'],
  SDL_SetAlpha: function(surf, flag, alpha) {
    var surfData = SDL.surfaces[surf];
    if (!surfData) return -1;
    surfData.alpha = flag & 0x00010000 /* SDL_SRCALPHA */ ? alpha & 0xff : 255;
    MunchorSurfaces.card(surfData);
    return 0;
  },
});
