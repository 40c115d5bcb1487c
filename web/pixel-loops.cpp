// The pixel loops of the browser's blits and fills (web/blits.cpp), and
// where a blit or fill lands.  Pixels are 32-bit words
// with alpha in the top byte; each loop works on a block of rows, `width`
// pixels of each, the rows of a surface `stride` pixels apart.  Plain C++:
// the unit tests run these same loops on the desktop.
#include "pixel-loops.h"

#include <cstdlib>
#include <cstring>

namespace {
const uint32_t AlphaBits = 0xff000000u, GreenBits = 0x0000ff00u, RedBlue = 0x00ff00ffu;
const int ShortRun = 16;   // pixels: longer runs are copied by the browser's own copy
// Two pixels as one word, at a pixel's alignment, read and written over
// the pixels themselves.
typedef uint64_t PixelPair __attribute__((aligned(4), may_alias));

// How much of a pixel of alpha `toAlpha` still shows under one of `alpha`,
// as the canvas rounds it.
inline uint32_t AlphaStillShown(uint32_t alpha, uint32_t toAlpha) {
    return (toAlpha * (255 - alpha) + 127) / 255;
}

// The partly see-through pixel `from` over `to`, as the canvas mixes it:
// both colours weighted by their share of the covered area.
uint32_t Over(uint32_t from, uint32_t to) {
    const uint32_t alpha = from >> 24, toAlpha = to >> 24;
    const uint32_t keep = AlphaStillShown(alpha, toAlpha);
    const uint32_t covered = alpha + keep;
    uint32_t mixed = covered << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = ((from >> shift) & 0xff) * alpha + ((to >> shift) & 0xff) * keep;
        mixed |= ((channel + covered / 2) / covered) << shift;
    }
    return mixed;
}

// A run of `count` pixels copied.  A text's runs are mostly a few pixels
// long, and the browser's own copy costs more to call than such a run
// takes two pixels at a time.
inline void CopyRun(uint32_t* to, const uint32_t* from, int count) {
    if (count > ShortRun) {
        std::memcpy(to, from, size_t(count) * 4);
        return;
    }
    // Two pixels a step, as one 64-bit word; volatile: kept a loop, not
    // made one call of the browser's copy.
    int x = 0;
    for (; x + 2 <= count; x += 2)
        *reinterpret_cast<volatile PixelPair*>(to + x) = *reinterpret_cast<const PixelPair*>(from + x);
    if (x < count) static_cast<volatile uint32_t*>(to)[x] = from[x];
}

// A run of `count` pixels of one colour: written, nothing read.
inline void FillRun(uint32_t* to, uint32_t colour, int count) {
    const PixelPair pair = uint64_t(colour) << 32 | colour;
    int x = 0;
    for (; x + 2 <= count; x += 2) *reinterpret_cast<volatile PixelPair*>(to + x) = pair;
    if (x < count) static_cast<volatile uint32_t*>(to)[x] = colour;
}

// One pixel laid over the target: copied when opaque, left out when
// see-through, mixed when partly see-through.
inline void Lay(uint32_t* to, uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    if (alpha == 255)
        *to = pixel;
    else if (alpha != 0)
        *to = Over(pixel, *to);
}
}  // namespace

extern "C" {

// Every pixel copied as it is.
void CopyPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                   int height) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride)
        std::memmove(to, from, size_t(width) * 4);
}

// Opaque pixels copied, see-through ones left out, partly see-through ones
// mixed over the target.  A sprite is mostly see-through or mostly opaque
// in runs: four pixels at a time are left out or copied whole with one test,
// and only a group that mixes the two is laid pixel by pixel.
void LayPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                  int height) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride) {
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const uint32_t a = from[x], b = from[x + 1], c = from[x + 2], d = from[x + 3];
            if (((a | b | c | d) >> 24) == 0) continue;
            if (((a & b & c & d) >> 24) == 255) {
                to[x] = a;
                to[x + 1] = b;
                to[x + 2] = c;
                to[x + 3] = d;
                continue;
            }
            Lay(to + x, a);
            Lay(to + x + 1, b);
            Lay(to + x + 2, c);
            Lay(to + x + 3, d);
        }
        for (; x < width; x++) Lay(to + x, from[x]);
    }
}

// A picture's runs of pixels that are not see-through, found once for a
// picture laid many times (a text's outline is laid 49 times a frame): for
// each row its place in the list, then per row the number of runs and, for
// each, its first pixel, its length and its kind: partly see-through
// somewhere, opaque, or opaque and all one colour (an outline's runs, which
// are written without reading them).  Made with malloc; the caller frees it.
EMSCRIPTEN_KEEPALIVE int32_t* FindPixelRuns(const uint32_t* pixels, int width, int height) {
    int words = height;
    for (int y = 0; y < height; y++) {
        words++;
        const uint32_t* row = pixels + size_t(y) * width;
        for (int x = 0; x < width; x++)
            if ((row[x] >> 24) != 0 && (x == 0 || (row[x - 1] >> 24) == 0)) words += 3;
    }
    int32_t* runs = static_cast<int32_t*>(std::malloc(size_t(words) * 4));
    if (!runs) return nullptr;
    int at = height;
    for (int y = 0; y < height; y++) {
        const uint32_t* row = pixels + size_t(y) * width;
        runs[y] = at;
        int& count = runs[at++];
        count = 0;
        for (int x = 0; x < width;) {
            if ((row[x] >> 24) == 0) {
                x++;
                continue;
            }
            const int start = x;
            int kind = OneColourRun;
            for (; x < width && (row[x] >> 24) != 0; x++) {
                if ((row[x] >> 24) != 255)
                    kind = MixedRun;
                else if (kind == OneColourRun && row[x] != row[start])
                    kind = OpaqueRun;
            }
            runs[at++] = start;
            runs[at++] = x - start;
            runs[at++] = kind;
            count++;
        }
    }
    return runs;
}

// LayPixelRows by a picture's runs: the block `width` x `height` from
// (left, top) of the picture at `from`, laid at `to`.
void LayPixelRuns(uint32_t* to, int toStride, const uint32_t* from, int fromStride,
                  const int32_t* runs, int left, int top, int width, int height) {
    const int right = left + width;
    for (int y = 0; y < height; y++, to += toStride) {
        const uint32_t* row = from + size_t(top + y) * fromStride;
        const int32_t* run = runs + runs[top + y];
        for (int count = *run++; count > 0; count--, run += 3) {
            const int start = run[0] > left ? run[0] : left;
            const int end = run[0] + run[1] < right ? run[0] + run[1] : right;
            if (start >= end) continue;
            if (run[2] == OneColourRun)
                FillRun(to + (start - left), row[start], end - start);
            else if (run[2] == OpaqueRun)
                CopyRun(to + (start - left), row + start, end - start);
            else
                for (int x = start; x < end; x++) Lay(to + (x - left), row[x]);
        }
    }
}

// A text's letters in a colour, from their alpha: SDL_ttf's solid letters
// have no soft edge (in at half coverage or more), its blended ones are the
// colour throughout at the letters' coverage.
EMSCRIPTEN_KEEPALIVE void ColourTextPixels(uint32_t* pixels, int count, uint32_t colour,
                                           int solid) {
    const uint32_t clear = colour & ~AlphaBits, inked = clear | AlphaBits;
    if (solid) {
        for (int at = 0; at < count; at++) pixels[at] = (pixels[at] >> 24) >= 128 ? inked : clear;
        return;
    }
    for (int at = 0; at < count; at++) pixels[at] = (pixels[at] & AlphaBits) | clear;
}

// A letter's ink over the letters laid before it (web/fonts.js): where two
// letters' edges meet, the later covers the earlier as the canvas would.
EMSCRIPTEN_KEEPALIVE void InkPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, int width, int height) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride) {
        for (int x = 0; x < width; x++) {
            const uint32_t ink = from[x] >> 24;
            if (!ink) continue;
            to[x] = (ink + AlphaStillShown(ink, to[x] >> 24)) << 24;
        }
    }
}

// The rows of `picture` that differ from `copy` (of the page's canvas), each
// copied into it: returns how many rows from the first that changed to the
// last that did, the first in *first; 0 when none changed.
EMSCRIPTEN_KEEPALIVE int ChangedRows(const uint32_t* picture, uint32_t* copy, int width,
                                     int height, int* first) {
    int top = -1, bottom = -1;
    const size_t bytes = size_t(width) * 4;
    for (int y = 0; y < height; y++) {
        const uint32_t* row = picture + size_t(y) * width;
        uint32_t* shown = copy + size_t(y) * width;
        // Thirty-two bytes a test, as four eight-byte words; a changed row
        // is usually told early, an unchanged one read through.
        const char* now = reinterpret_cast<const char*>(row);
        const char* then = reinterpret_cast<const char*>(shown);
        size_t at = 0;
        bool same = true;
        for (; at + 32 <= bytes; at += 32) {
            uint64_t a[4], b[4];
            std::memcpy(a, now + at, 32);
            std::memcpy(b, then + at, 32);
            if (((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3])) != 0) {
                same = false;
                break;
            }
        }
        if (same) same = std::memcmp(now + at, then + at, bytes - at) == 0;
        if (!same) {
            std::memcpy(shown, row, bytes);
            if (top < 0) top = y;
            bottom = y;
        }
    }
    *first = top < 0 ? 0 : top;
    return top < 0 ? 0 : bottom - top + 1;
}

// Each pixel that is not see-through mixed over the target at a surface
// alpha with the desktop SDL's arithmetic: dst + (((src - dst) * alpha +
// round) >> 8) per channel, the target's alpha kept.  That is (src * alpha
// + dst * (256 - alpha) + round) >> 8, never negative and below 65536: two
// channels, each in 16 bits of a word, are mixed with one multiply.
void MixPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                  int height, int alpha, int round) {
    const uint32_t take = uint32_t(alpha), keep = 256 - take, rounding = uint32_t(round) * 0x10001u;
    for (int y = 0; y < height; y++, to += toStride, from += fromStride)
        for (int x = 0; x < width; x++) {
            const uint32_t pixel = from[x];
            if ((pixel >> 24) == 0) continue;
            const uint32_t under = to[x];
            const uint32_t redBlue =
                ((pixel & RedBlue) * take + (under & RedBlue) * keep + rounding) >> 8;
            const uint32_t green =
                ((pixel >> 8) & RedBlue) * take + ((under >> 8) & RedBlue) * keep + rounding;
            to[x] = (under & AlphaBits) | (redBlue & RedBlue) | (green & GreenBits);
        }
}
}

// The part of the picture that lands inside both surfaces, as the desktop's
// SDL_UpperBlit clips a blit to a target without a clip rectangle: the
// part asked for cut to the picture, then to the target.
bool PlaceBlit(const PixelRect& part, int pictureWidth, int pictureHeight, int x, int y, int targetWidth,
               int targetHeight, PixelBlock& block) {
    if (part.w <= 0 || part.h <= 0) return false;
    int left = x > 0 ? x : 0, top = y > 0 ? y : 0;
    if (x - part.x > left) left = x - part.x;
    if (y - part.y > top) top = y - part.y;
    int right = x + part.w, bottom = y + part.h;
    if (targetWidth < right) right = targetWidth;
    if (x + pictureWidth - part.x < right) right = x + pictureWidth - part.x;
    if (targetHeight < bottom) bottom = targetHeight;
    if (y + pictureHeight - part.y < bottom) bottom = y + pictureHeight - part.y;
    if (right <= left || bottom <= top) return false;
    block = PixelBlock{part.x + left - x, part.y + top - y, left, top, right - left, bottom - top};
    return true;
}

// The part of the rectangle inside the target.
bool PlaceFill(const PixelRect& rect, int targetWidth, int targetHeight, PixelBlock& block) {
    const int left = rect.x > 0 ? rect.x : 0, top = rect.y > 0 ? rect.y : 0;
    const int right = rect.x + rect.w < targetWidth ? rect.x + rect.w : targetWidth;
    const int bottom = rect.y + rect.h < targetHeight ? rect.y + rect.h : targetHeight;
    if (right <= left || bottom <= top) return false;
    block = PixelBlock{left, top, left, top, right - left, bottom - top};
    return true;
}

// The first row pixel by pixel, then copies of what is filled: the
// browser's own copy is many times faster than a loop of stores.
void FillPixelRows(uint32_t* to, int toStride, int width, int height, uint32_t colour) {
    for (int x = 0; x < width; x++) to[x] = colour;
    if (width == toStride) {
        // Whole rows are one run of memory: the filled part doubles.
        const size_t total = size_t(width) * size_t(height);
        for (size_t filled = size_t(width); filled < total; filled *= 2)
            std::memcpy(to + filled, to, (total - filled < filled ? total - filled : filled) * 4);
    } else {
        for (int y = 1; y < height; y++) std::memcpy(to + size_t(y) * toStride, to, size_t(width) * 4);
    }
}
