// Text on a real 24-bit display: the outlined text's black border is three
// pixels wide on every side at each justification, the letters themselves
// are in the caller's colour, and plain text has no border.  The expected
// places come from SDL_ttf's own measure and rendering of the same text.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"

namespace {

struct Box {
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
    void Add(int x, int y) {
        Left = std::min(Left, x);
        Right = std::max(Right, x);
        Top = std::min(Top, y);
        Bottom = std::max(Bottom, y);
    }
    bool Empty() const { return Right < 0; }
};

// The ink of a rendered text: the pixels of its solid shape that are set.
Box InkOf(SDL_Surface* shape) {
    Box ink;
    SDL_LockSurface(shape);
    for (int y = 0; y < shape->h; y++)
        for (int x = 0; x < shape->w; x++)
            if (static_cast<Uint8*>(shape->pixels)[y * shape->pitch + x] != 0) ink.Add(x, y);
    SDL_UnlockSurface(shape);
    return ink;
}

bool IsBlue(Rgb c) { return c.R == 0 && c.G == 0 && c.B == 255; }
bool IsBlack(Rgb c) { return c.R == 0 && c.G == 0 && c.B == 0; }

// The box of every screen pixel that is no longer the blue ground.
Box DrawnBox() {
    Box drawn;
    for (int y = 0; y < ScreenHeight; y++)
        for (int x = 0; x < ScreenWidth; x++)
            if (!IsBlue(ScreenPixel(x, y))) drawn.Add(x, y);
    return drawn;
}

class TextPixelTest : public ::testing::Test {
protected:
    TestWorld World{WithVideo | WithFonts};
    Visuals& V = *TheVisuals;
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        ASSERT_GE(V.Screen->format->BitsPerPixel, 24) << "run against a 24-bit X server";
    }
    // Where the text's ink must land: measured and rendered by SDL_ttf.
    Box InkOnScreen(const char* text, int left, int top) {
        SDL_Color black = {0, 0, 0, 0};
        SDL_Surface* shape = TTF_RenderText_Solid(V.Fonts[1], text, black);
        Box ink = InkOf(shape);
        SDL_FreeSurface(shape);
        ink.Left += left;
        ink.Right += left;
        ink.Top += top;
        ink.Bottom += top;
        return ink;
    }
};

TEST_F(TextPixelTest, OutlineIsThreePixelsWideAtEveryJustification) {
    const char* text = "Game Speed:";
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeText(V.Fonts[1], text, &w, &h), 0);
    struct Case {
        const char* Name;
        int X;
        Uint8 Justification;
        int Left;
    };
    const Case cases[] = {
        {"left", 40, JustifyLeft, 40},
        {"centred", 999, JustifyCentre, (640 - w) / 2},
        {"right, margin 5", 5, JustifyRight, 640 - w - 5},
    };
    const int top = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        V.ClearScreenBufferWithColor(0, 0, 255);
        V.DrawTextOntoScreenBuffer(1, text, 255, 255, 255, c.X, top, c.Justification);
        Box ink = InkOnScreen(text, c.Left, top);
        Box drawn = DrawnBox();
        ASSERT_FALSE(drawn.Empty());
        EXPECT_EQ(drawn.Left, ink.Left - 3);
        EXPECT_EQ(drawn.Right, ink.Right + 3);
        EXPECT_EQ(drawn.Top, ink.Top - 3);
        EXPECT_EQ(drawn.Bottom, ink.Bottom + 3);

        // Along the row of the leftmost ink the border is solid black for
        // three pixels and the ground begins at the fourth.
        int row = -1;
        for (int y = ink.Top; y <= ink.Bottom && row < 0; y++)
            if (!IsBlue(ScreenPixel(ink.Left, y)) && !IsBlack(ScreenPixel(ink.Left, y))) row = y;
        ASSERT_GE(row, 0) << "the letters are drawn in colour";
        for (int d = 1; d <= 3; d++) EXPECT_TRUE(IsBlack(ScreenPixel(ink.Left - d, row))) << d;
        EXPECT_TRUE(IsBlue(ScreenPixel(ink.Left - 4, row)));

        // Somewhere the letters are the caller's white.
        bool white = false;
        for (int y = ink.Top; y <= ink.Bottom && !white; y++)
            for (int x = ink.Left; x <= ink.Right && !white; x++) {
                Rgb p = ScreenPixel(x, y);
                white = p.R == 255 && p.G == 255 && p.B == 255;
            }
        EXPECT_TRUE(white);
    }
}

TEST_F(TextPixelTest, RightJustifiedAtMarginZeroEndsAtTheScreenEdgeWithItsBorderCut) {
    const char* text = "Back";
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeText(V.Fonts[1], text, &w, &h), 0);
    V.ClearScreenBufferWithColor(0, 0, 255);
    V.DrawPlainTextOntoScreenBuffer(1, text, 255, 0, 0, 0, 300, JustifyRight);
    Box ink = InkOnScreen(text, 640 - w, 300);
    Box drawn = DrawnBox();
    EXPECT_EQ(drawn.Left, ink.Left);
    EXPECT_EQ(drawn.Right, ink.Right);
    EXPECT_LE(drawn.Right, 639);
}

TEST_F(TextPixelTest, OutlinedTextAtTheTopLosesOnlyItsBorder) {
    V.ClearScreenBufferWithColor(0, 0, 255);
    V.DrawTextOntoScreenBuffer(1, "TOP", 255, 255, 0, 100, 0, JustifyLeft);
    Box ink = InkOnScreen("TOP", 100, 0);
    Box drawn = DrawnBox();
    EXPECT_EQ(drawn.Top, std::max(0, ink.Top - 3));
    EXPECT_EQ(drawn.Left, ink.Left - 3);
}

TEST_F(TextPixelTest, PlainTextHasNoBorderAndItsOwnColour) {
    const char* text = "Staff";
    V.ClearScreenBufferWithColor(0, 0, 255);
    V.DrawPlainTextOntoScreenBuffer(1, text, 255, 0, 0, 60, 100, JustifyLeft);
    Box ink = InkOnScreen(text, 60, 100);
    Box drawn = DrawnBox();
    EXPECT_EQ(drawn.Left, ink.Left);
    EXPECT_EQ(drawn.Right, ink.Right);
    EXPECT_EQ(drawn.Top, ink.Top);
    EXPECT_EQ(drawn.Bottom, ink.Bottom);
    for (int y = drawn.Top; y <= drawn.Bottom; y++)
        for (int x = drawn.Left; x <= drawn.Right; x++) {
            Rgb p = ScreenPixel(x, y);
            ASSERT_TRUE(IsBlue(p) || (p.R == 255 && p.G == 0 && p.B == 0)) << x << "," << y;
        }
}

TEST_F(TextPixelTest, BlackOutlinedTextIsABlotThreePixelsThicker) {
    V.ClearScreenBufferWithColor(0, 0, 255);
    V.DrawTextOntoScreenBuffer(1, "Options", 0, 0, 0, 50, 400, JustifyLeft);
    Box ink = InkOnScreen("Options", 50, 400);
    Box drawn = DrawnBox();
    EXPECT_EQ(drawn.Left, ink.Left - 3);
    EXPECT_EQ(drawn.Bottom, ink.Bottom + 3);
    for (int y = drawn.Top; y <= drawn.Bottom; y++)
        for (int x = drawn.Left; x <= drawn.Right; x++) {
            Rgb p = ScreenPixel(x, y);
            ASSERT_TRUE(IsBlue(p) || IsBlack(p)) << x << "," << y;
        }
}

}  // namespace
