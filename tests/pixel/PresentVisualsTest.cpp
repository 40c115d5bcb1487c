// Pictures on a real 24-bit display: opacity with the key colour kept
// transparent and no per-surface alpha left behind, clipping at the edges,
// the fades' last frames, a rotated and zoomed picture centred on its point,
// and the dimmed start-up background.  Pictures are made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "SDL_rotozoom.h"
#include "TestWorld.h"

namespace {


bool Near(Rgb a, Rgb b, int tolerance) {
    return abs(a.R - b.R) <= tolerance && abs(a.G - b.G) <= tolerance &&
           abs(a.B - b.B) <= tolerance;
}

// A picture in the display's format, filled with one colour.
SDL_Surface* MakePicture(int w, int h, Rgb c) {
    SDL_Surface* made = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(made, nullptr, SDL_MapRGB(made->format, c.R, c.G, c.B));
    SDL_Surface* picture = SDL_DisplayFormat(made);
    SDL_FreeSurface(made);
    return picture;
}

void Fill(SDL_Surface* picture, int x, int y, int w, int h, Rgb c) {
    SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    SDL_FillRect(picture, &r, SDL_MapRGB(picture->format, c.R, c.G, c.B));
}

// Each pixel of this picture tells where in the picture it lies.
SDL_Surface* MakeGradient(int w, int h) {
    SDL_Surface* picture = MakePicture(w, h, {0, 0, 0});
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) Fill(picture, x, y, 1, 1, {Uint8(x * 10), Uint8(y * 10), 77});
    return picture;
}

// The colours of the whole screen (not the unused byte of each pixel).
std::vector<Uint32> ScreenColours() {
    SDL_Surface* screen = TheVisuals->Screen;
    std::vector<Uint32> colours;
    for (int y = 0; y < screen->h; y++)
        for (int x = 0; x < screen->w; x++) {
            Rgb c = ScreenPixel(x, y);
            colours.push_back(Uint32(c.R) << 16 | Uint32(c.G) << 8 | c.B);
        }
    return colours;
}

const Rgb Blue = {0, 0, 255}, Red = {255, 0, 0}, Green = {0, 255, 0}, Black = {0, 0, 0};

class VisualsPixelTest : public ::testing::Test {
protected:
    TestWorld World{WithVideo};
    Visuals& V = *TheVisuals;
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        ASSERT_GE(V.Screen->format->BitsPerPixel, 24) << "run against a 24-bit X server";
    }
};

TEST_F(VisualsPixelTest, OpacityKeepsTheKeyTransparentAndIsSwitchedOffAfter) {
    // A red square with a green hole that is its key colour.
    SDL_Surface* picture = MakePicture(20, 20, Red);
    Fill(picture, 5, 5, 10, 10, Green);
    SetKeyColour(picture, 0, 255, 0);
    V.Images[TitleLogo] = picture;

    struct Case {
        Uint8 Alpha;
        Rgb Solid;  // what a red pixel over blue becomes
    };
    const Case cases[] = {{255, Red}, {128, {128, 0, 127}}, {0, Blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Alpha));
        V.ClearScreenBufferWithColor(0, 0, 255);
        V.DrawSpriteOntoScreenBuffer(TitleLogo, 100, 100, c.Alpha);
        EXPECT_TRUE(Near(ScreenPixel(101, 101), c.Solid, 2)) << ScreenPixel(101, 101);
        EXPECT_TRUE(Near(ScreenPixel(119, 119), c.Solid, 2)) << ScreenPixel(119, 119);
        EXPECT_EQ(ScreenPixel(110, 110), Blue) << "the key colour stays transparent";
        EXPECT_EQ(ScreenPixel(99, 100), Blue);
        EXPECT_EQ(ScreenPixel(120, 119), Blue);
        EXPECT_EQ(picture->flags & SDL_SRCALPHA, 0u);
        // A later plain blit is opaque.
        SDL_Rect place = {300, 300, 0, 0};
        SDL_BlitSurface(picture, nullptr, V.Screen, &place);
        EXPECT_EQ(ScreenPixel(301, 301), Red);
    }
}

TEST_F(VisualsPixelTest, PictureOffTheEdgesIsClippedNotShifted) {
    V.Images[BoxAqua] = MakeGradient(10, 10);
    struct Case {
        Sint16 X, Y;
        int ScreenX, ScreenY;    // a screen pixel
        int PictureX, PictureY;  // the picture pixel that must be there
    };
    const Case cases[] = {
        {-5, -5, 0, 0, 5, 5},       {-5, -5, 4, 4, 9, 9},    {635, 635, 639, 639, 4, 4},
        {635, 635, 635, 635, 0, 0}, {-9, 300, 0, 305, 9, 5}, {300, 638, 303, 639, 3, 1},
    };
    for (const Case& c : cases) {
        V.ClearScreenBufferWithColor(0, 0, 0);
        V.DrawSpriteOntoScreenBuffer(BoxAqua, c.X, c.Y, 255);
        Rgb expected = {Uint8(c.PictureX * 10), Uint8(c.PictureY * 10), 77};
        EXPECT_EQ(ScreenPixel(c.ScreenX, c.ScreenY), expected)
            << "drawn at " << c.X << "," << c.Y << ", screen " << c.ScreenX << "," << c.ScreenY;
    }
    // Nothing spills beyond the picture's own clipped part.
    V.ClearScreenBufferWithColor(0, 0, 0);
    V.DrawSpriteOntoScreenBuffer(BoxAqua, -5, -5, 255);
    EXPECT_EQ(ScreenPixel(5, 0), Black);
    EXPECT_EQ(ScreenPixel(0, 5), Black);
}

TEST_F(VisualsPixelTest, FadeOutEndsBlackAndFadeInEndsOnThePictureDrawn) {
    V.Images[FadeTile] = MakePicture(12, 12, Black);
    V.Images[Pizza] = MakeGradient(25, 25);

    V.ClearScreenBufferWithColor(200, 150, 100);
    V.DrawSpriteOntoScreenBuffer(Pizza, 3, 617, 255);
    V.FadeScreenOut();
    V.ClearScreenBufferWithColor(0, 0, 0);
    std::vector<Uint32> black = ScreenColours();
    V.ClearScreenBufferWithColor(200, 150, 100);
    V.DrawSpriteOntoScreenBuffer(Pizza, 3, 617, 255);
    V.FadeScreenOut();
    EXPECT_TRUE(ScreenColours() == black) << "the whole screen is black after a fade-out";

    V.ClearScreenBufferWithColor(200, 150, 100);
    V.DrawSpriteOntoScreenBuffer(Pizza, 620, 3, 255);
    std::vector<Uint32> drawn = ScreenColours();
    V.FadeScreenIn();
    EXPECT_TRUE(ScreenColours() == drawn) << "the last frame of a fade-in is the picture drawn";
}

TEST_F(VisualsPixelTest, ACoverMixesEachPixelAsTheTileLaidThereWould) {
    // A tile whose pixels all differ, over a picture whose pixels differ:
    // the cover must match the tile drawn at every step of the grid, the
    // last row and column clipped at the frame's edge.
    SDL_Surface* tile = MakePicture(FadeTileStep, FadeTileStep, Black);
    for (int y = 0; y < FadeTileStep; y++)
        for (int x = 0; x < FadeTileStep; x++) Fill(tile, x, y, 1, 1, {Uint8(20 * x), 90, Uint8(20 * y)});
    V.Images[FadeTile] = tile;
    V.Images[Pizza] = MakeGradient(25, 25);
    auto Ground = [&] {
        V.ClearScreenBufferWithColor(200, 150, 100);
        for (int y = 0; y < ScreenHeight; y += 25)
            for (int x = 0; x < ScreenWidth; x += 25) V.DrawSpriteOntoScreenBuffer(Pizza, Sint16(x), Sint16(y), 255);
    };
    for (Uint8 alpha : {Uint8(0), Uint8(50), Uint8(128), Uint8(205), Uint8(255)}) {
        SCOPED_TRACE(int(alpha));
        Ground();
        for (int y = 0; y < ScreenHeight; y += FadeTileStep)
            for (int x = 0; x < ScreenWidth; x += FadeTileStep)
                V.DrawSpriteOntoScreenBuffer(FadeTile, Sint16(x), Sint16(y), alpha);
        std::vector<Uint32> tileByTile = ScreenColours();
        Ground();
        V.CoverScreenWithFadeTiles(alpha);
        EXPECT_TRUE(ScreenColours() == tileByTile);
        EXPECT_EQ(tile->flags & SDL_SRCALPHA, 0u) << "the tile itself is left opaque";
    }
}

TEST_F(VisualsPixelTest, RotatedAndZoomedPictureIsCentredOnItsPoint) {
    V.Images[BoxYellow] = MakePicture(21, 11, {255, 255, 0});
    struct Case {
        double Angle, Zoom;
        Sint16 X, Y;
    };
    const Case cases[] = {{0, 1.0, 320, 200}, {90, 2.0, 100, 500}, {180, 3.0, 333, 333},
                          {45, 1.5, 5, 630}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Angle);
        // The turned picture is a new surface of this size, drawn whole.
        int w = 0, h = 0;
        rotozoomSurfaceSize(21, 11, c.Angle, c.Zoom, &w, &h);
        V.ClearScreenBufferWithColor(0, 0, 255);
        V.DrawRotatedAndScaledSprite(BoxYellow, c.X, c.Y, c.Angle, c.Zoom);
        int left = 640, right = -1, top = 640, bottom = -1;
        for (int y = 0; y < 640; y++)
            for (int x = 0; x < 640; x++) {
                if (ScreenPixel(x, y) == Blue) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_EQ(ScreenPixel(c.X, c.Y), (Rgb{255, 255, 0}));
        // SDL_gfx pads the turned picture with a few transparent rows and
        // columns on some sides, so what shows is centred give or take those.
        const int pad = 3;
        EXPECT_NEAR(left, std::max(0, c.X - w / 2), pad);
        EXPECT_NEAR(top, std::max(0, c.Y - h / 2), pad);
        EXPECT_NEAR(right, std::min(639, c.X - w / 2 + w - 1), pad);
        EXPECT_NEAR(bottom, std::min(639, c.Y - h / 2 + h - 1), pad);
    }
    // Unturned and at natural size the odd width lands at x - (w - 1) / 2.
    V.ClearScreenBufferWithColor(0, 0, 0);
    V.DrawRotatedAndScaledSprite(BoxYellow, 320, 200, 0, 1.0);
    EXPECT_EQ(ScreenPixel(310, 200), (Rgb{255, 255, 0}));
    EXPECT_EQ(ScreenPixel(309, 200), Black);
    EXPECT_EQ(ScreenPixel(330, 200), (Rgb{255, 255, 0}));
    EXPECT_EQ(ScreenPixel(331, 200), Black);
    EXPECT_EQ(ScreenPixel(320, 195), (Rgb{255, 255, 0}));
    EXPECT_EQ(ScreenPixel(320, 194), Black);
}

TEST_F(VisualsPixelTest, StartUpBackgroundIsThePizzaDimmedByHalf) {
    V.Images[FadeTile] = MakePicture(12, 12, Black);
    V.Images[Pizza] = MakePicture(640, 640, {200, 100, 50});
    Fill(V.Images[Pizza], 600, 600, 40, 40, {250, 250, 250});
    V.Background = MakePicture(640, 640, Green);  // as loaded from its file
    V.ComposeBackground();

    V.ClearScreenBufferWithColor(0, 0, 255);
    TheGame->DisplayBackground = 1;
    V.DrawMenuBackground();
    EXPECT_TRUE(Near(ScreenPixel(0, 0), {100, 50, 25}, 2)) << ScreenPixel(0, 0);
    EXPECT_TRUE(Near(ScreenPixel(599, 11), {100, 50, 25}, 2)) << ScreenPixel(599, 11);
    EXPECT_TRUE(Near(ScreenPixel(639, 639), {125, 125, 125}, 2)) << ScreenPixel(639, 639);
    TheGame->DisplayBackground = 0;
    V.DrawMenuBackground();
    EXPECT_EQ(ScreenPixel(0, 0), Black);
    EXPECT_EQ(ScreenPixel(639, 639), Black);
}

}  // namespace
