// The browser's blits and fills, compiled into the program: the game's
// hundreds of blits a frame are done here without a call out to the
// page's JavaScript each, and a loop over 32-bit pixels runs a few times
// faster here than in JavaScript.  What the page knows of a surface (its
// blit card, below) is kept in memory by web/surfaces.js; a blit or fill
// whose surfaces the card does not cover (a bitmap read from its file, a
// surface with a clip rectangle) is done by web/blits.js.  Pixels are
// 32-bit words with alpha in the top byte; each loop works on a block of
// rows, `width` pixels of each, the rows of a surface `stride` pixels apart.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <emscripten.h>

#include "SDL.h"

namespace {
const uint32_t AlphaBits = 0xff000000u, GreenBits = 0x0000ff00u, RedBlue = 0x00ff00ffu;

// The partly see-through pixel `from` over `to`, as the canvas mixes it:
// both colours weighted by their share of the covered area.
uint32_t Over(uint32_t from, uint32_t to) {
    const uint32_t alpha = from >> 24, toAlpha = to >> 24;
    const uint32_t keep = (toAlpha * (255 - alpha) + 127) / 255;
    const uint32_t covered = alpha + keep;
    uint32_t mixed = covered << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = ((from >> shift) & 0xff) * alpha + ((to >> shift) & 0xff) * keep;
        mixed |= ((channel + covered / 2) / covered) << shift;
    }
    return mixed;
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

// A surface's blit card: two words of its SDL_Surface that the browser's
// SDL leaves alone, written by web/surfaces.js.  `lock_data` holds the
// flags below and the surface alpha in bits 8-15; `userdata` the runs of a
// text's picture (FindPixelRuns) or 0.  A blit here reads the card and
// keeps it: a surface drawn on is no longer known to be opaque and has no
// runs.
namespace {
const uint32_t CardKnown = 1;        // 32-bit colours in `pixels`, no clip rectangle
const uint32_t CardKeyed = 2;        // has a colour key (its see-through blits round)
const uint32_t CardOpaqueKnown = 4;  // whether every pixel is opaque is known...
const uint32_t CardOpaque = 8;       // ...and it is
const uint32_t CardWatched = 16;     // the page must hear before it is drawn on
const int CardAlphaShift = 8;

uint32_t& CardOf(SDL_Surface* surface) { return *reinterpret_cast<uint32_t*>(&surface->lock_data); }
int32_t*& RunsOf(SDL_Surface* surface) { return *reinterpret_cast<int32_t**>(&surface->userdata); }

bool Opaque(SDL_Surface* surface) {
    uint32_t& card = CardOf(surface);
    if (!(card & CardOpaqueKnown)) {
        const uint32_t* pixel = static_cast<const uint32_t*>(surface->pixels);
        const uint32_t* end = pixel + size_t(surface->w) * surface->h;
        while (pixel < end && (*pixel >> 24) == 255) pixel++;
        card |= CardOpaqueKnown | (pixel == end ? CardOpaque : 0);
    }
    return card & CardOpaque;
}

// Before and after the pixels of a surface change.
void WillChange(SDL_Surface* surface);
void Changed(SDL_Surface* surface) {
    CardOf(surface) &= ~(CardOpaqueKnown | CardOpaque);
    RunsOf(surface) = nullptr;
}
}  // namespace

extern "C" {
// web/blits.js and web/surfaces.js: the blit and fill of the surfaces the
// card does not cover, and the page's part before a watched surface changes.
int BlitInBrowser(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
int FillInBrowser(SDL_Surface* dst, const SDL_Rect* rect, Uint32 colour);
void SurfaceWillChange(SDL_Surface* surface);
}

namespace {
void WillChange(SDL_Surface* surface) {
    if (CardOf(surface) & CardWatched) SurfaceWillChange(surface);
}
}  // namespace

extern "C" {

// Every pixel copied as it is.
EMSCRIPTEN_KEEPALIVE void CopyPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                        int fromStride, int width, int height) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride)
        std::memmove(to, from, size_t(width) * 4);
}

// Opaque pixels copied, see-through ones left out, partly see-through ones
// mixed over the target.  A sprite is mostly see-through or mostly opaque
// in runs: four pixels at a time are left out or copied whole with one test,
// and only a group that mixes the two is laid pixel by pixel.
EMSCRIPTEN_KEEPALIVE void LayPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, int width, int height) {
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
// picture laid many times (a text's outline is laid 25 times a frame): for
// each row its place in the list, then per row the number of runs and, for
// each, its first pixel, its length and 1 when all of it is opaque.  Made
// with malloc; the caller frees it.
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
            int opaque = 1;
            for (; x < width && (row[x] >> 24) != 0; x++)
                if ((row[x] >> 24) != 255) opaque = 0;
            runs[at++] = start;
            runs[at++] = x - start;
            runs[at++] = opaque;
            count++;
        }
    }
    return runs;
}

// LayPixelRows by a picture's runs: the block `width` x `height` from
// (left, top) of the picture at `from`, laid at `to`.
EMSCRIPTEN_KEEPALIVE void LayPixelRuns(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, const int32_t* runs, int left, int top,
                                       int width, int height) {
    const int right = left + width;
    for (int y = 0; y < height; y++, to += toStride) {
        const uint32_t* row = from + size_t(top + y) * fromStride;
        const int32_t* run = runs + runs[top + y];
        for (int count = *run++; count > 0; count--, run += 3) {
            const int start = run[0] > left ? run[0] : left;
            const int end = run[0] + run[1] < right ? run[0] + run[1] : right;
            if (start >= end) continue;
            if (run[2])
                std::memcpy(to + (start - left), row + start, size_t(end - start) * 4);
            else
                for (int x = start; x < end; x++) Lay(to + (x - left), row[x]);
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
        // Eight bytes a comparison; a changed row is usually told early.
        size_t at = 0;
        for (; at + 8 <= bytes; at += 8) {
            uint64_t a, b;
            std::memcpy(&a, reinterpret_cast<const char*>(row) + at, 8);
            std::memcpy(&b, reinterpret_cast<const char*>(shown) + at, 8);
            if (a != b) break;
        }
        if (at + 8 <= bytes || std::memcmp(reinterpret_cast<const char*>(row) + at,
                                           reinterpret_cast<const char*>(shown) + at, bytes - at)) {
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
EMSCRIPTEN_KEEPALIVE void MixPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, int width, int height, int alpha,
                                       int round) {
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

extern "C" {
void CopyPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                   int height);
void LayPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                  int height);
void LayPixelRuns(uint32_t* to, int toStride, const uint32_t* from, int fromStride,
                  const int32_t* runs, int left, int top, int width, int height);
void MixPixelRows(uint32_t* to, int toStride, const uint32_t* from, int fromStride, int width,
                  int height, int alpha, int round);

// A blit as the desktop's SDL does it: the part of the picture that lands
// inside both surfaces, the target rectangle left as it was (neither
// surface has a clip rectangle here).  A picture at a surface alpha below
// 255 is mixed with the desktop's arithmetic (MixPixelRows); a whole
// opaque one copied; a text laid by its runs; any other laid pixel by pixel.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    if (!src || !dst) return -1;
    const uint32_t card = CardOf(src);
    if (!(card & CardKnown) || !(CardOf(dst) & CardKnown))
        return BlitInBrowser(src, srcrect, dst, dstrect);
    WillChange(dst);
    const int alpha = int(CardOf(src) >> CardAlphaShift) & 0xff;
    int sx = 0, sy = 0, sw = src->w, sh = src->h;
    if (srcrect) {
        sx = srcrect->x;
        sy = srcrect->y;
        sw = srcrect->w;
        sh = srcrect->h;
    }
    const int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
    if (sw == 0 || sh == 0 || alpha == 0) return 0;
    int left = dx > 0 ? dx : 0, top = dy > 0 ? dy : 0;
    if (dx - sx > left) left = dx - sx;
    if (dy - sy > top) top = dy - sy;
    int right = dx + sw, bottom = dy + sh;
    if (dst->w < right) right = dst->w;
    if (dx + src->w - sx < right) right = dx + src->w - sx;
    if (dst->h < bottom) bottom = dst->h;
    if (dy + src->h - sy < bottom) bottom = dy + src->h - sy;
    if (right <= left || bottom <= top) return 0;
    const int x = sx + left - dx, y = sy + top - dy, width = right - left, height = bottom - top;
    uint32_t* to = static_cast<uint32_t*>(dst->pixels) + size_t(top) * dst->w + left;
    const uint32_t* pixels = static_cast<const uint32_t*>(src->pixels);
    const uint32_t* from = pixels + size_t(y) * src->w + x;
    if (alpha < 255)
        MixPixelRows(to, dst->w, from, src->w, width, height, alpha, card & CardKeyed ? 255 : 0);
    else if (Opaque(src))
        CopyPixelRows(to, dst->w, from, src->w, width, height);
    else if (RunsOf(src))
        LayPixelRuns(to, dst->w, pixels, src->w, RunsOf(src), x, y, width, height);
    else
        LayPixelRows(to, dst->w, from, src->w, width, height);
    Changed(dst);
    return 0;
}

// A fill of the rectangle (the whole surface without one) within the
// surface, in one colour.
int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 colour) {
    if (!dst) return -1;
    if (!(CardOf(dst) & CardKnown)) return FillInBrowser(dst, rect, colour);
    WillChange(dst);
    int left = 0, top = 0, right = dst->w, bottom = dst->h;
    if (rect) {
        left = rect->x > 0 ? rect->x : 0;
        top = rect->y > 0 ? rect->y : 0;
        if (rect->x + rect->w < right) right = rect->x + rect->w;
        if (rect->y + rect->h < bottom) bottom = rect->y + rect->h;
    }
    if (right > left && bottom > top) {
        // The first row pixel by pixel, then copies of what is filled: the
        // browser's own copy is many times faster than a loop of stores.
        uint32_t* first = static_cast<uint32_t*>(dst->pixels) + size_t(top) * dst->w + left;
        const size_t width = size_t(right - left);
        for (size_t x = 0; x < width; x++) first[x] = colour;
        if (width == size_t(dst->w)) {
            // Whole rows are one run of memory: the filled part doubles.
            const size_t total = width * size_t(bottom - top);
            for (size_t filled = width; filled < total; filled *= 2)
                std::memcpy(first + filled, first, (total - filled < filled ? total - filled : filled) * 4);
        } else {
            for (int y = top + 1; y < bottom; y++)
                std::memcpy(first + size_t(y - top) * dst->w, first, width * 4);
        }
    }
    Changed(dst);
    return 0;
}
}
