// Window: the video window and the one way a finished frame reaches it.
// The game always draws a 640 x 640 frame.  In a 640 x 640 window that
// frame is the window itself and is flipped as it is; in a window of
// another size (a larger scale, or one the player resized) or on the whole
// desktop it is a surface of its own, enlarged into the window each frame
// (sharp blocks at a whole-number ratio, smooth otherwise) and centred on
// black.  The pointer is mapped back the same way.
#include "Window.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CommandLine.h"
#include "Game.h"
#include "Visuals.h"
#include "WindowCentring.h"
#include "WindowShown.h"

namespace {
// Fixed-point weights of the smooth enlargement: 128 is the whole pixel.
// Seven bits keep a channel difference times a weight within 16 bits, so
// four pixels are mixed at once in the vector unit.
const int BlendShift = 7;
const Uint32 BlendWhole = 1u << BlendShift;
const Uint32 RedBlueMask = 0x00FF00FF;

// Mixes two 32-bit pixels channel by channel; weight is b's share of 128.
// Two channels at a time: each sits in its own 16 bits, with room for the
// product.  Gives exactly what the vector mix below gives.
inline Uint32 Blend(Uint32 a, Uint32 b, Uint32 weight) {
    Uint32 keep = BlendWhole - weight;
    Uint32 even = (((a & RedBlueMask) * keep + (b & RedBlueMask) * weight) >> BlendShift) &
                  RedBlueMask;
    Uint32 odd = ((((a >> 8) & RedBlueMask) * keep + ((b >> 8) & RedBlueMask) * weight)
                  << (8 - BlendShift)) & (RedBlueMask << 8);
    return even | odd;
}

// Mixes two runs of pixels into a third: with laneWeights, pixel x takes
// laneWeights[4 x] (repeated for its four bytes); without, all take weight.
void BlendRun(const Uint32* a, const Uint32* b, Uint32* to, int count, const Uint16* laneWeights,
              Uint16 weight, [[maybe_unused]] bool toWindow = false) {
    int x = 0;
#if defined(__SSE2__)
    const bool stream = toWindow && reinterpret_cast<uintptr_t>(to) % 16 == 0;
    // a + (b - a) * weight / 128 on 16-bit lanes, four pixels at a time.
    const __m128i zero = _mm_setzero_si128();
    const __m128i same = _mm_set1_epi16(short(weight));
    auto Mix = [&](__m128i pa, __m128i pb, __m128i w) {
        return _mm_add_epi16(pa, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(pb, pa), w), BlendShift));
    };
    for (; x + 4 <= count; x += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i wLow = same, wHigh = same;
        if (laneWeights) {
            wLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(laneWeights + 4 * x));
            wHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(laneWeights + 4 * x + 8));
        }
        __m128i low = Mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), wLow);
        __m128i high = Mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), wHigh);
        __m128i mixed = _mm_packus_epi16(low, high);
        // Into the window straight to memory, like the sharp enlargement.
        if (stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + x), mixed);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), mixed);
    }
    if (stream) _mm_sfence();
#endif
    for (; x < count; x++) to[x] = Blend(a[x], b[x], laneWeights ? laneWeights[4 * x] : weight);
}

// Where a window pixel of a smooth enlargement samples the frame: the two
// neighbouring frame pixels and the second one's weight.
struct Sample {
    int First;
    int Second;
    Uint32 Weight;
};

std::vector<Sample> SamplesAcross(int side, int frameSide) {
    std::vector<Sample> samples(side);
    for (int d = 0; d < side; d++) {
        // The window pixel's centre, in frame pixels, less half a pixel.
        long long at = ((2LL * d + 1) * frameSide * BlendWhole) / (2LL * side) - BlendWhole / 2;
        if (at < 0) at = 0;
        int first = int(at >> BlendShift);
        if (first >= frameSide - 1) {
            samples[d] = {frameSide - 1, frameSide - 1, 0};
            continue;
        }
        samples[d] = {first, first + 1, Uint32(at & (BlendWhole - 1))};
    }
    return samples;
}

Uint8* PixelRow(SDL_Surface* surface, int y) {
    return static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
}

// One frame row widened into a window row, each pixel Ratio times.
template <int Ratio, typename Pixel>
void WidenRow(const Pixel* from, Pixel* to, int count) {
    for (int x = 0; x < count; x++)
        for (int r = 0; r < Ratio; r++) to[x * Ratio + r] = from[x];
}

#if defined(__SSE2__)
// Scale 2 of 32-bit pixels, the common case: four frame pixels become two
// rows of eight, written straight to memory (the window is not read again
// by the game, so it need not pass through the cache).
bool EnlargeTwiceStreaming(SDL_Surface* frame, SDL_Surface* window, const FrameView& view) {
    Uint8* origin = PixelRow(window, view.Y) + view.X * 4;
    if (frame->w % 4 != 0 || (reinterpret_cast<uintptr_t>(origin) | window->pitch) % 16 != 0)
        return false;
    for (int y = 0; y < frame->h; y++) {
        const __m128i* from = reinterpret_cast<const __m128i*>(PixelRow(frame, y));
        __m128i* upper = reinterpret_cast<__m128i*>(origin + 2 * y * window->pitch);
        __m128i* lower = reinterpret_cast<__m128i*>(origin + (2 * y + 1) * window->pitch);
        for (int x = 0; x < frame->w / 4; x++) {
            __m128i four = _mm_loadu_si128(from + x);
            __m128i left = _mm_unpacklo_epi32(four, four), right = _mm_unpackhi_epi32(four, four);
            _mm_stream_si128(upper + 2 * x, left);
            _mm_stream_si128(upper + 2 * x + 1, right);
            _mm_stream_si128(lower + 2 * x, left);
            _mm_stream_si128(lower + 2 * x + 1, right);
        }
    }
    _mm_sfence();
    return true;
}
#endif

// Each frame pixel becomes a ratio x ratio block: one window row is built
// from the frame row, and copied to the rows below it.
void EnlargeByWholeNumber(SDL_Surface* frame, SDL_Surface* window, const FrameView& view) {
    const int ratio = view.Side / frame->w;
    const int bytes = frame->format->BytesPerPixel;
    const size_t rowBytes = size_t(view.Side) * bytes;
#if defined(__SSE2__)
    if (bytes == 4 && ratio == 2 && EnlargeTwiceStreaming(frame, window, view)) return;
#endif
    for (int y = 0; y < frame->h; y++) {
        const Uint8* source = PixelRow(frame, y);
        Uint8* first = PixelRow(window, view.Y + y * ratio) + view.X * bytes;
        const Uint32* from = reinterpret_cast<const Uint32*>(source);
        Uint32* to = reinterpret_cast<Uint32*>(first);
        if (ratio == 1) {
            std::memcpy(first, source, rowBytes);
        } else if (bytes == 4 && ratio == 2) {
            WidenRow<2>(from, to, frame->w);
        } else if (bytes == 4 && ratio == 3) {
            WidenRow<3>(from, to, frame->w);
        } else if (bytes == 4 && ratio == 4) {
            WidenRow<4>(from, to, frame->w);
        } else if (bytes == 1 && ratio == 2) {  // an 8-bit display
            WidenRow<2>(source, first, frame->w);
        } else if (bytes == 1 && ratio == 3) {
            WidenRow<3>(source, first, frame->w);
        } else if (bytes == 1 && ratio == 4) {
            WidenRow<4>(source, first, frame->w);
        } else {
            Uint8* into = first;
            for (int x = 0; x < frame->w; x++)
                for (int r = 0; r < ratio; r++, into += bytes)
                    std::memcpy(into, source + x * bytes, bytes);
        }
        for (int r = 1; r < ratio; r++)
            std::memcpy(PixelRow(window, view.Y + y * ratio + r) + view.X * bytes, first, rowBytes);
    }
}

// Bilinear enlargement of 32-bit pixels: each needed frame row is first
// stretched across (and kept while the next window rows use it), then two
// stretched rows are mixed for each window row.
void EnlargeSmoothly(SDL_Surface* frame, SDL_Surface* window, const FrameView& view) {
    const std::vector<Sample> across = SamplesAcross(view.Side, frame->w);
    const std::vector<Sample> down = SamplesAcross(view.Side, frame->h);
    std::vector<Uint16> laneWeights(size_t(view.Side) * 4);
    for (int x = 0; x < view.Side; x++)
        for (int lane = 0; lane < 4; lane++) laneWeights[4 * x + lane] = Uint16(across[x].Weight);
    std::vector<Uint32> left(view.Side), right(view.Side);
    std::vector<Uint32> stretched[2] = {std::vector<Uint32>(view.Side),
                                        std::vector<Uint32>(view.Side)};
    int stretchedRow[2] = {-1, -1};
    auto Stretch = [&](int slot, int row) {
        if (stretchedRow[slot] == row) return;
        const Uint32* from = reinterpret_cast<const Uint32*>(PixelRow(frame, row));
        for (int x = 0; x < view.Side; x++) {
            left[x] = from[across[x].First];
            right[x] = from[across[x].Second];
        }
        BlendRun(left.data(), right.data(), stretched[slot].data(), view.Side, laneWeights.data(), 0);
        stretchedRow[slot] = row;
    };
    for (int y = 0; y < view.Side; y++) {
        const Sample& s = down[y];
        // The lower row of the last pair is often the upper row of this one.
        if (stretchedRow[1] == s.First) {
            std::swap(stretched[0], stretched[1]);
            std::swap(stretchedRow[0], stretchedRow[1]);
        }
        Stretch(0, s.First);
        Stretch(1, s.Second);
        Uint32* to = reinterpret_cast<Uint32*>(PixelRow(window, view.Y + y)) + view.X;
        BlendRun(stretched[0].data(), stretched[1].data(), to, view.Side, nullptr,
                 Uint16(s.Weight), true);
    }
}

// Other pixel sizes (an 8-bit display) take the nearest frame pixel.  The
// frame column of each window column is worked out once, and a window row
// showing the same frame row as the one above is a copy of it.
void EnlargeByNearest(SDL_Surface* frame, SDL_Surface* window, const FrameView& view) {
    const int bytes = frame->format->BytesPerPixel;
    std::vector<int> column(view.Side);
    for (int x = 0; x < view.Side; x++) column[x] = int((long long)x * frame->w / view.Side) * bytes;
    const size_t rowBytes = size_t(view.Side) * bytes;
    const Uint8* above = nullptr;
    int aboveRow = -1;
    for (int y = 0; y < view.Side; y++) {
        const int row = int((long long)y * frame->h / view.Side);
        Uint8* to = PixelRow(window, view.Y + y) + view.X * bytes;
        if (row == aboveRow) {
            std::memcpy(to, above, rowBytes);
        } else {
            const Uint8* source = PixelRow(frame, row);
            if (bytes == 1)
                for (int x = 0; x < view.Side; x++) to[x] = source[column[x]];
            else
                for (int x = 0; x < view.Side; x++) std::memcpy(to + x * bytes, source + column[x], bytes);
        }
        above = to;
        aboveRow = row;
    }
}

bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

// A 640 x 640 frame in the window's own pixel format (and palette).
SDL_Surface* MakeFrameFor(SDL_Surface* window) {
    const SDL_PixelFormat* format = window->format;
    SDL_Surface* frame =
        SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, format->BitsPerPixel,
                             format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (frame && format->palette)
        SDL_SetColors(frame, format->palette->colors, 0, format->palette->ncolors);
    return frame;
}
}  // namespace

FrameView ViewForWindow(int windowWidth, int windowHeight) {
    int side = windowWidth < windowHeight ? windowWidth : windowHeight;
    if (side < 0) side = 0;
    return {(windowWidth - side) / 2, (windowHeight - side) / 2, side};
}

bool IsWholeNumberView(const FrameView& view) {
    return view.Side >= ScreenWidth && view.Side % ScreenWidth == 0;
}

bool WindowPointToFrame(const FrameView& view, int windowX, int windowY, int& frameX,
                        int& frameY) {
    int x = windowX - view.X, y = windowY - view.Y;
    if (view.Side <= 0 || x < 0 || y < 0 || x >= view.Side || y >= view.Side) return false;
    frameX = int((long long)x * ScreenWidth / view.Side);
    frameY = int((long long)y * ScreenHeight / view.Side);
    return true;
}

int WindowSideForScale(double scale) { return int(std::lround(ScreenWidth * scale)); }

double LargestScaleThatFits(double scale, int desktopWidth, int desktopHeight) {
    if (desktopWidth <= 0 || desktopHeight <= 0) return scale;
    auto Fits = [&](int side) { return side <= desktopWidth && side <= desktopHeight; };
    if (Fits(WindowSideForScale(scale))) return scale;
    // Whole scales below the one asked for, for sharp pixels.
    int whole = int(std::ceil(scale)) - 1;
    while (whole > SmallestWindowScale && !Fits(ScreenWidth * whole)) whole--;
    return whole < SmallestWindowScale ? SmallestWindowScale : whole;
}

WindowChoice ChooseWindow(double scale, int fullScreen, int desktopWidth, int desktopHeight) {
    const bool known = desktopWidth > 0 && desktopHeight > 0;
    // A desktop smaller than the frame shows all of it only in the
    // full-screen view, the frame shrunk to fit.
    if (known && (fullScreen || ScreenWidth > desktopWidth || ScreenHeight > desktopHeight))
        return {desktopWidth, desktopHeight, 1, scale};
    const double fitting = LargestScaleThatFits(scale, desktopWidth, desktopHeight);
    const int side = WindowSideForScale(fitting);
    return {side, side, fullScreen, fitting};
}

double ScaleForWindow(int windowWidth, int windowHeight) {
    const double scale = double(ViewForWindow(windowWidth, windowHeight).Side) / ScreenWidth;
    if (scale < SmallestWindowScale) return SmallestWindowScale;
    if (scale > LargestWindowScale) return LargestWindowScale;
    return scale;
}

void EnlargeFrame(SDL_Surface* frame, SDL_Surface* window, const FrameView& view) {
    if (!frame || !window || view.Side <= 0) return;
    if (view.X < 0 || view.Y < 0 || view.X + view.Side > window->w ||
        view.Y + view.Side > window->h || !SameFormat(frame->format, window->format))
        return;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return;
    if (IsWholeNumberView(view))
        EnlargeByWholeNumber(frame, window, view);
    else if (frame->format->BytesPerPixel == 4)
        EnlargeSmoothly(frame, window, view);
    else
        EnlargeByNearest(frame, window, view);
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
}

int Visuals::OpenWindow() {
    // The page's canvas is 640 x 640; the page enlarges it and owns the
    // full-screen view.
    if (PageOwnsWindow) {
        WindowScale = 1;
        FullScreen = 0;
    }
    // The desktop's own size, read before the game's first window changes it.
    if (!Window) {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        if (info && info->current_w > 0 && info->current_h > 0) {
            DesktopWidth = info->current_w;
            DesktopHeight = info->current_h;
        }
    }
    const WindowChoice choice = ChooseWindow(WindowScale, FullScreen, DesktopWidth, DesktopHeight);
    const bool forcedFullScreen = choice.FullScreen && !FullScreen;
    if (forcedFullScreen)
        printf("The %dx%d window does not fit the %dx%d desktop: using the full-screen view.\n",
               ScreenWidth, ScreenHeight, DesktopWidth, DesktopHeight);
    else if (choice.Scale != WindowScale)
        printf("Scale %s does not fit the %dx%d desktop: using scale %s.\n",
               ScaleText(WindowScale).c_str(), DesktopWidth, DesktopHeight,
               ScaleText(choice.Scale).c_str());
    FullScreen = choice.FullScreen;
    WindowScale = choice.Scale;
    // A window the player may resize; a new one opens in the desktop's centre.
    SetWindowCentring(true);
    if (SetWindowMode(choice.Width, choice.Height,
                      FullScreen && DesktopWidth > 0 ? SDL_FULLSCREEN : SDL_RESIZABLE) == 0)
        return 0;
    if (!forcedFullScreen) return -1;
    // No full-screen view to be had: the window, even if it sticks out.
    FullScreen = 0;
    const int side =
        WindowSideForScale(LargestScaleThatFits(WindowScale, DesktopWidth, DesktopHeight));
    return SetWindowMode(side, side, SDL_RESIZABLE);
}

int Visuals::SetWindowMode(int width, int height, Uint32 flags) {
    // The frame drawn so far outlives the change of window: the separate
    // frame as it is, or a copy of a window that was the frame itself.
    SDL_Surface* frame = Screen;
    if (Screen && Screen == Window) frame = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
    SDL_Surface* opened = SDL_SetVideoMode(width, height, 0, flags);
    if (!opened) {
        fprintf(stderr, "Couldn't set %dx%d video mode: %s\n", width, height, SDL_GetError());
        Screen = frame;
        Window = nullptr;
        return -1;
    }
    Window = opened;
    if (!FullScreen && width == ScreenWidth && height == ScreenHeight) {
        Screen = Window;
        if (frame) {
            SDL_BlitSurface(frame, nullptr, Screen, nullptr);
            SDL_FreeSurface(frame);
        }
    } else {
        SDL_FillRect(Window, nullptr, SDL_MapRGB(Window->format, 0, 0, 0));
        if (!frame || !SameFormat(frame->format, Window->format)) {
            Screen = MakeFrameFor(Window);
            if (frame && Screen) SDL_BlitSurface(frame, nullptr, Screen, nullptr);
            SDL_FreeSurface(frame);
        } else {
            Screen = frame;
        }
        if (!Screen) {
            fprintf(stderr, "Couldn't make the 640x640 frame: %s\n", SDL_GetError());
            return -1;
        }
        // The borders are black from now on; only the view changes.
        SDL_Flip(Window);
    }
    SDL_SetClipRect(Screen, nullptr);
    return 0;
}

void Visuals::ResizeWindow(int width, int height) {
    if (!Window || FullScreen || width <= 0 || height <= 0) return;
    if (width == Window->w && height == Window->h) return;
    const int oldWidth = Window->w, oldHeight = Window->h;
    // The window stays where the player dragged it.
    SetWindowCentring(false);
    if (SetWindowMode(width, height, SDL_RESIZABLE) == 0) {
        WindowScale = ScaleForWindow(width, height);
        PresentFrame();
        return;
    }
    // That size cannot be had: back to the one that worked.
    if (SetWindowMode(oldWidth, oldHeight, SDL_RESIZABLE) == 0)
        PresentFrame();
    else if (TheGame)
        TheGame->QuitGame = 1;
}

void Visuals::ToggleFullScreen() {
    if (!Window) return;
    if (PageOwnsWindow) {
        AskPageForFullScreen();
        return;
    }
    FullScreen = FullScreen ? 0 : 1;
    if (OpenWindow() == 0) {
        PresentFrame();
        return;
    }
    // The other view cannot be had: back to the one that worked.
    FullScreen = FullScreen ? 0 : 1;
    if (OpenWindow() == 0)
        PresentFrame();
    else if (TheGame)
        TheGame->QuitGame = 1;
}

void Visuals::CloseWindow() {
    if (Window && Screen != Window) SDL_FreeSurface(Screen);
    Screen = nullptr;
    Window = nullptr;
}

// The finished frame into the window, enlarged when the window is larger.
void Visuals::PresentFrame() {
    if (!Screen) return;
    if (!Window || Window == Screen) {
        SDL_Flip(Screen);
        return;
    }
    // On an 8-bit display the frame's colours are the ones loaded last.
    if (Screen->format->palette && Window->format->palette)
        SDL_SetColors(Window, Screen->format->palette->colors, 0,
                      Screen->format->palette->ncolors);
    FrameView view = ViewForWindow(Window->w, Window->h);
    EnlargeFrame(Screen, Window, view);
    SDL_UpdateRect(Window, view.X, view.Y, Uint32(view.Side), Uint32(view.Side));
}

void Visuals::PresentFadeStep() {
    PresentFrame();
    // The steps of a fade follow each other with no sleep between them.
    WaitUntilPresentedSeen();
}

bool PointerToFrame(int& x, int& y) {
    SDL_Surface* window = TheVisuals ? TheVisuals->Window : nullptr;
    if (!window || window == TheVisuals->Screen) return true;
    return WindowPointToFrame(ViewForWindow(window->w, window->h), x, y, x, y);
}
