// The browser's blits and fills, compiled into the program: the game's
// hundreds of blits a frame are done here without a call out to the
// page's JavaScript each, with the loops of web/pixel-loops.cpp.  What the
// page knows of a surface (its blit card, below) is kept in memory by
// web/surfaces.js; a blit or fill whose surfaces the card does not cover
// (a bitmap read from its file, a surface with a clip rectangle) is done
// by web/blits.js.
#include <cstdint>
#include <cstring>

#include "SDL.h"
#include "pixel-loops.h"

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
