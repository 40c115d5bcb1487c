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
#include "Platform.h"
#include "PlayerHome.h"
#include "SavedFiles.h"
#include "TempFolder.h"
#include "TestWorld.h"
#include "Window.h"
#include "WindowFile.h"

namespace {

// ---- the pointer: window position to frame position -----------------------

struct PointCase {
    int WindowWidth, WindowHeight;
    int WindowX, WindowY;
    bool InFrame;
    int FrameX, FrameY;
};

void PrintTo(const PointCase& c, std::ostream* out) {
    *out << "window " << c.WindowWidth << "x" << c.WindowHeight << " at " << c.WindowX << "," << c.WindowY;
    if (c.InFrame)
        *out << " is frame " << c.FrameX << "," << c.FrameY;
    else
        *out << " is outside";
}

class PointerMapping : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointerMapping, LandsOnTheFramePixelShownThere) {
    const PointCase& c = GetParam();
    int x = -77, y = -77;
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

TEST_P(FramePlacement, LargestCentredSquare) {
    const ViewCase& c = GetParam();
    FrameView view = ViewForWindow(c.WindowWidth, c.WindowHeight);
    EXPECT_EQ(c.View.X, view.X);
    EXPECT_EQ(c.View.Y, view.Y);
    EXPECT_EQ(c.View.Side, view.Side);
    EXPECT_EQ(c.Sharp, IsWholeNumberView(view));
}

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

struct FitCase {
    int Asked, DesktopWidth, DesktopHeight, Given;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << "scale " << c.Asked << " on " << c.DesktopWidth << "x" << c.DesktopHeight << " gives " << c.Given;
}

class ScaleFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScaleFit, LowersToTheLargestThatFits) {
    const FitCase& c = GetParam();
    EXPECT_EQ(c.Given, LargestScaleThatFits(c.Asked, c.DesktopWidth, c.DesktopHeight));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScaleFit,
                         ::testing::Values(FitCase{2, 2560, 1600, 2}, FitCase{4, 2560, 1600, 2},
                                           FitCase{2, 1920, 1080, 1}, FitCase{4, 3840, 2160, 3},
                                           FitCase{3, 3840, 2160, 3}, FitCase{2, 1280, 1280, 2},
                                           FitCase{2, 1280, 1279, 1}, FitCase{1, 800, 600, 1},
                                           FitCase{4, 0, 0, 4}),
                         CaseName());

// ---- the enlargement --------------------------------------------------------

SDL_Surface* MakeSurface(int width, int height, int bits) {
    switch (bits) {
    case 8: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    case 16: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    case 24: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    default: return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    }
}

// Raw pixel values, whatever their size.
Uint32 Raw(SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    for (int b = 0; b < s->format->BytesPerPixel; b++) value |= Uint32(p[b]) << (8 * b);
    return value;
}

void SetRaw(SDL_Surface* s, int x, int y, Uint32 value) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    for (int b = 0; b < s->format->BytesPerPixel; b++) p[b] = Uint8(value >> (8 * b));
}

// Every frame pixel a value of its own (as far as the pixel size allows).
Uint32 Pattern(int x, int y, int bits) {
    Uint32 value = Uint32(x * 7919 + y * 104729 + (x ^ y));
    return bits >= 32 ? value & 0xFFFFFF : value & ((1u << bits) - 1);
}

const Uint32 Sentinel = 0x5A;

struct SharpCase {
    int Bits;
    int WindowWidth, WindowHeight;
};

void PrintTo(const SharpCase& c, std::ostream* out) {
    *out << c.Bits << " bits window " << c.WindowWidth << "x" << c.WindowHeight;
}

class SharpEnlargement : public ::testing::TestWithParam<SharpCase> {};

TEST_P(SharpEnlargement, EachFramePixelBecomesABlockAndTheBordersStay) {
    const SharpCase& c = GetParam();
    SDL_Surface* frame = MakeSurface(ScreenWidth, ScreenHeight, c.Bits);
    SDL_Surface* window = MakeSurface(c.WindowWidth, c.WindowHeight, c.Bits);
    ASSERT_TRUE(frame && window);
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++) SetRaw(frame, x, y, Pattern(x, y, c.Bits));
    for (int y = 0; y < window->h; y++)
        for (int x = 0; x < window->w; x++) SetRaw(window, x, y, Sentinel);

    FrameView view = ViewForWindow(c.WindowWidth, c.WindowHeight);
    ASSERT_TRUE(IsWholeNumberView(view));
    const int ratio = view.Side / ScreenWidth;
    EnlargeFrame(frame, window, view);

    int wrong = 0;
    for (int y = 0; y < window->h && wrong < 5; y++) {
        for (int x = 0; x < window->w && wrong < 5; x++) {
            bool inside = x >= view.X && x < view.X + view.Side && y >= view.Y && y < view.Y + view.Side;
            Uint32 want = inside ? Pattern((x - view.X) / ratio, (y - view.Y) / ratio, c.Bits) : Sentinel;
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

INSTANTIATE_TEST_SUITE_P(
    ScalesAndPixelSizes, SharpEnlargement,
    ::testing::Values(SharpCase{32, 640, 640}, SharpCase{32, 1280, 1280}, SharpCase{32, 1920, 1920},
                      SharpCase{32, 2560, 2560}, SharpCase{32, 1600, 1280}, SharpCase{32, 1281, 1280},
                      SharpCase{24, 1280, 1280}, SharpCase{16, 1920, 1920},
                      SharpCase{8, 1280, 1280}, SharpCase{8, 1280, 1920}),
    CaseName());

struct Colour {
    Uint8 R, G, B;
};

Uint32 Pack(Colour c) { return Uint32(c.R) << 16 | Uint32(c.G) << 8 | c.B; }
Colour Unpack(Uint32 v) { return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v)}; }

class SmoothEnlargement : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        Frame = MakeSurface(ScreenWidth, ScreenHeight, 32);
        Window = MakeSurface(GetParam().first, GetParam().second, 32);
        ASSERT_TRUE(Frame && Window);
        SDL_FillRect(Window, nullptr, Sentinel);
        View = ViewForWindow(Window->w, Window->h);
        ASSERT_FALSE(IsWholeNumberView(View));
    }
    void TearDown() override {
        SDL_FreeSurface(Frame);
        SDL_FreeSurface(Window);
    }
    SDL_Surface* Frame = nullptr;
    SDL_Surface* Window = nullptr;
    FrameView View = {};
};

TEST_P(SmoothEnlargement, QuartersKeepTheirColoursAndTheBordersStay) {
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
                    int wx = View.X + (2 * fx + 1) * View.Side / (2 * ScreenWidth);
                    int wy = View.Y + (2 * fy + 1) * View.Side / (2 * ScreenHeight);
                    EXPECT_EQ(Pack(quarter[qy][qx]), Raw(Window, wx, wy))
                        << "window (" << wx << ", " << wy << ") for frame (" << fx << ", " << fy << ")";
                }
    // The view's corners are the frame's corners.
    EXPECT_EQ(Pack(quarter[0][0]), Raw(Window, View.X, View.Y));
    EXPECT_EQ(Pack(quarter[1][1]), Raw(Window, View.X + View.Side - 1, View.Y + View.Side - 1));
    // Across the seam between red and blue the colour moves one way only.
    int row = View.Y + View.Side / 4;
    for (int x = View.X + 1; x < View.X + View.Side / 2 + 10; x++) {
        Colour left = Unpack(Raw(Window, x - 1, row)), here = Unpack(Raw(Window, x, row));
        EXPECT_LE(here.R, left.R) << "x " << x;
        EXPECT_GE(here.B, left.B) << "x " << x;
        EXPECT_EQ(0, here.G) << "a mix of red and blue only, x " << x;
        EXPECT_NEAR(255, here.R + here.B, 1) << "x " << x;
    }
    // Nothing outside the view is touched.
    for (int y = 0; y < Window->h; y += 7) {
        for (int x = 0; x < View.X; x += 3) ASSERT_EQ(Sentinel, Raw(Window, x, y));
        for (int x = View.X + View.Side; x < Window->w; x += 3) ASSERT_EQ(Sentinel, Raw(Window, x, y));
    }
}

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
            if (c.R > 0x64 + 8 && c.R < 0xC8 - 8) mixed++;
        }
    EXPECT_GT(mixed, View.Side * View.Side / 3 / 4);
}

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
    ASSERT_GT(best, 128u);
    int frameX = -1, frameY = -1;
    ASSERT_TRUE(WindowPointToFrame(View, bestX, bestY, frameX, frameY));
    // Two window pixels may share the brightest mix, one on either side.
    EXPECT_NEAR(100, frameX, 1);
    EXPECT_NEAR(500, frameY, 1);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SmoothEnlargement,
                         ::testing::Values(std::make_pair(2560, 1440), std::make_pair(1920, 1080),
                                           std::make_pair(2560, 1600),
                                           std::make_pair(1925, 1083)),
                         CaseName());

TEST(Enlargement, RefusesWhatDoesNotFit) {
    SDL_Surface* frame = MakeSurface(ScreenWidth, ScreenHeight, 32);
    SDL_Surface* window = MakeSurface(1280, 1280, 32);
    SDL_Surface* other = MakeSurface(1280, 1280, 16);
    SDL_FillRect(frame, nullptr, 0x123456);
    SDL_FillRect(window, nullptr, Sentinel);
    SDL_FillRect(other, nullptr, Sentinel);
    EnlargeFrame(frame, window, FrameView{1, 0, 1280});  // sticks out on the right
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
    std::string Text;
    bool Taken;
    int Scale, FullScreen;
};

// The text with its line ends, carriage returns and zero bytes spelt out.
void PrintTo(const WindowTextCase& c, std::ostream* out) {
    *out << "text ";
    for (char ch : c.Text) {
        if (ch == '\n')
            *out << " nl ";
        else if (ch == '\r')
            *out << " cr ";
        else if (ch == '\0')
            *out << " nul ";
        else if (ch == ' ')
            *out << " space ";
        else
            *out << ch;
    }
    if (c.Text.empty()) *out << "empty";
    if (c.Taken)
        *out << " gives scale " << c.Scale << " full screen " << c.FullScreen;
    else
        *out << " is refused";
}

class WindowText : public ::testing::TestWithParam<WindowTextCase> {};

TEST_P(WindowText, TakesOnlyTwoKnownNumbers) {
    const WindowTextCase& c = GetParam();
    int scale = 9, fullScreen = 9;
    EXPECT_EQ(c.Taken, ParseWindowText(c.Text, scale, fullScreen));
    EXPECT_EQ(c.Taken ? c.Scale : 9, scale);
    EXPECT_EQ(c.Taken ? c.FullScreen : 9, fullScreen);
}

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

TEST(WindowText, WhatIsWrittenReadsBack) {
    for (int scale = SmallestWindowScale; scale <= LargestWindowScale; scale++)
        for (int full = 0; full <= 1; full++) {
            int readScale = 0, readFull = 0;
            std::string text = FormatWindowText(scale, full);
            ASSERT_TRUE(ParseWindowText(text, readScale, readFull)) << text;
            EXPECT_EQ(scale, readScale);
            EXPECT_EQ(full, readFull);
        }
    EXPECT_EQ("3\n1\n", FormatWindowText(3, 1));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The window file on disk: HOME in a temporary folder of the test's own,
// the XDG variables unset and the shared games folder pointed there too.
class WindowFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        Root = Temp.Path;
        Player.reset(new PlayerHome(Root, Root));
        testing::internal::CaptureStdout();
        TheUserFolders = Made = new UserFolders();
        testing::internal::GetCapturedStdout();
        Folder = TheUserFolders->ApplicationDataFolder;
        ASSERT_EQ(Root + "/.config/munchor-vesper/", Folder);
    }
    void TearDown() override {
        Player.reset();
        TheUserFolders = nullptr;
        delete Made;
        ASSERT_TRUE(Temp.Remove());
    }
    void Write(const std::string& text) {
        std::ofstream(Folder + WindowFileName, std::ios::binary) << text;
    }
    TestWorld World;
    TempFolder Temp{"munchor-window"};
    std::unique_ptr<PlayerHome> Player;
    UserFolders* Made = nullptr;
    std::string Root, Folder;
};

TEST_F(WindowFileOnDisk, ChoiceComesBackAndTheSettingsFileKeepsItsSixLines) {
    TheVisuals->WindowScale = 3;
    TheVisuals->FullScreen = 1;
    SaveWindowChoice();
    SaveSettingsAndHighScores();
    EXPECT_EQ("3\n1\n", ReadFile(Folder + WindowFileName));
    std::string settings = ReadFile(Folder + SettingsFileName);
    EXPECT_EQ(6, std::count(settings.begin(), settings.end(), '\n')) << settings;

    TheVisuals->WindowScale = 1;
    TheVisuals->FullScreen = 0;
    LoadWindowChoice();
    EXPECT_EQ(3, TheVisuals->WindowScale);
    EXPECT_EQ(1, TheVisuals->FullScreen);
}

TEST_F(WindowFileOnDisk, BrokenOrMissingFileLeavesThePlainWindow) {
    for (const char* text : {"7\n1\n", "2\nyes\n", "\n\n", "2"}) {
        Write(text);
        TheVisuals->WindowScale = 1;
        TheVisuals->FullScreen = 0;
        LoadWindowChoice();
        EXPECT_EQ(1, TheVisuals->WindowScale) << text;
        EXPECT_EQ(0, TheVisuals->FullScreen) << text;
    }
    unlink((Folder + WindowFileName).c_str());
    mkdir((Folder + WindowFileName).c_str(), 0755);  // a folder in the file's place
    LoadWindowChoice();
    EXPECT_EQ(1, TheVisuals->WindowScale);
    EXPECT_EQ(0, TheVisuals->FullScreen);
}

// ---- F11 and the pointer in the input poll ---------------------------------

// A press of the left button at a point of the window.
SDL_Event LeftClickAt(Uint16 x, Uint16 y) {
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = x;
    click.button.y = y;
    return click;
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        // The window as start-up leaves it at scale 1: the frame itself.
        TheVisuals->Window = TheVisuals->Screen;
    }
    void UseEnlargedWindow(int width, int height) {
        Enlarged = MakeSurface(width, height, TheVisuals->Screen->format->BitsPerPixel);
        Frame = TheVisuals->Screen;
        TheVisuals->Window = Enlarged;
        TheVisuals->Screen = MakeSurface(ScreenWidth, ScreenHeight, Frame->format->BitsPerPixel);
    }
    void TearDown() override {
        if (Enlarged) {
            SDL_FreeSurface(TheVisuals->Screen);
            TheVisuals->Screen = Frame;
            SDL_FreeSurface(Enlarged);
        }
        TheVisuals->Window = nullptr;
    }
    TestWorld World{WithVideo};
    FakeInput Input;
    FakeDevices& Dev = Input.Devices;
    Control& C = *TheControl;
    SDL_Surface* Enlarged = nullptr;
    SDL_Surface* Frame = nullptr;
};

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

    Dev.KeyUp(SDLK_F11);
    Dev.KeyDown(SDLK_F11);
    GetAllUserInput();
    GetAllUserInput();
    EXPECT_EQ(0, TheVisuals->FullScreen);
    EXPECT_EQ(TheVisuals->Window, TheVisuals->Screen) << "back at scale 1 the window is the frame";
    EXPECT_EQ((Rgb{255, 255, 255}), ScreenPixel(320, 320));
}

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
    GetAllUserInput();  // the same event, kept: not mapped a second time
    EXPECT_EQ(639, TheGame->Event.button.x);
}

TEST_F(WindowInput, ClickOnTheBordersDoesNothing) {
    UseEnlargedWindow(1920, 1080);
    Dev.Queue.push_back(LeftClickAt(200, 500));
    Dev.MouseX = 200;
    Dev.MouseY = 500;
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    GetAllUserInput();
    EXPECT_EQ(0, C.ActionOne[MouseDevice]);
    EXPECT_EQ(0, C.ActionOne[AnyDevice]) << "a border click continues no page";
    EXPECT_EQ(-1, C.MouseX);
    EXPECT_EQ(-1, C.MouseY);
    EXPECT_NE(SDL_MOUSEBUTTONDOWN, TheGame->Event.type);
}

}  // namespace
