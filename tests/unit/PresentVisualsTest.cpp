// Visuals and text on the dummy display: loading the catalogue and its key
// colours, the one failure line of a missing picture, the background kept
// or replaced, drawing that must draw nothing (bad ids, missing pictures,
// empty texts), where text lands (also at the screen's edges), the fade cover at each display depth,
// and the memory of thousands of fades and rotated drawings.  Pictures are
// made here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "Main.h"
#include "TempFolder.h"
#include "TestWorld.h"

namespace {

SDL_Surface* MakePicture(int w, int h, Uint32 rgb) {
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(picture, nullptr, rgb);
    return picture;
}

std::vector<Uint8> ScreenBytes() {
    SDL_Surface* screen = TheVisuals->Screen;
    const Uint8* pixels = static_cast<const Uint8*>(screen->pixels);
    return std::vector<Uint8>(pixels, pixels + screen->pitch * screen->h);
}

// A folder of its own with every catalogue picture written as a small
// bitmap (the loaders know a picture by its contents, not by its name),
// except the one left out.  The test runs inside it.
class CatalogueFolder {
public:
    explicit CatalogueFolder(const char* leaveOut) : Folder("munchor-visuals") {
        Ok = Folder.Enter() && system("mkdir -p data/visuals") == 0;
        std::vector<const char*> files(ImageFiles, ImageFiles + ImageCount);
        files.push_back(BackgroundFile);
        for (const char* file : files) {
            if (leaveOut && strcmp(file, leaveOut) == 0) continue;
            SDL_Surface* picture = MakePicture(12, 12, 0x336699);
            Ok = Ok && SDL_SaveBMP(picture, file) == 0;
            SDL_FreeSurface(picture);
        }
    }
    TempFolder Folder;
    bool Ok;
};

class VisualsTest : public ::testing::Test {
protected:
    TestWorld World{WithVideo};
    Visuals& V = *TheVisuals;
    void SetUp() override { ASSERT_TRUE(World.Ok()) << World.Error; }
};

TEST_F(VisualsTest, CatalogueLoadsWithItsKeyColoursAndUnloadsToNothing) {
    CatalogueFolder folder(nullptr);
    ASSERT_TRUE(folder.Ok);
    ASSERT_EQ(V.LoadImagesIntoMemory(), 1);
    ASSERT_NE(V.Background, nullptr);
    for (int image = 0; image < ImageCount; image++) {
        SDL_Surface* picture = V.Images[image];
        ASSERT_NE(picture, nullptr) << ImageFiles[image];
        const ImageKey& key = ImageKeys[image];
        EXPECT_EQ((picture->flags & SDL_SRCCOLORKEY) != 0, key.HasKey != 0) << ImageFiles[image];
        if (key.HasKey)
            EXPECT_EQ(picture->format->colorkey, SDL_MapRGB(picture->format, key.R, key.G, key.B))
                << ImageFiles[image];
    }
    EXPECT_EQ(V.Background->flags & SDL_SRCCOLORKEY, 0u);
    // Spot checks of three pictures: the studio's logo keyed on green, the
    // sibling logo on its brown, the pizza drawn whole.
    EXPECT_TRUE(ImageKeys[StudioLogo].HasKey && ImageKeys[StudioLogo].G == 255);
    EXPECT_TRUE(ImageKeys[SiblingLogo].R == 153 && ImageKeys[SiblingLogo].G == 102);
    EXPECT_FALSE(ImageKeys[Pizza].HasKey);

    V.UnloadImagesFromMemory();
    for (SDL_Surface* picture : V.Images) EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(V.Background, nullptr);
}

TEST_F(VisualsTest, MissingPictureStopsLoadingWithOneLine) {
    struct Case {
        const char* Missing;
        int LoadedBefore;  // catalogue pictures loaded before the failure
    };
    const Case cases[] = {
        {ImageFiles[FadeTile], 0},
        {ImageFiles[MarkLogo], MarkLogo},
        {ImageFiles[BoxWhite], BoxWhite},
        {BackgroundFile, ImageCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Missing);
        CatalogueFolder folder(c.Missing);
        ASSERT_TRUE(folder.Ok);
        fflush(stderr);
        testing::internal::CaptureStderr();
        int result = V.LoadImagesIntoMemory();
        fflush(stderr);
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind(std::string("Couldn't load ") + c.Missing + ": ", 0), 0u) << errors;
        int loaded = 0;
        for (SDL_Surface* picture : V.Images) loaded += picture != nullptr;
        EXPECT_EQ(loaded, c.LoadedBefore);
        V.UnloadImagesFromMemory();
    }
}

TEST_F(VisualsTest, BackgroundIsComposedIntoTheLoadedPicture) {
    V.Images[Pizza] = MakePicture(640, 640, 0xC86432);
    V.Images[FadeTile] = MakePicture(12, 12, 0x000000);
    SDL_Surface* loaded = SDL_DisplayFormat(V.Screen);
    V.Background = loaded;
    V.ComposeBackground();
    EXPECT_EQ(V.Background, loaded) << "blitted into, not replaced";
    std::vector<Uint8> composed = ScreenBytes();

    // The menu screens show it whole when the option is on, else black.
    V.ClearScreenBufferWithColor(255, 255, 255);
    TheGame->DisplayBackground = 1;
    V.DrawMenuBackground();
    EXPECT_EQ(ScreenBytes(), composed);
    TheGame->DisplayBackground = 0;
    V.DrawMenuBackground();
    V.ClearScreenBufferWithColor(0, 0, 0);
    std::vector<Uint8> black = ScreenBytes();
    V.ClearScreenBufferWithColor(255, 255, 255);
    V.DrawMenuBackground();
    EXPECT_EQ(ScreenBytes(), black);
}

TEST_F(VisualsTest, BackgroundOfAnotherSizeOrNoneIsReplacedByAWholeScreen) {
    V.Images[FadeTile] = MakePicture(12, 12, 0x000000);
    V.Background = MakePicture(100, 50, 0xFFFFFF);
    V.ComposeBackground();
    ASSERT_NE(V.Background, nullptr);
    EXPECT_EQ(V.Background->w, 640);
    EXPECT_EQ(V.Background->h, 640);
    SDL_FreeSurface(V.Background);
    V.Background = nullptr;
    V.ComposeBackground();
    ASSERT_NE(V.Background, nullptr);
    EXPECT_EQ(V.Background->w, 640);
}

TEST_F(VisualsTest, DrawingWithoutAPictureDrawsNothing) {
    V.Images[BoxRed] = MakePicture(20, 20, 0xFF0000);
    V.ClearScreenBufferWithColor(0, 0, 255);
    std::vector<Uint8> before = ScreenBytes();
    const Sint8 images[] = {-1, -128, ImageCount, 127, BoxBlue /* not loaded */};
    for (Sint8 image : images) {
        V.DrawSpriteOntoScreenBuffer(image, 10, 10, 255);
        V.DrawRotatedAndScaledSprite(image, 100, 100, 45.0, 2.0);
    }
    V.CoverScreenWithFadeTiles(255);  // no FadeTile loaded
    V.FadeScreenOut();
    V.FadeScreenIn();
    EXPECT_EQ(ScreenBytes(), before);
    V.DrawSpriteOntoScreenBuffer(BoxRed, 10, 10, 255);
    EXPECT_NE(ScreenBytes(), before) << "a loaded picture does draw";
}

// A display depth and a fade tile's side: the tile the cover's one-blit
// sheet is made for, one that leaves gaps between its copies and one whose
// copies overlap.
struct CoverCase {
    int Bits;
    int TileSide;
};

std::ostream& operator<<(std::ostream& out, const CoverCase& c) {
    return out << c.Bits << " bits, tile " << c.TileSide;
}

class FadeCover : public VisualsTest, public ::testing::WithParamInterface<CoverCase> {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        const int bits = GetParam().Bits;
        Display = V.Screen;
        V.Screen = bits == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 8, 0, 0, 0, 0)
                   : bits == 16
                       ? SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 16, 0xF800, 0x07E0, 0x001F, 0)
                       : SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(V.Screen, nullptr);
        if (bits == 8) {
            // Three bits of red, three of green, two of blue.
            SDL_Color colours[256];
            for (int i = 0; i < 256; i++)
                colours[i] = {Uint8((i >> 5) * 255 / 7), Uint8((i >> 2 & 7) * 255 / 7), Uint8((i & 3) * 85), 0};
            SDL_SetColors(V.Screen, colours, 0, 256);
        }
    }
    void TearDown() override {
        V.UnloadImagesFromMemory();
        SDL_FreeSurface(V.Screen);
        V.Screen = Display;
    }
    // A different colour at every pixel, in the screen's own format.
    void Ground() {
        for (int y = 0; y < ScreenHeight; y++)
            for (int x = 0; x < ScreenWidth; x++) {
                SDL_Rect pixel = {Sint16(x), Sint16(y), 1, 1};
                SDL_FillRect(V.Screen, &pixel, SDL_MapRGB(V.Screen->format, Uint8(x * 7), Uint8(y * 5), Uint8(x + y)));
            }
    }
    SDL_Surface* Display = nullptr;
};

TEST_P(FadeCover, MixesEachPixelAsTheTileLaidAtEachStepWould) {
    const int side = GetParam().TileSide;
    SDL_Surface* made = MakePicture(side, side, 0);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            SDL_Rect pixel = {Sint16(x), Sint16(y), 1, 1};
            SDL_FillRect(made, &pixel, SDL_MapRGB(made->format, Uint8(15 * x), 90, Uint8(15 * y)));
        }
    V.Images[FadeTile] = SDL_ConvertSurface(made, V.Screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(made);
    ASSERT_NE(V.Images[FadeTile], nullptr);
    // Two opacities that truly mix (a blit at 8 bits is slow).
    for (Uint8 alpha : {Uint8(50), Uint8(205)}) {
        SCOPED_TRACE(int(alpha));
        Ground();
        for (int y = 0; y < ScreenHeight; y += FadeTileStep)
            for (int x = 0; x < ScreenWidth; x += FadeTileStep)
                V.DrawSpriteOntoScreenBuffer(FadeTile, Sint16(x), Sint16(y), alpha);
        std::vector<Uint8> tileByTile = ScreenBytes();
        Ground();
        V.CoverScreenWithFadeTiles(alpha);
        EXPECT_TRUE(ScreenBytes() == tileByTile);
    }
}

INSTANTIATE_TEST_SUITE_P(DepthsAndTiles, FadeCover,
                         ::testing::Values(CoverCase{8, FadeTileStep}, CoverCase{16, FadeTileStep},
                                           CoverCase{24, FadeTileStep}, CoverCase{8, FadeTileStep - 2},
                                           CoverCase{16, FadeTileStep + 4}, CoverCase{24, FadeTileStep - 2},
                                           CoverCase{24, FadeTileStep + 4}),
                         CaseName());

TEST_F(VisualsTest, EmptyTextOrMissingFontDrawsNothing) {
    // The game's fonts, then the message font taken away again.
    ASSERT_TRUE(OpenFonts()) << "run from the build folder";
    TTF_CloseFont(V.Fonts[MessageFont]);
    V.Fonts[MessageFont] = nullptr;
    V.ClearScreenBufferWithColor(0, 0, 255);
    std::vector<Uint8> before = ScreenBytes();
    for (Uint8 justification = 0; justification < 3; justification++) {
        V.DrawTextOntoScreenBuffer(1, "", 255, 255, 255, 10, 10, justification);
        V.DrawPlainTextOntoScreenBuffer(1, "", 255, 255, 255, 10, 10, justification);
        V.DrawTextOntoScreenBuffer(1, nullptr, 255, 255, 255, 10, 10, justification);
        V.DrawPlainTextOntoScreenBuffer(1, nullptr, 255, 255, 255, 10, 10, justification);
        V.DrawTextOntoScreenBuffer(0, "No font 0 here", 255, 255, 255, 10, 10, justification);
        V.DrawTextOntoScreenBuffer(2, "No font 2 at all", 255, 255, 255, 10, 10, justification);
        V.DrawPlainTextOntoScreenBuffer(7, "No font 7", 255, 255, 255, 10, 10, justification);
    }
    EXPECT_EQ(ScreenBytes(), before);
    V.DrawPlainTextOntoScreenBuffer(1, "START", 255, 255, 255, 10, 10, JustifyLeft);
    EXPECT_NE(ScreenBytes(), before) << "a real text does draw";
}

// A line partly off the screen shows its visible rows: drawn at the top and
// bottom edges and just beyond them, each row of the screen is the row a
// screen reaching further would show there.  (A line wholly off the screen
// is not rendered at all.)
TEST_F(VisualsTest, ALineAtTheScreensEdgesShowsWhatATallerScreenShowsThere) {
    ASSERT_TRUE(OpenFonts()) << "run from the build folder";
    const int pad = 64;
    SDL_Surface* display = V.Screen;
    SDL_Surface* screen = MakePicture(ScreenWidth, ScreenHeight, 0x203040);
    SDL_Surface* tall = MakePicture(ScreenWidth, ScreenHeight + 2 * pad, 0x203040);
    const int height = TTF_FontHeight(V.Fonts[1]);
    std::vector<int> lines;
    for (int y = -height - 6; y <= 6; y++) lines.push_back(y);
    for (int y = ScreenHeight - 6; y <= ScreenHeight + 6; y++) lines.push_back(y);
    for (bool outlined : {true, false})
        for (int y : lines) {
            SCOPED_TRACE(std::string(outlined ? "outlined" : "plain") + " at y " + std::to_string(y));
            for (SDL_Surface* target : {screen, tall}) {
                SDL_FillRect(target, nullptr, 0x203040);
                V.Screen = target;
                int at = target == tall ? y + pad : y;
                if (outlined)
                    V.DrawTextOntoScreenBuffer(1, "High Scores Jg", 255, 200, 0, 10, at, JustifyLeft);
                else
                    V.DrawPlainTextOntoScreenBuffer(1, "High Scores Jg", 255, 200, 0, 10, at, JustifyLeft);
            }
            const Uint8* seen = static_cast<const Uint8*>(screen->pixels);
            const Uint8* taller = static_cast<const Uint8*>(tall->pixels) + pad * tall->pitch;
            int rowsOff = 0;
            for (int row = 0; row < ScreenHeight; row++)
                rowsOff += memcmp(seen + row * screen->pitch, taller + row * tall->pitch, screen->pitch) != 0;
            EXPECT_EQ(rowsOff, 0);
        }
    V.Screen = display;
    SDL_FreeSurface(screen);
    SDL_FreeSurface(tall);
}

TEST(GamePicturesTest, EveryPictureAndButtonOfTheDataLoads) {
    ASSERT_EQ(access(BackgroundFile, R_OK), 0) << "the pictures are not in data/visuals yet";
    TestWorld world(WithVideo);
    ASSERT_TRUE(world.Ok()) << world.Error;
    fflush(stderr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TheVisuals->LoadImagesIntoMemory(), 1);
    EXPECT_EQ(TheButtons->LoadButtonImages(), 1);
    fflush(stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The fades and the background need these sizes to cover the screen.
    ASSERT_NE(TheVisuals->Images[FadeTile], nullptr);
    EXPECT_EQ(TheVisuals->Images[FadeTile]->w, FadeTileStep);
    EXPECT_EQ(TheVisuals->Images[FadeTile]->h, FadeTileStep);
    ASSERT_NE(TheVisuals->Background, nullptr);
    EXPECT_EQ(TheVisuals->Background->w, ScreenWidth);
    EXPECT_EQ(TheVisuals->Background->h, ScreenHeight);
    for (const ButtonSlot& slot : TheButtons->Slots) {
        ASSERT_NE(slot.SelectedImage, nullptr);
        EXPECT_NE(slot.SelectedImage->flags & SDL_SRCCOLORKEY, 0u);
    }
    EXPECT_EQ(TheButtons->PressFrame, 0);
}

TEST(TextPlacingTest, LeftEdgeFollowsTheJustification) {
    TestWorld world(WithVideo | WithFonts);
    ASSERT_TRUE(world.Ok()) << world.Error;
    TTF_Font* font = TheVisuals->Fonts[1];
    const char* text = "High Scores";
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeText(font, text, &w, &h), 0);
    ASSERT_GT(w, 0);
    EXPECT_EQ(TextWidth(font, text), w);
    EXPECT_EQ(TextWidth(font, ""), 0);
    EXPECT_EQ(TextWidth(nullptr, text), 0);

    struct Case {
        int X;
        Uint8 Justification;
        int Left;
    };
    const Case cases[] = {
        {25, JustifyLeft, 25},       {-7, JustifyLeft, -7},
        {0, JustifyCentre, (640 - w) / 2}, {500, JustifyCentre, (640 - w) / 2},
        {0, JustifyRight, 640 - w},  {5, JustifyRight, 635 - w},
        {25, 3, 25},                 {25, 255, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLeftEdge(font, text, c.X, c.Justification), c.Left)
            << "x " << c.X << " justification " << int(c.Justification);

    // Wider than the screen: a negative left edge, clipped on both sides.
    std::string wide(60, 'W');
    EXPECT_LT(TextLeftEdge(font, wide.c_str(), 0, JustifyCentre), 0);
    // Latin-1 signs measure as glyphs of their own.
    EXPECT_GT(TextWidth(font, "\xA9 \xAE"), TextWidth(font, " "));
}

TEST_F(VisualsTest, ThousandsOfFadesAndRotationsLeaveMemoryFlat) {
    SKIP_MEMORY_CHECK_WHEN_SANITIZED();
    V.Images[FadeTile] = MakePicture(12, 12, 0x000000);
    V.Images[TitleLogo] = MakePicture(60, 30, 0xFF8800);
    for (int warmUp = 0; warmUp < 6; warmUp++) {
        V.FadeScreenOut();
        V.DrawRotatedAndScaledSprite(TitleLogo, 320, 320, warmUp * 7.0, 1.5);
    }
    long before = ResidentKilobytes();
    for (int fade = 0; fade < 60; fade++) {
        if (fade % 2) V.FadeScreenIn();
        else V.FadeScreenOut();
    }
    for (int turn = 0; turn < 5000; turn++)
        V.DrawRotatedAndScaledSprite(TitleLogo, 320, 320, turn * 0.7, 0.5 + (turn % 10) * 0.2);
    long after = ResidentKilobytes();
    // One lost snapshot is 400 kB or more, one lost rotated picture a few kB.
    EXPECT_LT(after - before, 1024) << "kB before " << before << ", after " << after;
}

}  // namespace
