// The pixel loops of the browser's blits and fills (web/pixel-loops.cpp),
// and where a blit or fill lands.  Those marked EMSCRIPTEN_KEEPALIVE are
// also called from the page's JavaScript (web/fonts.js, web/surfaces.js),
// so they stay in the program whether or not C++ calls them.
#pragma once
#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

extern "C" {
// Every pixel copied as it is.
void CopyPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                   int height);
// Opaque pixels copied, see-through ones left out, partly see-through ones
// mixed over the target.
void LayPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                  int height);
// A picture's runs of pixels that are not see-through (made with malloc),
// each of one of these kinds.
enum PixelRunKind { MixedRun = 0, OpaqueRun = 1, OneColourRun = 2 };
EMSCRIPTEN_KEEPALIVE int32_t* FindPixelRuns(const uint32_t* pixels, int width, int height);
// LayPixelRows by a picture's runs: the block `width` x `height` from
// (left, top) of the picture at `from`, laid at `to`.
void LayPixelRuns(uint32_t* to, int toStride, const uint32_t* from, int fromStride,
                  const int32_t* runs, int left, int top, int width, int height);
// A text's letters read back from the browser in black ink (only their
// alpha counts) made the letters of a colour (its red, green and blue as
// in a pixel): hard-edged when `solid` (each pixel in or out), else the
// colour at each pixel's alpha.
EMSCRIPTEN_KEEPALIVE void ColourTextPixels(uint32_t* pixels, int count, uint32_t colour, int solid);
// A letter's ink (only the alpha counts) laid over a text's as a browser
// draws one letter over another: each pixel's alpha over the alpha under
// it, the ink black.
EMSCRIPTEN_KEEPALIVE void InkPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, int width, int height);
// The rows of `picture` that differ from `copy`, copied into it: how many
// rows from the first that changed to the last, the first in *first.
EMSCRIPTEN_KEEPALIVE int ChangedRows(const uint32_t* picture, uint32_t* copy, int width,
                                     int height, int* first);
// Each pixel that is not see-through mixed over the target at a surface
// alpha with the desktop SDL's arithmetic.
void MixPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                  int height, int alpha, int round);
}

// A rectangle asked for: a blit's part of the picture, a fill's.
struct PixelRect {
    int x, y, w, h;
};
// Where a blit or fill lands: the block `width` x `height` from (x, y) of
// the picture, at (left, top) of the target (a fill's x, y are its left, top).
struct PixelBlock {
    int x, y, left, top, width, height;
};
// The `part` of a picture put at (x, y) of a target, as the desktop's SDL
// places a blit on a target without a clip rectangle; false when nothing
// lands.
bool PlaceBlit(const PixelRect& part, int pictureWidth, int pictureHeight, int x, int y, int targetWidth,
               int targetHeight, PixelBlock& block);
// The rectangle within the target; false when nothing of it is.
bool PlaceFill(const PixelRect& rect, int targetWidth, int targetHeight, PixelBlock& block);
// Every pixel of the block at `to` set to `colour`.
void FillPixelRows(uint32_t* to, int toStride, int width, int height, uint32_t colour);
