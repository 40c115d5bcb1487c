// The browser's blits and fills, compiled into the program: every blit and
// fill of the game is done here, on the pixels in memory (web/surfaces.js),
// without a call out to the page's JavaScript each, with the loops of
// web/pixel-loops.cpp.  This file also owns each surface's blit card, what
// a blit must know of a surface; web/surfaces.js and web/fonts.js write and
// read it only through the calls below.
#include <cstddef>
#include <cstdint>

#include "SDL.h"
#include "pixel-loops.h"

// A surface's blit card: two words of its SDL_Surface that the browser's
// SDL leaves alone.  `lock_data` holds the flags below and the surface
// alpha in bits 8-15; `userdata` the runs of a text's picture
// (FindPixelRuns) or 0.  A blit reads the card and keeps it: a surface
// drawn on is no longer known to be opaque and has no runs.
namespace {
const uint32_t CardInMemory = 1;     // its picture is 32-bit colours in `pixels`
const uint32_t CardKeyed = 2;        // has a colour key (its see-through blits round)
const uint32_t CardOpaqueKnown = 4;  // whether every pixel is opaque is known...
const uint32_t CardOpaque = 8;       // ...and it is
const uint32_t CardWatched = 16;     // the page must hear before it is drawn on
const int CardAlphaShift = 8;
const uint32_t CardAlpha = 0xffu << CardAlphaShift;
const uint32_t OpaqueAlpha = 255;

uint32_t& CardOf(SDL_Surface* surface) { return *reinterpret_cast<uint32_t*>(&surface->lock_data); }
int32_t*& RunsOf(SDL_Surface* surface) { return *reinterpret_cast<int32_t**>(&surface->userdata); }
}  // namespace

extern "C" {
// web/surfaces.js: the surface's picture brought into memory, as far as it
// can be (a picture the emulation drew on a canvas is read from it), and
// its card written; and the page's part before a watched surface changes.
void PictureToMemory(SDL_Surface* surface);
void SurfaceWillChange(SDL_Surface* surface);

// A card for a surface just made: nothing known, the surface alpha opaque.
EMSCRIPTEN_KEEPALIVE void BlankBlitCard(SDL_Surface* surface) {
    CardOf(surface) = OpaqueAlpha << CardAlphaShift;
    RunsOf(surface) = nullptr;
}

// What web/surfaces.js knows of the surface now; the surface alpha, and
// whether the picture is opaque, stay as the card has them.
EMSCRIPTEN_KEEPALIVE void WriteBlitCard(SDL_Surface* surface, int inMemory, int keyed, int watched) {
    uint32_t& card = CardOf(surface);
    card = (card & (CardAlpha | CardOpaqueKnown | CardOpaque)) | (inMemory ? CardInMemory : 0) |
           (keyed ? CardKeyed : 0) | (watched ? CardWatched : 0);
}

// After the pixels change: what was learnt of them is forgotten.  (Runs
// belong to whoever found them.)
EMSCRIPTEN_KEEPALIVE void PictureChanged(SDL_Surface* surface) {
    CardOf(surface) &= ~(CardOpaqueKnown | CardOpaque);
    RunsOf(surface) = nullptr;
}

// True when no pixel of the picture is see-through, learnt once.
EMSCRIPTEN_KEEPALIVE int PictureOpaque(SDL_Surface* surface) {
    uint32_t& card = CardOf(surface);
    if (!(card & CardOpaqueKnown)) {
        const uint32_t* pixel = static_cast<const uint32_t*>(surface->pixels);
        const uint32_t* end = pixel + size_t(surface->w) * surface->h;
        while (pixel < end && (*pixel >> 24) == OpaqueAlpha) pixel++;
        card |= CardOpaqueKnown | (pixel == end ? CardOpaque : 0);
    }
    return (card & CardOpaque) != 0;
}

// What web/fonts.js has learnt of a text's picture before: whether it is
// opaque, and its runs (the caller's to free) or null.
EMSCRIPTEN_KEEPALIVE void KnowPictureOpaque(SDL_Surface* surface, int opaque) {
    CardOf(surface) = (CardOf(surface) & ~CardOpaque) | CardOpaqueKnown | (opaque ? CardOpaque : 0);
}
EMSCRIPTEN_KEEPALIVE void SetPictureRuns(SDL_Surface* surface, int32_t* runs) { RunsOf(surface) = runs; }
EMSCRIPTEN_KEEPALIVE int32_t* PictureRuns(SDL_Surface* surface) { return RunsOf(surface); }
}

namespace {
// A surface whose pixels a blit or fill may read and write: 32-bit
// colours in memory.  Every picture the game draws, or draws on, is one
// once web/surfaces.js has it in memory; a bitmap that keeps its file's own
// values (web/bitmaps.js) is not, and is drawn only after SDL_DisplayFormat.
bool InMemory(SDL_Surface* surface) {
    if (!(CardOf(surface) & CardInMemory)) PictureToMemory(surface);
    return CardOf(surface) & CardInMemory;
}

// Before the pixels of a surface change.
void WillChange(SDL_Surface* surface) {
    if (CardOf(surface) & CardWatched) SurfaceWillChange(surface);
}
}  // namespace

extern "C" {

// A blit as the desktop's SDL does it: the part of the picture that lands
// inside both surfaces (PlaceBlit), the target rectangle left as it was.
// A picture at a surface alpha below 255 is mixed with the desktop's
// arithmetic (MixPixelRows); a whole opaque one copied; a text laid by its
// runs; any other laid pixel by pixel.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    if (!src || !dst || !InMemory(src) || !InMemory(dst)) return -1;
    WillChange(dst);
    const uint32_t card = CardOf(src);
    const int alpha = int((card & CardAlpha) >> CardAlphaShift);
    const PixelRect part = srcrect ? PixelRect{srcrect->x, srcrect->y, srcrect->w, srcrect->h}
                                   : PixelRect{0, 0, src->w, src->h};
    PixelBlock block;
    if (alpha == 0 || !PlaceBlit(part, src->w, src->h, dstrect ? dstrect->x : 0, dstrect ? dstrect->y : 0,
                                 dst->w, dst->h, block))
        return 0;
    uint32_t* to = static_cast<uint32_t*>(dst->pixels) + size_t(block.top) * dst->w + block.left;
    const uint32_t* pixels = static_cast<const uint32_t*>(src->pixels);
    const uint32_t* from = pixels + size_t(block.y) * src->w + block.x;
    if (alpha < int(OpaqueAlpha))
        MixPixelRows(to, dst->w, from, src->w, block.width, block.height, alpha, card & CardKeyed ? 255 : 0);
    else if (PictureOpaque(src))
        CopyPixelRows(to, dst->w, from, src->w, block.width, block.height);
    else if (RunsOf(src))
        LayPixelRuns(to, dst->w, pixels, src->w, RunsOf(src), block.x, block.y, block.width, block.height);
    else
        LayPixelRows(to, dst->w, from, src->w, block.width, block.height);
    PictureChanged(dst);
    return 0;
}

// A fill of the rectangle (the whole surface without one) within the
// surface, in one colour.
int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 colour) {
    if (!dst || !InMemory(dst)) return -1;
    WillChange(dst);
    const PixelRect asked =
        rect ? PixelRect{rect->x, rect->y, rect->w, rect->h} : PixelRect{0, 0, dst->w, dst->h};
    PixelBlock block;
    if (PlaceFill(asked, dst->w, dst->h, block))
        FillPixelRows(static_cast<uint32_t*>(dst->pixels) + size_t(block.top) * dst->w + block.left, dst->w,
                      block.width, block.height, colour);
    PictureChanged(dst);
    return 0;
}

// The surface alpha of later blits from the surface (SDL_SRCALPHA), or
// none, kept on the card.
int SDL_SetAlpha(SDL_Surface* surface, Uint32 flag, Uint8 alpha) {
    if (!surface) return -1;
    const uint32_t kept = flag & SDL_SRCALPHA ? alpha : OpaqueAlpha;
    CardOf(surface) = (CardOf(surface) & ~CardAlpha) | kept << CardAlphaShift;
    return 0;
}

// Blits and fills here draw without a clip rectangle: the game only ever
// clears one, and a clip rectangle asked for is refused.
SDL_bool SDL_SetClipRect(SDL_Surface* surface, const SDL_Rect* rect) {
    if (!surface || rect) return SDL_FALSE;
    surface->clip_rect = SDL_Rect{0, 0, surface->w, surface->h};
    return SDL_TRUE;
}
}
