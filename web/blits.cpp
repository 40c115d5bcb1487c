// The pixel loops of the browser's blits (web/blits.js), compiled into the
// program: a loop over 32-bit pixels runs a few times faster here than in
// JavaScript.  Pixels are 32-bit words with alpha in the top byte; each
// call works on a block of rows, `width` pixels of each, the rows of a
// surface `stride` pixels apart.
#include <cstdint>
#include <cstring>

#include <emscripten.h>

namespace {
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
}  // namespace

extern "C" {

// Every pixel copied as it is.
EMSCRIPTEN_KEEPALIVE void CopyPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                        int fromStride, int width, int height) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride)
        std::memmove(to, from, size_t(width) * 4);
}

// Opaque pixels copied, see-through ones left out, partly see-through ones
// mixed over the target.
EMSCRIPTEN_KEEPALIVE void LayPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, int width, int height) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride)
        for (int x = 0; x < width; x++) {
            const uint32_t pixel = from[x], alpha = pixel >> 24;
            if (alpha == 255)
                to[x] = pixel;
            else if (alpha != 0)
                to[x] = Over(pixel, to[x]);
        }
}

// Each pixel that is not see-through mixed over the target at a surface
// alpha with the desktop SDL's arithmetic: dst + (((src - dst) * alpha +
// round) >> 8) per channel, the target's alpha kept.
EMSCRIPTEN_KEEPALIVE void MixPixelRows(uint32_t* to, int toStride, const uint32_t* from,
                                       int fromStride, int width, int height, int alpha,
                                       int round) {
    for (int y = 0; y < height; y++, to += toStride, from += fromStride)
        for (int x = 0; x < width; x++) {
            const uint32_t pixel = from[x];
            if ((pixel >> 24) == 0) continue;
            const uint32_t under = to[x];
            uint32_t mixed = under & 0xff000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = int((under >> shift) & 0xff), s = int((pixel >> shift) & 0xff);
                mixed |= uint32_t((d + (((s - d) * alpha + round) >> 8)) & 0xff) << shift;
            }
            to[x] = mixed;
        }
}
}
