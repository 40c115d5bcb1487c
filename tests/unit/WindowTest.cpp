// The enlarged window: where the frame sits, how the pointer maps back into
// it, which scale fits a desktop, the enlargement itself, the remembered
// window file, and F11 and the pointer in the input poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CaseName.h"
#include "CommandLine.h"
#include "FakeInput.h"
#include "PlayerHome.h"
#include "SavedFiles.h"
#include "TempFolder.h"
#include "TestWorld.h"
#include "Window.h"
#include "WindowFile.h"

namespace {

// ---- the pointer: window position to frame position -----------------------

struct PointCase {
    // The window's size, a point in window pixels, whether that point lies on the shown frame and,
    // only when it does, the frame pixel expected there; FrameX and FrameY are ignored for points
    // outside.
    int WindowWidth, WindowHeight;
    int WindowX, WindowY;
    bool InFrame;
    int FrameX, FrameY;
};

// Google Test calls this PrintTo overload to describe a parameter, so a failing case reads as a
// sentence instead of a byte dump.
void PrintTo(const PointCase& c, std::ostream* out) {
    *out << "window " << c.WindowWidth << "x" << c.WindowHeight << " at " << c.WindowX << "," << c.WindowY;
    if (c.InFrame)
        *out << " is frame " << c.FrameX << "," << c.FrameY;
    else
        *out << " is outside";
}

// Parameterised over PointCase; each case builds its own view, so the cases share no state.
class PointerMapping : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointerMapping, LandsOnTheFramePixelShownThere) {
    const PointCase& c = GetParam();
    // -77 can never be a frame coordinate, so it shows whether a refused point wrote to x and y at
    // all.
    int x = -77, y = -77;
    // The view comes from the window size alone, as in the game, so the mapping is tested against
    // the placement that FramePlacement checks below.
    FrameView view = ViewForWindow(c.WindowWidth, c.WindowHeight);
    EXPECT_EQ(c.InFrame, WindowPointToFrame(view, c.WindowX, c.WindowY, x, y));
    if (c.InFrame) {
        EXPECT_EQ(c.FrameX, x);
        EXPECT_EQ(c.FrameY, y);
    } else {
        EXPECT_EQ(-77, x) << "a point on the border leaves the frame position alone";
        EXPECT_EQ(-77, y);
    }
}

// Worked example for full screen on 1920 x 1080: the frame side is 1080, at x (1920 - 1080) / 2 =
// 420. The window point 960 maps to (960 - 420) * 640 / 1080 = 320. At scale 3, window point 5
// maps to 5 / 3 = 1 by integer division.
INSTANTIATE_TEST_SUITE_P(
    ScalesAndDesktops, PointerMapping,
    ::testing::Values(
        // Scale 1: the window is the frame.
        PointCase{640, 640, 0, 0, true, 0, 0}, PointCase{640, 640, 639, 639, true, 639, 639},
        PointCase{640, 640, 640, 10, false, 0, 0}, PointCase{640, 640, -1, 10, false, 0, 0},
        // Scales 2 to 4: each frame pixel is a block of the window.
        PointCase{1280, 1280, 0, 0, true, 0, 0}, PointCase{1280, 1280, 1, 1, true, 0, 0},
        PointCase{1280, 1280, 2, 3, true, 1, 1}, PointCase{1280, 1280, 1279, 1279, true, 639, 639},
        PointCase{1280, 1280, 100, 1280, false, 0, 0},
        PointCase{1920, 1920, 5, 3, true, 1, 1}, PointCase{1920, 1920, 1919, 0, true, 639, 0},
        PointCase{2560, 2560, 4, 7, true, 1, 1}, PointCase{2560, 2560, 2559, 2559, true, 639, 639},
        // Full screen on 1920 x 1080: a 1080-pixel frame from x 420 to 1499.
        PointCase{1920, 1080, 420, 0, true, 0, 0}, PointCase{1920, 1080, 1499, 1079, true, 639, 639},
        PointCase{1920, 1080, 960, 540, true, 320, 320},
        PointCase{1920, 1080, 419, 540, false, 0, 0}, PointCase{1920, 1080, 1500, 540, false, 0, 0},
        PointCase{1920, 1080, 0, 0, false, 0, 0}, PointCase{1920, 1080, 1919, 1079, false, 0, 0},
        // Full screen on 2560 x 1440: a 1440-pixel frame from x 560 to 1999.
        PointCase{2560, 1440, 560, 0, true, 0, 0}, PointCase{2560, 1440, 1999, 1439, true, 639, 639},
        PointCase{2560, 1440, 1280, 720, true, 320, 320},
        PointCase{2560, 1440, 559, 720, false, 0, 0}, PointCase{2560, 1440, 2000, 720, false, 0, 0},
        // A desktop taller than wide puts the borders above and below.
        PointCase{1080, 1920, 0, 420, true, 0, 0}, PointCase{1080, 1920, 500, 419, false, 0, 0}),
    CaseName());

// Expected placement of the frame in a window given as {X, Y, Side}, and whether Side is a whole
// multiple of the frame, which decides between the sharp and the smoothed enlargement.
struct ViewCase {
    int WindowWidth, WindowHeight;
    FrameView View;
    bool Sharp;
};

void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << "window " << c.WindowWidth << "x" << c.WindowHeight << " side " << c.View.Side << " at "
         << c.View.X << "," << c.View.Y << (c.Sharp ? " sharp" : " smooth");
}

class FramePlacement : public ::testing::TestWithParam<ViewCase> {};

// The cases expect Side = the smaller window dimension and the spare width or height split in two.
// For example, 800 x 600 gives side 600 at x (800 - 600) / 2 = 100, and 600 is no whole multiple
// of 640, so the view is not sharp.
TEST_P(FramePlacement, LargestCentredSquare) {
    const ViewCase& c = GetParam();
    FrameView view = ViewForWindow(c.WindowWidth, c.WindowHeight);
    EXPECT_EQ(c.View.X, view.X);
    EXPECT_EQ(c.View.Y, view.Y);
    EXPECT_EQ(c.View.Side, view.Side);
    EXPECT_EQ(c.Sharp, IsWholeNumberView(view));
}

// 2000 x 1280 is the one wide desktop that stays sharp: its side 1280 is exactly twice the frame,
// even with borders of 360 on each side.
INSTANTIATE_TEST_SUITE_P(
    ScalesAndDesktops, FramePlacement,
    ::testing::Values(ViewCase{640, 640, {0, 0, 640}, true},
                      ViewCase{1280, 1280, {0, 0, 1280}, true},
                      ViewCase{1920, 1920, {0, 0, 1920}, true},
                      ViewCase{2560, 2560, {0, 0, 2560}, true},
                      ViewCase{1920, 1080, {420, 0, 1080}, false},
                      ViewCase{2560, 1440, {560, 0, 1440}, false},
                      ViewCase{2560, 1600, {480, 0, 1600}, false},
                      ViewCase{3840, 2160, {840, 0, 2160}, false},
                      ViewCase{2000, 1280, {360, 0, 1280}, true},
                      ViewCase{800, 600, {100, 0, 600}, false}),
    CaseName());

// A whole scale asked for, the desktop size, and the scale expected back.
struct FitCase {
    int Asked, DesktopWidth, DesktopHeight, Given;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << "scale " << c.Asked << " on " << c.DesktopWidth << "x" << c.DesktopHeight << " gives " << c.Given;
}

class ScaleFit : public ::testing::TestWithParam<FitCase> {};

// The cases keep the largest scale whose square window fits both desktop sides. 4 on 3840 x 2160
// gives 3, since 2160 / 640 = 3.375. 1 on 800 x 600 stays 1, so the scale never drops below 1. A 0
// x 0 desktop keeps the scale asked for.
TEST_P(ScaleFit, LowersToTheLargestThatFits) {
    const FitCase& c = GetParam();
    EXPECT_EQ(c.Given, LargestScaleThatFits(c.Asked, c.DesktopWidth, c.DesktopHeight));
}

// 2 on 1280 x 1279 falls to 1: a single missing row is enough to refuse the 1280 window.
INSTANTIATE_TEST_SUITE_P(Desktops, ScaleFit,
                         ::testing::Values(FitCase{2, 2560, 1600, 2}, FitCase{4, 2560, 1600, 2},
                                           FitCase{2, 1920, 1080, 1}, FitCase{4, 3840, 2160, 3},
                                           FitCase{3, 3840, 2160, 3}, FitCase{2, 1280, 1280, 2},
                                           FitCase{2, 1280, 1279, 1}, FitCase{1, 800, 600, 1},
                                           FitCase{4, 0, 0, 4}),
                         CaseName());

// A fraction asked for is kept when it fits, else lowered to a whole scale.
struct FractionFitCase {
    // A possibly fractional scale asked for, the desktop, and the scale expected; compared with
    // EXPECT_EQ, so the values must come out exact.
    double Asked;
    int DesktopWidth, DesktopHeight;
    double Given;
};

void PrintTo(const FractionFitCase& c, std::ostream* out) {
    *out << "scale " << c.Asked << " on " << c.DesktopWidth << "x" << c.DesktopHeight << " gives " << c.Given;
}

class FractionFit : public ::testing::TestWithParam<FractionFitCase> {};

// A fraction is kept only when 640 times it fits the desktop. 1.6875 makes exactly 1080 on a
// 1080-high desktop and is kept. 1.6890625 makes 1081 and drops to whole scale 1, not to 1.6875.
// 2.5 on 2560 x 1440 would need 1600 and drops to 2.
TEST_P(FractionFit, KeptWhenItFitsElseAWholeScale) {
    const FractionFitCase& c = GetParam();
    EXPECT_EQ(c.Given, LargestScaleThatFits(c.Asked, c.DesktopWidth, c.DesktopHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, FractionFit,
    ::testing::Values(FractionFitCase{1.5, 1920, 1080, 1.5}, FractionFitCase{1.6875, 1920, 1080, 1.6875},
                      FractionFitCase{1.6890625, 1920, 1080, 1}, FractionFitCase{1.75, 1920, 1080, 1},
                      FractionFitCase{2.5, 2560, 1440, 2}, FractionFitCase{2.5, 2560, 1600, 2.5},
                      FractionFitCase{3.5, 3840, 2160, 3}, FractionFitCase{1.2, 700, 700, 1},
                      FractionFitCase{1.5, 0, 0, 1.5}),
    CaseName());

// The window that opens: its size, the view and the scale in force.
struct ChoiceCase {
    // FullScreen is an int flag, as the window file stores it. Want is braced as {Width, Height,
    // FullScreen, Scale}.
    double Scale;
    int FullScreen;
    int DesktopWidth, DesktopHeight;
    WindowChoice Want;
};

// What the player sees open: "a full-screen view of 1920x1080, scale 1.5".
std::string Shown(const WindowChoice& w) {
    std::ostringstream out;
    out << (w.FullScreen ? "a full-screen view of " : "a window of ") << w.Width << "x" << w.Height
        << ", scale " << w.Scale;
    return out.str();
}

// What the player asked for: "full screen at scale 1.5 on a 1920x1080 desktop".
std::string Asked(const ChoiceCase& c) {
    std::ostringstream out;
    out << (c.FullScreen ? "full screen" : "a window") << " at scale " << c.Scale << " on a ";
    if (c.DesktopWidth > 0)
        out << c.DesktopWidth << "x" << c.DesktopHeight;
    else
        out << "unknown";
    out << " desktop";
    return out.str();
}

// Names the case for Google Test from the request and the window size it should open.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << Asked(c) << " opens " << (c.Want.FullScreen ? "full screen " : "a window ") << c.Want.Width << "x"
         << c.Want.Height;
}

class WindowChoices : public ::testing::TestWithParam<ChoiceCase> {};

// One description is built once and attached to all four checks, so any single mismatch still
// shows the whole request and both outcomes.
TEST_P(WindowChoices, OpensWhatFitsTheDesktop) {
    const ChoiceCase& c = GetParam();
    WindowChoice got = ChooseWindow(c.Scale, c.FullScreen, c.DesktopWidth, c.DesktopHeight);
    const std::string asked = Asked(c) + " was asked for: wanted " + Shown(c.Want) + ", opened " + Shown(got);
    EXPECT_EQ(c.Want.Width, got.Width) << "the width differs; " << asked;
    EXPECT_EQ(c.Want.Height, got.Height) << "the height differs; " << asked;
    EXPECT_EQ(c.Want.FullScreen, got.FullScreen) << "full screen or not differs; " << asked;
    EXPECT_EQ(c.Want.Scale, got.Scale) << "the scale kept differs; " << asked;
}

INSTANTIATE_TEST_SUITE_P(
    ScalesAndDesktops, WindowChoices,
    ::testing::Values(
        ChoiceCase{1, 0, 1920, 1080, {640, 640, 0, 1}},
        ChoiceCase{1.5, 0, 1920, 1080, {960, 960, 0, 1.5}},
        ChoiceCase{2, 0, 1920, 1080, {640, 640, 0, 1}},
        ChoiceCase{1.0015625, 0, 1920, 1080, {641, 641, 0, 1.0015625}},
        ChoiceCase{4, 0, 2560, 1600, {1280, 1280, 0, 2}},
        ChoiceCase{2.5, 0, 2560, 1600, {1600, 1600, 0, 2.5}},
        ChoiceCase{1.5, 1, 1920, 1080, {1920, 1080, 1, 1.5}},
        // Not even the plain window fits: the full-screen view, the scale kept.
        ChoiceCase{1, 0, 640, 480, {640, 480, 1, 1}},
        ChoiceCase{1, 0, 800, 600, {800, 600, 1, 1}},
        ChoiceCase{3, 0, 800, 600, {800, 600, 1, 3}},
        ChoiceCase{1, 0, 639, 1000, {639, 1000, 1, 1}},
        ChoiceCase{1, 0, 640, 640, {640, 640, 0, 1}},
        // A desktop of unknown size takes the scale as it is.
        ChoiceCase{1.5, 0, 0, 0, {960, 960, 0, 1.5}},
        ChoiceCase{2, 1, 0, 0, {1280, 1280, 1, 2}}),
    CaseName());

// The scale a resized window is remembered as.
struct ResizedCase {
    // A window size and the scale it should be remembered as.
    int WindowWidth, WindowHeight;
    double Scale;
};

void PrintTo(const ResizedCase& c, std::ostream* out) {
    *out << "window " << c.WindowWidth << "x" << c.WindowHeight << " is scale " << c.Scale;
}

class ResizedScale : public ::testing::TestWithParam<ResizedCase> {};

// The cases expect the smaller side over 640, kept within 1 to 4. 1000 x 800 gives 800 / 640 =
// 1.25, 2559 x 2600 gives 3.9984375, and 3000 x 3000 gives 4.6875, cut to 4.
TEST_P(ResizedScale, TheShownFrameOverTheFramesSide) {
    const ResizedCase& c = GetParam();
    EXPECT_EQ(c.Scale, ScaleForWindow(c.WindowWidth, c.WindowHeight));
    // Only unclamped scales are compared: a clamped one no longer describes the window, since 500
    // x 500 is remembered as 1. For 1000 x 800 the view side and the side for 1.25 must both be
    // 800.
    if (c.Scale > 1 && c.Scale < 4)
        EXPECT_EQ(ViewForWindow(c.WindowWidth, c.WindowHeight).Side, WindowSideForScale(c.Scale))
            << "the window comes back with the frame at the same size";
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, ResizedScale,
    ::testing::Values(ResizedCase{960, 960, 1.5}, ResizedCase{1000, 800, 1.25},
                      ResizedCase{800, 1000, 1.25}, ResizedCase{1920, 1080, 1.6875},
                      ResizedCase{641, 700, 1.0015625}, ResizedCase{2559, 2600, 3.9984375},
                      ResizedCase{640, 640, 1}, ResizedCase{1280, 1280, 2},
                      // Kept within 1 to 4.
                      ResizedCase{500, 500, 1}, ResizedCase{300, 900, 1},
                      ResizedCase{3000, 3000, 4}),
    CaseName());

// ---- the enlargement --------------------------------------------------------

SDL_Surface* MakeSurface(int width, int height, int bits) {
    // Depths other than 8, 16 and 24 fall to 32-bit. The 16-bit masks are 5-6-5, and 24 and 32
    // bits use 0xRRGGBB with no alpha mask. An 8-bit surface gets zero masks and is palettised.
    switch (bits) {
    case 8: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    case 16: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    case 24: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    default: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    }
}

// Raw pixel values, whatever their size.
Uint32 Raw(SDL_Surface* s, int x, int y) {
    // Addresses the pixel by row pitch and bytes per pixel, so rows padded past width times depth
    // are still read correctly.
    const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    // Builds the value from the lowest byte upward, the same order SetRaw writes. That makes
    // values round-trip at every depth, 3-byte pixels included, where no integer type matches the
    // pixel.
    for (int b = 0; b < s->format->BytesPerPixel; b++) value |= Uint32(p[b]) << (8 * b);
    return value;
}

void SetRaw(SDL_Surface* s, int x, int y, Uint32 value) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    // Writes only BytesPerPixel bytes; bits of value above the pixel's size are dropped.
    for (int b = 0; b < s->format->BytesPerPixel; b++) p[b] = Uint8(value >> (8 * b));
}

// Every frame pixel a value of its own (as far as the pixel size allows).
Uint32 Pattern(int x, int y, int bits) {
    // Multiplies by large primes and mixes in x ^ y so neighbouring pixels get distinct values.
    // The 32-bit case masks to 24 bits, since the surfaces have no alpha, and so avoids the
    // undefined shift 1u << 32. At 8 bits the values are palette indices from 0 to 255 and repeat.
    Uint32 value = Uint32(x * 7919 + y * 104729 + (x ^ y));
    return bits >= 32 ? value & 0xFFFFFF : value & ((1u << bits) - 1);
}

// Fits in 8 bits, so it is a valid pixel at every depth. Any window pixel still holding it
// afterwards was never written.
const Uint32 Sentinel = 0x5A;

// The pixel depth of both surfaces and the window size; the frame is always ScreenWidth by
// ScreenHeight.
struct SharpCase {
    int Bits;
    int WindowWidth, WindowHeight;
};

void PrintTo(const SharpCase& c, std::ostream* out) {
    *out << c.Bits << " bits window " << c.WindowWidth << "x" << c.WindowHeight;
}

// A frame whose pixels all differ, enlarged into a window of the case's
// size: each window pixel inside the view must be the frame pixel it falls
// on, each one outside it untouched.
void ExpectEachWindowPixelFromTheFrame(const SharpCase& c, bool wholeNumber) {
    // Frame and window share the depth, since EnlargeFrame refuses mixed formats (see
    // RefusesWhatDoesNotFit).
    SDL_Surface* frame = MakeSurface(ScreenWidth, ScreenHeight, c.Bits);
    SDL_Surface* window = MakeSurface(c.WindowWidth, c.WindowHeight, c.Bits);
    // A failed ASSERT returns only from this helper, so the pixel checks below never run on a null
    // surface.
    ASSERT_TRUE(frame && window);
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++) SetRaw(frame, x, y, Pattern(x, y, c.Bits));
    for (int y = 0; y < window->h; y++)
        for (int x = 0; x < window->w; x++) SetRaw(window, x, y, Sentinel);

    FrameView view = ViewForWindow(c.WindowWidth, c.WindowHeight);
    // Makes each case exercise the path its suite names. A sharp case whose view was not whole
    // would otherwise test the nearest-pixel path by accident.
    ASSERT_EQ(wholeNumber, IsWholeNumberView(view));
    EnlargeFrame(frame, window, view);

    int wrong = 0;
    // Counting stops after five wrong pixels, so one broken case reports a handful of pixels
    // rather than millions.
    for (int y = 0; y < window->h && wrong < 5; y++) {
        for (int x = 0; x < window->w && wrong < 5; x++) {
            bool inside = x >= view.X && x < view.X + view.Side && y >= view.Y && y < view.Y + view.Side;
            // The expected source pixel is found by integer division. For 1024 x 768 the view is
            // 768 wide at x 128, so window x 895 takes frame x 767 * 640 / 768 = 639. In a sharp
            // 1280 view, x 3 takes frame x 1.
            Uint32 want = inside ? Pattern((x - view.X) * ScreenWidth / view.Side,
                                           (y - view.Y) * ScreenHeight / view.Side, c.Bits)
                                 : Sentinel;
            if (Raw(window, x, y) != want) {
                ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << Raw(window, x, y)
                              << ", wanted " << want;
                wrong++;
            }
        }
    }
    SDL_FreeSurface(frame);
    SDL_FreeSurface(window);
}

// Reuses SharpCase; every instance passes true to the shared helper.
class SharpEnlargement : public ::testing::TestWithParam<SharpCase> {};

TEST_P(SharpEnlargement, EachFramePixelBecomesABlockAndTheBordersStay) {
    // Each instance must have a whole-number view, which the helper asserts before comparing.
    ExpectEachWindowPixelFromTheFrame(GetParam(), true);
}

// 1600 x 1280 and 1281 x 1280 both give a 1280 side, at x 160 and x 0; the odd column of the
// second is left as border. 1280 x 1920 puts the borders above and below.
INSTANTIATE_TEST_SUITE_P(
    ScalesAndPixelSizes, SharpEnlargement,
    ::testing::Values(SharpCase{32, 640, 640}, SharpCase{32, 1280, 1280}, SharpCase{32, 1920, 1920},
                      SharpCase{32, 2560, 2560}, SharpCase{32, 1600, 1280}, SharpCase{32, 1281, 1280},
                      SharpCase{24, 1280, 1280}, SharpCase{16, 1920, 1920},
                      SharpCase{8, 1280, 1280}, SharpCase{8, 1280, 1920}),
    CaseName());

// Pixels other than 32-bit ones (an 8-bit display) at a ratio that is not a
// whole number: each window pixel is the frame pixel it falls on.
class NearestEnlargement : public ::testing::TestWithParam<SharpCase> {};

// Each instance must have a view that is not whole, which the helper asserts before comparing.
TEST_P(NearestEnlargement, EachWindowPixelIsTheFramePixelItFallsOn) {
    ExpectEachWindowPixelFromTheFrame(GetParam(), false);
}

// 480 x 640 gives a 480 side, smaller than the frame, so frame pixels are dropped rather than
// repeated. 1366 x 768 puts the 768 view at x 299.
INSTANTIATE_TEST_SUITE_P(ShrunkAndEnlarged, NearestEnlargement,
                         ::testing::Values(SharpCase{8, 1024, 768}, SharpCase{8, 700, 650},
                                           SharpCase{8, 480, 640}, SharpCase{16, 1366, 768},
                                           SharpCase{24, 1000, 1000}),
                         CaseName());

// Channels of a 32-bit pixel from MakeSurface.
struct Colour {
    Uint8 R, G, B;
};

// Lays channels out as 0xRRGGBB, the masks MakeSurface gives 32-bit surfaces.
Uint32 Pack(Colour c) { return Uint32(c.R) << 16 | Uint32(c.G) << 8 | c.B; }
// The inverse of Pack; any bits above the red byte are dropped.
Colour Unpack(Uint32 v) { return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v)}; }

// The parameter is a window width and height. Both surfaces are 32-bit, the depth at which these
// tests expect the smoothed enlargement.
class SmoothEnlargement : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    // Runs before each test: both surfaces are fresh, the window is filled with Sentinel, and the
    // view must not be whole, so every case reaches the smoothing path.
    void SetUp() override {
        Frame = MakeSurface(ScreenWidth, ScreenHeight, 32);
        Window = MakeSurface(GetParam().first, GetParam().second, 32);
        ASSERT_TRUE(Frame && Window);
        // A null rectangle fills the whole surface.
        SDL_FillRect(Window, nullptr, Sentinel);
        View = ViewForWindow(Window->w, Window->h);
        ASSERT_FALSE(IsWholeNumberView(View));
    }
    // Frees both surfaces after each test, including one that failed an assertion.
    void TearDown() override {
        SDL_FreeSurface(Frame);
        SDL_FreeSurface(Window);
    }
    // Made in SetUp and freed in TearDown, per test.
    SDL_Surface* Frame = nullptr;
    SDL_Surface* Window = nullptr;
    // The view computed once in SetUp and used by every check.
    FrameView View = {};
};

TEST_P(SmoothEnlargement, QuartersKeepTheirColoursAndTheBordersStay) {
    // Top-left red, top-right blue, bottom-left green, bottom-right a near white; quarter is
    // indexed [row][column], and 320 is half the frame.
    const Colour quarter[2][2] = {{{255, 0, 0}, {0, 0, 255}}, {{0, 255, 0}, {250, 250, 250}}};
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++)
            SetRaw(Frame, x, y, Pack(quarter[y / 320][x / 320]));
    EnlargeFrame(Frame, Window, View);

    // Well inside each quarter the colour is the quarter's, unmixed.
    for (int qy = 0; qy < 2; qy++)
        for (int qx = 0; qx < 2; qx++)
            for (int fy : {qy * 320 + 2, qy * 320 + 160, qy * 320 + 317})
                for (int fx : {qx * 320 + 2, qx * 320 + 160, qx * 320 + 317}) {
                    // Maps the centre of frame pixel fx into the window. On 1920 x 1080, fx 2
                    // lands at 420 + 5 * 1080 / 1280 = 424.
                    int wx = View.X + (2 * fx + 1) * View.Side / (2 * ScreenWidth);
                    int wy = View.Y + (2 * fy + 1) * View.Side / (2 * ScreenHeight);
                    EXPECT_EQ(Pack(quarter[qy][qx]), Raw(Window, wx, wy))
                        << "window (" << wx << ", " << wy << ") for frame (" << fx << ", " << fy << ")";
                }
    // The view's corners are the frame's corners.
    EXPECT_EQ(Pack(quarter[0][0]), Raw(Window, View.X, View.Y));
    // The far corner is the view's last pixel, X + Side - 1, which should show only the
    // bottom-right quarter.
    EXPECT_EQ(Pack(quarter[1][1]), Raw(Window, View.X + View.Side - 1, View.Y + View.Side - 1));
    // Across the seam between red and blue the colour moves one way only.
    int row = View.Y + View.Side / 4;
    // Starts one past the view's left edge, because each step compares with the pixel to its left,
    // and runs ten pixels past the middle seam.
    for (int x = View.X + 1; x < View.X + View.Side / 2 + 10; x++) {
        Colour left = Unpack(Raw(Window, x - 1, row)), here = Unpack(Raw(Window, x, row));
        EXPECT_LE(here.R, left.R) << "x " << x;
        EXPECT_GE(here.B, left.B) << "x " << x;
        EXPECT_EQ(0, here.G) << "a mix of red and blue only, x " << x;
        // A blend of (255, 0, 0) and (0, 0, 255) with weights summing to one keeps R + B at 255;
        // one unit is allowed for rounding.
        EXPECT_NEAR(255, here.R + here.B, 1) << "x " << x;
    }
    // Nothing outside the view is touched.
    for (int y = 0; y < Window->h; y += 7) {
        for (int x = 0; x < View.X; x += 3) ASSERT_EQ(Sentinel, Raw(Window, x, y));
        for (int x = View.X + View.Side; x < Window->w; x += 3) ASSERT_EQ(Sentinel, Raw(Window, x, y));
    }
}

// Both greys have equal channels, so any colour that is not grey, or lies outside 0x64 to 0xC8,
// means the mixing went wrong.
TEST_P(SmoothEnlargement, MixesNeverLeaveTheRangeOfTheirNeighbours) {
    // A checkerboard of two greys: a smooth picture of it holds nothing
    // darker or lighter than the greys, and mixes of both throughout.
    const Uint32 dark = 0x646464, light = 0xC8C8C8;
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++) SetRaw(Frame, x, y, (x + y) % 2 ? light : dark);
    EnlargeFrame(Frame, Window, View);
    int mixed = 0;
    for (int y = View.Y; y < View.Y + View.Side; y += 3)
        for (int x = View.X; x < View.X + View.Side; x++) {
            Colour c = Unpack(Raw(Window, x, y));
            ASSERT_TRUE(c.R >= 0x64 && c.R <= 0xC8 && c.R == c.G && c.G == c.B)
                << "window (" << x << ", " << y << ") is " << int(c.R) << ", " << int(c.G) << ", "
                << int(c.B);
            // Counts as mixed only when more than 8 away from both greys, so rounding near either
            // grey is not counted.
            if (c.R > 0x64 + 8 && c.R < 0xC8 - 8) mixed++;
        }
    // Every third row is sampled, about Side * Side / 3 pixels, and more than a quarter of those
    // must be mixed. For a 1080 side that is over 97200.
    EXPECT_GT(mixed, View.Side * View.Side / 3 / 4);
}

// A lone white pixel on black: the brightest window pixel, mapped back, should land on it, so the
// smoothing does not shift the picture.
TEST_P(SmoothEnlargement, OneBrightPixelShowsWhereItIs) {
    SDL_FillRect(Frame, nullptr, 0);
    SetRaw(Frame, 100, 500, 0xFFFFFF);
    EnlargeFrame(Frame, Window, View);
    int bestX = -1, bestY = -1;
    Uint32 best = 0;
    for (int y = View.Y; y < View.Y + View.Side; y++)
        for (int x = View.X; x < View.X + View.Side; x++)
            if ((Raw(Window, x, y) & 0xFF) > best) {
                best = Raw(Window, x, y) & 0xFF;
                bestX = x;
                bestY = y;
            }
    // Above half brightness, so the peak is a real trace of the pixel and not a faint spill from a
    // mix.
    ASSERT_GT(best, 128u);
    int frameX = -1, frameY = -1;
    // Maps through the same function the input poll uses for the pointer.
    ASSERT_TRUE(WindowPointToFrame(View, bestX, bestY, frameX, frameY));
    // Two window pixels may share the brightest mix, one on either side.
    EXPECT_NEAR(100, frameX, 1);
    EXPECT_NEAR(500, frameY, 1);
}

// 1925 x 1083 has odd sides: a 1083 view at x (1925 - 1083) / 2 = 421.
INSTANTIATE_TEST_SUITE_P(Desktops, SmoothEnlargement,
                         ::testing::Values(std::make_pair(2560, 1440), std::make_pair(1920, 1080),
                                           std::make_pair(2560, 1600),
                                           std::make_pair(1925, 1083)),
                         CaseName());

// Each call is refused as a whole: nothing is drawn. The frame is filled with 0x123456 so any copy
// would show in the window.
TEST(Enlargement, RefusesWhatDoesNotFit) {
    SDL_Surface* frame = MakeSurface(ScreenWidth, ScreenHeight, 32);
    SDL_Surface* window = MakeSurface(1280, 1280, 32);
    SDL_Surface* other = MakeSurface(1280, 1280, 16);
    SDL_FillRect(frame, nullptr, 0x123456);
    SDL_FillRect(window, nullptr, Sentinel);
    SDL_FillRect(other, nullptr, Sentinel);
    // X 1 plus side 1280 reaches pixel 1280 of a window 1280 wide.
    EnlargeFrame(frame, window, FrameView{1, 0, 1280});  // sticks out on the right
    // The window is 16-bit while the frame is 32-bit.
    EnlargeFrame(frame, other, FrameView{0, 0, 1280});   // another pixel format
    EnlargeFrame(nullptr, window, FrameView{0, 0, 1280});
    EXPECT_EQ(Sentinel, Raw(window, 5, 5));
    EXPECT_EQ(Sentinel, Raw(window, 1279, 1279));
    EXPECT_EQ(Sentinel, Raw(other, 5, 5));
    SDL_FreeSurface(frame);
    SDL_FreeSurface(window);
    SDL_FreeSurface(other);
}

// ---- the remembered window ----------------------------------------------------

struct WindowTextCase {
    // Shared by WindowText and WholeScaleWindowText. Scale and FullScreen are ignored for refused
    // texts.
    std::string Text;
    bool Taken;
    int Scale, FullScreen;
};

// A window file's text with its line ends, carriage returns, zero bytes,
// spaces, points and commas spelt out.
void PrintText(const std::string& text, std::ostream* out) {
    *out << "text ";
    // Characters that would vanish or confuse a case name are spelled out, so texts that differ
    // only in them still read apart.
    for (char ch : text) {
        if (ch == '\n')
            *out << " nl ";
        else if (ch == '\r')
            *out << " cr ";
        else if (ch == '\0')
            *out << " nul ";
        else if (ch == ' ')
            *out << " space ";
        else if (ch == '.')
            *out << " point ";
        else if (ch == ',')
            *out << " comma ";
        else
            *out << ch;
    }
    // An empty text would otherwise print as nothing after "text ".
    if (text.empty()) *out << "empty";
}

void PrintTo(const WindowTextCase& c, std::ostream* out) {
    PrintText(c.Text, out);
    if (c.Taken)
        *out << " gives scale " << c.Scale << " full screen " << c.FullScreen;
    else
        *out << " is refused";
}

// Reads the case's text: a refused text leaves both values as they were.
void ExpectWindowTextRead(const WindowTextCase& c) {
    // 9 is neither a scale from 1 to 4 nor a view flag, so a refused text that still wrote either
    // value is caught.
    double scale = 9;
    int fullScreen = 9;
    EXPECT_EQ(c.Taken, ParseWindowText(c.Text, scale, fullScreen));
    EXPECT_EQ(c.Taken ? c.Scale : 9, scale);
    EXPECT_EQ(c.Taken ? c.FullScreen : 9, fullScreen);
}

class WindowText : public ::testing::TestWithParam<WindowTextCase> {};

// Runs the shared check on each text case.
TEST_P(WindowText, TakesOnlyTwoKnownNumbers) { ExpectWindowTextRead(GetParam()); }

// A missing final line end and CR LF are taken. Out-of-range values, a leading space, a third line
// and 20 digits are refused. The last case is built with its length, 5, so its zero byte stays
// inside the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, WindowText,
    ::testing::Values(WindowTextCase{"2\n1\n", true, 2, 1}, WindowTextCase{"4\n0\n", true, 4, 0},
                      WindowTextCase{"1\n0", true, 1, 0}, WindowTextCase{"3\r\n1\r\n", true, 3, 1},
                      WindowTextCase{"", false, 0, 0}, WindowTextCase{"2\n", false, 0, 0},
                      WindowTextCase{"5\n0\n", false, 0, 0}, WindowTextCase{"0\n0\n", false, 0, 0},
                      WindowTextCase{"2\n2\n", false, 0, 0}, WindowTextCase{"-1\n0\n", false, 0, 0},
                      WindowTextCase{" 2\n0\n", false, 0, 0}, WindowTextCase{"x\n0\n", false, 0, 0},
                      WindowTextCase{"2\n0\n7\n", false, 0, 0},
                      WindowTextCase{"99999999999999999999\n0\n", false, 0, 0},
                      WindowTextCase{std::string("2\0\n0\n", 5), false, 0, 0}),
    CaseName());

// Every whole scale in the allowed range, with both view flags, must survive Format then Parse
// exactly.
TEST(WindowText, WhatIsWrittenReadsBack) {
    for (int scale = SmallestWindowScale; scale <= LargestWindowScale; scale++)
        for (int full = 0; full <= 1; full++) {
            double readScale = 0;
            int readFull = 0;
            std::string text = FormatWindowText(scale, full);
            ASSERT_TRUE(ParseWindowText(text, readScale, readFull)) << text;
            EXPECT_EQ(scale, readScale);
            EXPECT_EQ(full, readFull);
        }
    // Pins the exact layout: the scale, the flag, each followed by a line end.
    EXPECT_EQ("3\n1\n", FormatWindowText(3, 1));
}

// The file with a fractional scale, as a resized window leaves it.
struct FractionTextCase {
    // Like WindowTextCase but the scale may have decimals.
    std::string Text;
    bool Taken;
    double Scale;
    int FullScreen;
};

void PrintTo(const FractionTextCase& c, std::ostream* out) {
    PrintText(c.Text, out);
    if (c.Taken)
        *out << " is scale " << c.Scale << (c.FullScreen ? " full screen" : " windowed");
    else
        *out << " is refused";
}

class FractionalWindowText : public ::testing::TestWithParam<FractionTextCase> {};

// Taken texts are also formatted and parsed again, so the writer never produces a text the reader
// refuses or reads differently.
TEST_P(FractionalWindowText, TakesAScaleWithDecimals) {
    const FractionTextCase& c = GetParam();
    double scale = 9;
    int fullScreen = 9;
    EXPECT_EQ(c.Taken, ParseWindowText(c.Text, scale, fullScreen));
    EXPECT_EQ(c.Taken ? c.Scale : 9, scale);
    EXPECT_EQ(c.Taken ? c.FullScreen : 9, fullScreen);
    if (c.Taken) {
        double again = 0;
        int againFull = 0;
        ASSERT_TRUE(ParseWindowText(FormatWindowText(scale, fullScreen), again, againFull));
        EXPECT_EQ(scale, again);
        EXPECT_EQ(fullScreen, againFull);
    }
}

// "4.0" reads as 4 and a leading zero is allowed. A point needs digits on both sides, and a comma
// is refused. 1.0015625, with seven decimals, is taken, but 1.00000001 is refused. The full-screen
// line takes no point.
INSTANTIATE_TEST_SUITE_P(
    Texts, FractionalWindowText,
    ::testing::Values(FractionTextCase{"1.5\n0\n", true, 1.5, 0},
                      FractionTextCase{"2.25\r\n1\r\n", true, 2.25, 1},
                      FractionTextCase{"1.0015625\n0", true, 1.0015625, 0},
                      FractionTextCase{"3.9984375\n1\n", true, 3.9984375, 1},
                      FractionTextCase{"4.0\n0\n", true, 4, 0},
                      FractionTextCase{"01.5\n0\n", true, 1.5, 0},
                      FractionTextCase{"4.5\n0\n", false, 0, 0},
                      FractionTextCase{"0.5\n0\n", false, 0, 0},
                      FractionTextCase{"1.\n0\n", false, 0, 0},
                      FractionTextCase{".5\n0\n", false, 0, 0},
                      FractionTextCase{"1,5\n0\n", false, 0, 0},
                      FractionTextCase{"1.5.5\n0\n", false, 0, 0},
                      FractionTextCase{"1.00000001\n0\n", false, 0, 0},
                      FractionTextCase{"1.5\n0.0\n", false, 0, 0},
                      FractionTextCase{"1.5 \n0\n", false, 0, 0},
                      FractionTextCase{"1.5\n0\n1.5\n", false, 0, 0}),
    CaseName());

// 1080.0 / 640 is exactly 1.6875, written in full; a whole 2.0 is written without a point.
TEST(FractionalWindowText, WritesShortFractionsAndWholeScalesWithoutAPoint) {
    EXPECT_EQ("1.5\n0\n", FormatWindowText(1.5, 0));
    EXPECT_EQ("1.6875\n1\n", FormatWindowText(1080.0 / 640, 1));
    EXPECT_EQ("2\n0\n", FormatWindowText(2.0, 0));
}

// Whole scales: one or two digits a line, a scale from 1 to 4 and a view
// of 0 or 1, with either line end.
class WholeScaleWindowText : public ::testing::TestWithParam<WindowTextCase> {};

// Runs the shared check on each whole-scale text case.
TEST_P(WholeScaleWindowText, TakesOneOrTwoDigitsALine) { ExpectWindowTextRead(GetParam()); }

// Leading zeros are fine up to two digits per line, so "04" and "00" pass but "004" and "001" do
// not. A full-screen value of 10 is refused, and so is an empty or extra leading line.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeScaleWindowText,
    ::testing::Values(WindowTextCase{"1\n0\n", true, 1, 0}, WindowTextCase{"3\n1\n", true, 3, 1},
                      WindowTextCase{"02\n01\n", true, 2, 1}, WindowTextCase{"04\n00\n", true, 4, 0},
                      WindowTextCase{"2\r\n0", true, 2, 0}, WindowTextCase{"00\n0\n", false, 0, 0},
                      WindowTextCase{"004\n0\n", false, 0, 0}, WindowTextCase{"2\n001\n", false, 0, 0},
                      WindowTextCase{"2\n10\n", false, 0, 0}, WindowTextCase{"2\n\r\n", false, 0, 0},
                      WindowTextCase{"\n2\n0\n", false, 0, 0}));

// A reader of whole scales alone, written out plainly: one or two digits
// a line, a scale from 1 to 4 and a view of 0 or 1.
bool ReadWholeScaleWindowText(const std::string& text, int& scale, int& fullScreen) {
    // Position of the next unread character; past the second line it must equal the text's length.
    size_t at = 0;
    int values[2] = {0, 0};
    // Reads one line into each value in turn: the scale, then the full-screen flag.
    for (int& value : values) {
        // A missing line end takes the rest of the text as the line and moves at to the end.
        // "2\n0" is therefore taken, and a second pass past the end reads an empty line and
        // refuses.
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // Removes one carriage return, so CR LF endings read like plain ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty line or one of three or more characters is refused before any digit is read.
        if (line.empty() || line.size() > 2) return false;
        for (char c : line) {
            // Digits only, so signs, spaces, points and letters are all refused.
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
    }
    // Text left after the second line is refused. The flag cannot be negative, since only digits
    // were read, so only values above 1 need refusing.
    if (at < text.size() || values[0] < 1 || values[0] > 4 || values[1] > 1) return false;
    scale = values[0];
    fullScreen = values[1];
    return true;
}

// Every string of up to six characters from an eight-character alphabet, 299593 in all. Any
// difference between the two readers, taken or refused or in the values, fails at the first string
// that shows it.
TEST(WholeScaleWindowText, EveryShortTextWithoutAPointReadsAsByAWholeScaleReader) {
    // Every text of up to six characters from these: whatever a reader of
    // whole scales alone makes of it, ParseWindowText makes the same.
    const std::string alphabet = "01245\n\rx";
    // The alphabet mixes valid digits, 5 (out of range), both line-end characters and a letter.
    const size_t base = alphabet.size();
    int taken = 0;
    for (size_t length = 0; length <= 6; length++) {
        size_t count = 1;
        for (size_t i = 0; i < length; i++) count *= base;
        for (size_t n = 0; n < count; n++) {
            std::string text;
            // n is written in base 8, least significant digit first, each digit choosing one
            // character.
            for (size_t i = 0, rest = n; i < length; i++, rest /= base) text += alphabet[rest % base];
            int wholeScale = 9, wholeFull = 9, newFull = 9;
            double newScale = 9;
            bool wasTaken = ReadWholeScaleWindowText(text, wholeScale, wholeFull);
            ASSERT_EQ(wasTaken, ParseWindowText(text, newScale, newFull)) << "'" << text << "'";
            // Checked even when both refuse: each reader must then leave its 9 untouched.
            ASSERT_EQ(double(wholeScale), newScale) << "'" << text << "'";
            ASSERT_EQ(wholeFull, newFull) << "'" << text << "'";
            taken += wasTaken;
        }
    }
    // Guards the alphabet itself: if it stopped producing acceptable texts, the loop would compare
    // refusals only.
    EXPECT_GT(taken, 100) << "the texts reach the whole scale reader's accepted forms";
}

// The window file on disk: HOME in a temporary folder of the test's own,
// the XDG variables unset and the shared games folder pointed there too.
class WindowFileOnDisk : public ::testing::Test {
protected:
    // Each test starts in a fresh temporary folder with its own user folders, so no file from the
    // player's real home is read or written.
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        Root = Temp.Path;
        Player.reset(new PlayerHome(Root, Root));
        // Captures and discards whatever the UserFolders constructor prints, keeping test output
        // clean.
        testing::internal::CaptureStdout();
        // The global points at the object made here; Made keeps the pointer for TearDown to
        // delete.
        TheUserFolders = Made = new UserFolders();
        testing::internal::GetCapturedStdout();
        Folder = TheUserFolders->ApplicationDataFolder;
        // Shows the folders were found under the temporary home, so the following writes stay
        // inside it.
        ASSERT_EQ(Root + "/.config/munchor-vesper/", Folder);
    }
    // Clears the global before deleting, so it never points at a freed object, and removes the
    // folder last.
    void TearDown() override {
        Player.reset();
        TheUserFolders = nullptr;
        delete Made;
        ASSERT_TRUE(Temp.Remove());
    }
    // Binary mode writes the text byte for byte, with no line-end translation.
    void Write(const std::string& text) {
        std::ofstream(Folder + WindowFileName, std::ios::binary) << text;
    }
    TestWorld World;
    TempFolder Temp{"munchor-window"};
    std::unique_ptr<PlayerHome> Player;
    UserFolders* Made = nullptr;
    std::string Root, Folder;
};

// The window choice lives in a file of its own, so the settings file must still end after six
// lines.
TEST_F(WindowFileOnDisk, ChoiceComesBackAndTheSettingsFileKeepsItsSixLines) {
    TheVisuals->WindowScale = 3;
    TheVisuals->FullScreen = 1;
    SaveWindowChoice();
    SaveSettingsAndHighScores();
    EXPECT_EQ("3\n1\n", ReadFile(Folder + WindowFileName));
    std::string settings = ReadFile(Folder + SettingsFileName);
    EXPECT_EQ(6, std::count(settings.begin(), settings.end(), '\n')) << settings;

    // Values other than those saved, so loading has to change them back.
    TheVisuals->WindowScale = 1;
    TheVisuals->FullScreen = 0;
    LoadWindowChoice();
    EXPECT_EQ(3, TheVisuals->WindowScale);
    EXPECT_EQ(1, TheVisuals->FullScreen);
}

// 1.5 must be written as "1.5", not lowered to a whole scale, and read back exactly.
TEST_F(WindowFileOnDisk, FractionalScaleComesBack) {
    TheVisuals->WindowScale = 1.5;
    TheVisuals->FullScreen = 0;
    SaveWindowChoice();
    EXPECT_EQ("1.5\n0\n", ReadFile(Folder + WindowFileName));
    TheVisuals->WindowScale = 1;
    TheVisuals->FullScreen = 1;
    LoadWindowChoice();
    EXPECT_EQ(1.5, TheVisuals->WindowScale);
    EXPECT_EQ(0, TheVisuals->FullScreen);
}

// Out of range, not a number, empty lines and a missing second line: each must leave the plain
// window at scale 1, not full screen.
TEST_F(WindowFileOnDisk, BrokenOrMissingFileLeavesThePlainWindow) {
    for (const char* text : {"7\n1\n", "2\nyes\n", "\n\n", "2"}) {
        Write(text);
        TheVisuals->WindowScale = 1;
        TheVisuals->FullScreen = 0;
        LoadWindowChoice();
        EXPECT_EQ(1, TheVisuals->WindowScale) << text;
        EXPECT_EQ(0, TheVisuals->FullScreen) << text;
    }
    // A folder in the file's place makes reading fail, which must leave the values alone just as a
    // missing file does.
    unlink((Folder + WindowFileName).c_str());
    mkdir((Folder + WindowFileName).c_str(), 0755);  // a folder in the file's place
    LoadWindowChoice();
    EXPECT_EQ(1, TheVisuals->WindowScale);
    EXPECT_EQ(0, TheVisuals->FullScreen);
}

// ---- F11 and the pointer in the input poll ---------------------------------

// A press of the left button at a point of the window.
SDL_Event LeftClickAt(Uint16 x, Uint16 y) {
    // Zeroing first leaves every other event field 0.
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = x;
    click.button.y = y;
    return click;
}

// Tests the input poll with video. At scale 1 the window and the frame are one surface.
class WindowInput : public ::testing::Test {
protected:
    // Stops the test when the world could not start, showing its error.
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        // The window as start-up leaves it at scale 1: the frame itself.
        TheVisuals->Window = TheVisuals->Screen;
    }
    // Keeps the real frame in Frame, puts an enlarged surface in the window's place and gives
    // Screen a fresh frame-sized surface of the same depth. TearDown undoes this in reverse.
    void UseEnlargedWindow(int width, int height) {
        Enlarged = MakeSurface(width, height, TheVisuals->Screen->format->BitsPerPixel);
        Frame = TheVisuals->Screen;
        TheVisuals->Window = Enlarged;
        TheVisuals->Screen = MakeSurface(ScreenWidth, ScreenHeight, Frame->format->BitsPerPixel);
    }
    void TearDown() override {
        // Only a test that called UseEnlargedWindow has surfaces of its own to free and a frame to
        // put back.
        if (Enlarged) {
            SDL_FreeSurface(TheVisuals->Screen);
            TheVisuals->Screen = Frame;
            SDL_FreeSurface(Enlarged);
        }
        // Leaves no pointer to the test's window for the next test.
        TheVisuals->Window = nullptr;
    }
    // WithVideo gives the world a real Screen, which SetUp and UseEnlargedWindow read.
    TestWorld World{WithVideo};
    FakeInput Input;
    // Short names for the fake devices and the control state each test drives and reads.
    FakeDevices& Dev = Input.Devices;
    Control& C = *TheControl;
    SDL_Surface* Enlarged = nullptr;
    SDL_Surface* Frame = nullptr;
};

// The frame is painted white first, so the switch to full screen can be shown to keep its
// contents.
TEST_F(WindowInput, F11SwitchesTheViewOncePerPressAndIsNoInput) {
    SDL_FillRect(TheVisuals->Screen, nullptr, SDL_MapRGB(TheVisuals->Screen->format, 255, 255, 255));
    Dev.KeyDown(SDLK_F11);
    GetAllUserInput();
    EXPECT_EQ(1, TheVisuals->FullScreen);
    EXPECT_NE(TheVisuals->Window, TheVisuals->Screen) << "the frame is a surface of its own now";
    EXPECT_EQ(0, C.KeyCharacter);
    EXPECT_NE(SDL_KEYDOWN, TheGame->Event.type) << "the screens never see F11";
    EXPECT_EQ((Rgb{255, 255, 255}), ScreenPixel(320, 320)) << "the frame outlives the switch";

    // Held for more frames: the same press does not switch again.
    GetAllUserInput();
    GetAllUserInput();
    EXPECT_EQ(1, TheVisuals->FullScreen);

    // Releasing and pressing again is a new press; the second poll checks that it switches only
    // once.
    Dev.KeyUp(SDLK_F11);
    Dev.KeyDown(SDLK_F11);
    GetAllUserInput();
    GetAllUserInput();
    EXPECT_EQ(0, TheVisuals->FullScreen);
    EXPECT_EQ(TheVisuals->Window, TheVisuals->Screen) << "back at scale 1 the window is the frame";
    EXPECT_EQ((Rgb{255, 255, 255}), ScreenPixel(320, 320));
}

// The view is 1440 wide at x 560. Window x 1283 maps to (1283 - 560) * 640 / 1440 = 321 and y 725
// to 322. The click at x 1999 maps to 639.
TEST_F(WindowInput, PointerIsReadInFrameCoordinates) {
    UseEnlargedWindow(2560, 1440);
    Dev.MouseX = 1280 + 3;
    Dev.MouseY = 720 + 5;
    GetAllUserInput();
    EXPECT_EQ(321, C.MouseX);
    EXPECT_EQ(322, C.MouseY);

    Dev.Queue.push_back(LeftClickAt(1999, 0));
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    GetAllUserInput();
    EXPECT_EQ(1, C.ActionOne[MouseDevice]);
    EXPECT_EQ(SDL_MOUSEBUTTONDOWN, TheGame->Event.type);
    EXPECT_EQ(639, TheGame->Event.button.x);
    EXPECT_EQ(0, TheGame->Event.button.y);
    // No new event comes in; had the kept event been mapped again, x 639 would become (639 - 560)
    // * 640 / 1440 = 35.
    GetAllUserInput();  // the same event, kept: not mapped a second time
    EXPECT_EQ(639, TheGame->Event.button.x);
}

// On 1920 x 1080 the frame starts at x 420, so x 200 is the left border.
TEST_F(WindowInput, ClickOnTheBordersDoesNothing) {
    UseEnlargedWindow(1920, 1080);
    Dev.Queue.push_back(LeftClickAt(200, 500));
    Dev.MouseX = 200;
    Dev.MouseY = 500;
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    GetAllUserInput();
    EXPECT_EQ(0, C.ActionOne[MouseDevice]);
    EXPECT_EQ(0, C.ActionOne[AnyDevice]) << "a border click continues no page";
    // -1 in both coordinates marks a pointer off the frame.
    EXPECT_EQ(-1, C.MouseX);
    EXPECT_EQ(-1, C.MouseY);
    EXPECT_NE(SDL_MOUSEBUTTONDOWN, TheGame->Event.type);
}

// The window dragged to a new size, as SDL reports it.
SDL_Event ResizedTo(int width, int height) {
    // A zeroed resize event carrying only the new size.
    SDL_Event resized = {};
    resized.type = SDL_VIDEORESIZE;
    resized.resize.w = width;
    resized.resize.h = height;
    return resized;
}

// Reads the shown window rather than the frame, so the placement of the enlarged frame can be
// checked.
Rgb WindowPixel(int x, int y) {
    Rgb c;
    ReadPixel(TheVisuals->Window, x, y, c.R, c.G, c.B);
    return c;
}

// The window opened by the game itself: a frame of its own is freed again.
class WindowResize : public WindowInput {
protected:
    // Closes a window the game opened, while it is still apart from the frame, before the base
    // TearDown clears the pointer.
    void TearDown() override {
        if (TheVisuals->Window && TheVisuals->Screen != TheVisuals->Window)
            TheVisuals->CloseWindow();
        WindowInput::TearDown();
    }
    // Fills the whole frame with one colour through the frame's own pixel format.
    void Paint(Uint8 r, Uint8 g, Uint8 b) {
        SDL_FillRect(TheVisuals->Screen, nullptr, SDL_MapRGB(TheVisuals->Screen->format, r, g, b));
    }
};

// 1000 x 800 gives an 800 view at x 100 and scale 800 / 640 = 1.25. The pointer at (600, 250) maps
// to (500 * 640 / 800, 250 * 640 / 800) = (400, 200).
TEST_F(WindowResize, DraggedWindowShowsTheFrameAsLargeAsFitsAndIsRemembered) {
    Paint(255, 255, 255);
    Dev.Queue.push_back(ResizedTo(1000, 800));
    GetAllUserInput();
    ASSERT_TRUE(TheVisuals->Window);
    EXPECT_EQ(1000, TheVisuals->Window->w);
    EXPECT_EQ(800, TheVisuals->Window->h);
    EXPECT_NE(TheVisuals->Window, TheVisuals->Screen) << "the frame is a surface of its own now";
    EXPECT_EQ(1.25, TheVisuals->WindowScale);
    EXPECT_NE(SDL_VIDEORESIZE, TheGame->Event.type) << "the screens never see the resize";
    EXPECT_EQ((Rgb{255, 255, 255}), ScreenPixel(320, 320)) << "the frame outlives the resize";
    // Shown at once: an 800-pixel frame from x 100, black on either side.
    EXPECT_EQ((Rgb{255, 255, 255}), WindowPixel(100, 0));
    EXPECT_EQ((Rgb{255, 255, 255}), WindowPixel(899, 799));
    EXPECT_EQ((Rgb{0, 0, 0}), WindowPixel(99, 400));
    EXPECT_EQ((Rgb{0, 0, 0}), WindowPixel(900, 400));

    // The pointer maps into the enlarged frame; a click lands there.
    Dev.MouseX = 100 + 500;
    Dev.MouseY = 250;
    GetAllUserInput();
    EXPECT_EQ(400, C.MouseX);
    EXPECT_EQ(200, C.MouseY);
    Dev.Queue.push_back(LeftClickAt(100 + 500, 250));
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    GetAllUserInput();
    EXPECT_EQ(1, C.ActionOne[MouseDevice]);
    EXPECT_EQ(400, TheGame->Event.button.x);
    EXPECT_EQ(200, TheGame->Event.button.y);
    // Releases the button so the following polls do not see it held.
    Dev.MouseButtons = 0;

    // Back to 640 x 640: the window is the frame again, as at the start.
    Paint(0, 0, 255);
    Dev.Queue.push_back(ResizedTo(640, 640));
    GetAllUserInput();
    EXPECT_EQ(TheVisuals->Window, TheVisuals->Screen);
    EXPECT_EQ(1, TheVisuals->WindowScale);
    EXPECT_EQ((Rgb{0, 0, 255}), ScreenPixel(639, 639));
}

// The switch to full screen comes from F11, which the tests above show; a resize event is then
// sent to the full-screen view.
TEST_F(WindowResize, FullScreenViewIgnoresResizes) {
    Dev.KeyDown(SDLK_F11);
    GetAllUserInput();
    Dev.KeyUp(SDLK_F11);
    ASSERT_EQ(1, TheVisuals->FullScreen);
    // The full-screen size before the resize, compared with it afterwards.
    const int width = TheVisuals->Window->w, height = TheVisuals->Window->h;
    Dev.Queue.push_back(ResizedTo(960, 960));
    GetAllUserInput();
    EXPECT_EQ(width, TheVisuals->Window->w);
    EXPECT_EQ(height, TheVisuals->Window->h);
    EXPECT_EQ(1, TheVisuals->WindowScale);
}

// A 640 x 480 desktop cannot hold even the scale-1 window, so opening falls back to the
// full-screen view and prints the reason.
TEST_F(WindowResize, DesktopSmallerThanTheFrameGetsTheFullScreenViewAndSaysSo) {
    const std::string said =
        "The 640x640 window does not fit the 640x480 desktop: using the full-screen view.\n";
    TheVisuals->DesktopWidth = 640;
    TheVisuals->DesktopHeight = 480;
    testing::internal::CaptureStdout();
    // OpenWindow returns 0 here, and the view is in place for the checks that follow.
    ASSERT_EQ(0, TheVisuals->OpenWindow());
    EXPECT_EQ(said, testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, TheVisuals->FullScreen);
    EXPECT_EQ(1, TheVisuals->WindowScale);
    ASSERT_TRUE(TheVisuals->Window);
    EXPECT_EQ(640, TheVisuals->Window->w);
    EXPECT_EQ(480, TheVisuals->Window->h);
    // The whole frame is shown, 480 pixels high from x 80.
    Dev.MouseX = 80 + 240;
    Dev.MouseY = 240;
    GetAllUserInput();
    EXPECT_EQ(320, C.MouseX);
    EXPECT_EQ(320, C.MouseY);
    Dev.MouseX = 79;
    GetAllUserInput();
    EXPECT_EQ(-1, C.MouseX) << "left of the frame";

    // F11 cannot give a window that fits: the view stays, and says why.
    testing::internal::CaptureStdout();
    Dev.KeyDown(SDLK_F11);
    GetAllUserInput();
    EXPECT_EQ(said, testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, TheVisuals->FullScreen);
    EXPECT_EQ(480, TheVisuals->Window->h);
}

}  // namespace
