// Each front-end screen drawn once on a real 24-bit display, with its
// pictures, buttons and fonts: the grounds, the selection marks beside the
// right line, the blinking row in red, and the background option.  With
// MUNCHOR_SHOTS set, every picture is also saved to /tmp/munchor-shots/.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FrontEnd.h"
#include "Screens.h"
#include "TestWorld.h"

namespace {

// Whether any pixel of the box has exactly this colour.
bool BoxHas(int left, int top, int right, int bottom, Rgb colour) {
    // Both edges of the box are included, so a box from 150 to 190 checks 41 columns.
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++)
            if (ScreenPixel(x, y) == colour) return true;
    return false;
}

const Rgb Yellow = {255, 255, 0}, Red = {255, 0, 0}, Black = {0, 0, 0};

class FrontScreens : public ::testing::Test {
protected:
    // The world opens video, fonts, pictures and buttons, everything the screens need in order to
    // draw.
    FrontScreens() : World(WithVideo | WithFonts | WithPictures | WithButtons) {}
    // Each test stops at once if the world failed to start, and the world's error is printed.
    void SetUp() override { ASSERT_TRUE(World.Ok()) << World.Error; }

    // One frame of a screen with no input, drawn from scratch.
    void Show(Uint8 screen, void (*handler)(), const char* name) {
        // With ScreenIsDrawn cleared, the handler draws its page during this single call, and it
        // also handles the frame's input, of which there is none.
        TheGame->ScreenToDisplay = screen;
        TheGame->ScreenIsDrawn = 0;
        handler();
        // Every handler sets ScreenIsDrawn to 1 once it has drawn, so this checks that the page
        // really was drawn.
        ASSERT_EQ(TheGame->ScreenIsDrawn, 1) << name;
        if (getenv("MUNCHOR_SHOTS")) {
            // When the folder already exists, mkdir fails and the failure is ignored; the picture
            // is still saved into it.
            mkdir("/tmp/munchor-shots", 0755);
            std::string path = std::string("/tmp/munchor-shots/") + name + ".bmp";
            SDL_SaveBMP(TheVisuals->Screen, path.c_str());
        }
    }
    TestWorld World;
};

TEST_F(FrontScreens, StartupScreensShowTheirGrounds) {
    Show(ScreenId::ThankYouScreen, ThankYouScreen, "thank-you");
    // The thank-you ground is (60, 60, 60), sampled at a point that no text covers.
    EXPECT_TRUE(ScreenPixel(5, 270) == (Rgb{60, 60, 60}));
    EXPECT_TRUE(BoxHas(112, 55, 300, 95, Yellow)) << "the game's name";

    // The timer must be set before the splash: CountSplashFrame takes it from 200 to 199 and stays
    // on the splash. At 1 it would reach 0 and fade out and leave the screen in this same frame.
    TheGame->ScreenDisplayTimer = 200;
    Show(ScreenId::SDLSplashScreen, SDLSplashScreen, "sdl-splash");
    // Two opposite corners of the screen, both expected to show the SDL splash's light blue
    // ground.
    EXPECT_TRUE(ScreenPixel(5, 5) == (Rgb{173, 214, 255}));
    EXPECT_TRUE(ScreenPixel(634, 634) == (Rgb{173, 214, 255}));

    TheGame->ScreenDisplayTimer = 200;
    Show(ScreenId::MakerSplashScreen, MakerSplashScreen, "maker-splash");
    EXPECT_TRUE(ScreenPixel(5, 5) == Black);
    EXPECT_TRUE(BoxHas(150, 560, 490, 595, Yellow)) << "the studio's web address";
}

TEST_F(FrontScreens, TitleMarksPointAtTheSelectedButton) {
    // The first, a middle and the last (Exit) button.
    for (Uint8 selection : {0, 3, 5}) {
        TheGame->MenuSelection = selection;
        Show(ScreenId::TitleScreen, TitleScreen, selection == 0 ? "title" : "title-marks");
        for (int row = 0; row < 6; row++) {
            // Same layout as the title's FirstButtonY and ButtonSpacing: row 3, for example,
            // starts at 230 + 150 = 380.
            int y = 230 + 50 * row;
            // The left mark sits in x 150 to 190 and the right one in x 450 to 489, and only on
            // the selected row.
            EXPECT_EQ(BoxHas(150, y, 190, y + 40, Yellow), row == selection)
                << "left mark, row " << row << " selection " << int(selection);
            EXPECT_EQ(BoxHas(450, y, 489, y + 40, Yellow), row == selection)
                << "right mark, row " << row << " selection " << int(selection);
        }
    }
}

TEST_F(FrontScreens, TitleBackgroundIsThePizzaOrBlack) {
    TheGame->DisplayBackground = 0;
    Show(ScreenId::TitleScreen, TitleScreen, "title-black");
    // With the background off, the title clears to black.
    EXPECT_TRUE(ScreenPixel(5, 300) == Black);
    TheGame->DisplayBackground = 1;
    Show(ScreenId::TitleScreen, TitleScreen, "title");
    // With it on, the pizza is drawn at full alpha, so the same pixel is not black.
    EXPECT_FALSE(ScreenPixel(5, 300) == Black) << "the undimmed pizza";
}

// The title's best row, between the logo and the buttons.
std::vector<Rgb> BestRowBand() {
    std::vector<Rgb> band;
    // Rows 130 to 224 across all 640 columns, the strip between the logo and the first button at y
    // 230.
    for (int y = 130; y < 225; y++)
        for (int x = 0; x < 640; x++) band.push_back(ScreenPixel(x, y));
    return band;
}

struct BestRowCase {
    const char* Name;
    Uint8 Mode;
};

// Lets gtest print a case by its name and not as raw bytes.
void PrintTo(const BestRowCase& c, std::ostream* out) { *out << c.Name; }

class TitleBestRow : public FrontScreens, public ::testing::WithParamInterface<BestRowCase> {};

// The title shows the best row of the game mode's own table: a change of
// that row shows, a change of the other table's does not.
TEST_P(TitleBestRow, ComesFromTheGameModesOwnTable) {
    // The other mode is 1 - mode, so mode 0 pairs with table 1 and mode 1 with table 0.
    const Uint8 mode = GetParam().Mode, other = Uint8(1 - mode);
    TheGame->GameMode = mode;
    Show(ScreenId::TitleScreen, TitleScreen, "title-best-row");
    const std::vector<Rgb> before = BestRowBand();

    std::strcpy(TheGame->HighScoreNames[other][0], "Wimwamwum");
    TheGame->HighScoreScores[other][0] = 88888888;
    Show(ScreenId::TitleScreen, TitleScreen, "title-best-row");
    // Changing the other table's top row must leave the band pixel for pixel as before.
    EXPECT_TRUE(BestRowBand() == before) << "the other mode's best row shows";

    std::strcpy(TheGame->HighScoreNames[mode][0], "Wimwamwum");
    TheGame->HighScoreScores[mode][0] = 88888888;
    Show(ScreenId::TitleScreen, TitleScreen, "title-best-row");
    // The same change in the mode's own table must change the band.
    EXPECT_FALSE(BestRowBand() == before) << "the mode's own best row does not show";
}

// The name generator makes the case names Standard and VozezaVodar.
INSTANTIATE_TEST_SUITE_P(FrontScreens, TitleBestRow,
                         ::testing::Values(BestRowCase{"Standard", 0}, BestRowCase{"VozezaVodar", 1}),
                         [](const ::testing::TestParamInfo<BestRowCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(FrontScreens, OptionsMarksSitAtTheScreenEdgesOfTheSelectedLine) {
    const struct {
        Uint8 Selection;
        // Each selection paired with the Y at which its marks start; selections 2 to 4 are not in
        // the list.
        int Y;
    } lines[] = {{0, 53}, {1, 157}, {5, 373}, {6, 427}, {7, 500}, {8, 545}};
    for (const auto& selected : lines) {
        TheGame->MenuSelection = selected.Selection;
        Show(ScreenId::OptionsScreen, OptionsScreen,
             selected.Selection == 0 ? "options" : "options-marks");
        for (const auto& line : lines) {
            bool here = line.Selection == selected.Selection;
            // The marks hug the screen edges, x 1 to 40 and x 599 to 638, and appear only beside
            // the selected line.
            EXPECT_EQ(BoxHas(1, line.Y, 40, line.Y + 36, Yellow), here)
                << "left mark at y " << line.Y << " selection " << int(selected.Selection);
            EXPECT_EQ(BoxHas(599, line.Y, 638, line.Y + 36, Yellow), here)
                << "right mark at y " << line.Y << " selection " << int(selected.Selection);
        }
    }
}

TEST_F(FrontScreens, OptionsShowTheBackgroundOrBlack) {
    TheGame->DisplayBackground = 1;
    Show(ScreenId::OptionsScreen, OptionsScreen, "options");
    Uint8 r, g, b;
    // The expected colour is read from the Background surface itself, so the screen must show that
    // picture unchanged at this point between the rules.
    ReadPixel(TheVisuals->Background, 320, 250, r, g, b);
    EXPECT_TRUE(ScreenPixel(320, 250) == (Rgb{r, g, b})) << "the dimmed picture between the lines";
    TheGame->DisplayBackground = 0;
    Show(ScreenId::OptionsScreen, OptionsScreen, "options-black");
    // With the background off, the same point is black.
    EXPECT_TRUE(ScreenPixel(320, 250) == Black);
}

TEST_F(FrontScreens, HighScoresBlinkTheLastGamesRowInRed) {
    TheGame->GameMode = 1;
    // Score 4000 at level 9 in mode 1, which matches row 2 of the default table, so row 2 is the
    // row that blinks.
    TheTiles->Score = 4000;
    TheTiles->Level = 9;  // row 2 of the default table
    TheGame->MenuSelection = 1;
    // At a blink timer of 15 the row is drawn red; at 5, further down, it is not.
    TheGame->HighScoreBlinkTimer = 15;
    Show(ScreenId::HighScoresScreen, HighScoresScreen, "high-scores-red");
    EXPECT_TRUE(BoxHas(40, 250, 250, 285, Red));
    EXPECT_FALSE(BoxHas(40, 170, 250, 205, Red)) << "row 1 stays yellow";
    // Selection 1 puts the marks beside the Back button at the foot, y 596.
    EXPECT_TRUE(BoxHas(150, 596, 190, 632, Yellow)) << "marks beside Back";

    TheGame->HighScoreBlinkTimer = 5;
    Show(ScreenId::HighScoresScreen, HighScoresScreen, "high-scores");
    EXPECT_FALSE(BoxHas(40, 250, 250, 285, Red));
}

TEST_F(FrontScreens, NameEntryShowsTheNameBeingTyped) {
    TheTiles->Score = 4500;
    // The score is inserted first so that there is a row whose name the typed keys fill in.
    InsertHighScore();
    for (char key : std::string("Munchor")) TypeNameKey(Uint8(key));
    Show(ScreenId::NameInputScreen, NameInputScreen, "name-entry");
    EXPECT_TRUE(BoxHas(250, 330, 390, 365, Yellow));
    EXPECT_TRUE(BoxHas(150, 596, 190, 632, Yellow)) << "marks beside the done button";
}

TEST_F(FrontScreens, InformationPagesShowTheirFirstPage) {
    TheGame->MenuSelection = 1;
    TheGame->InfoPage = TheGame->InfoFirstLine = 0;
    Show(ScreenId::HowToPlayScreen, HowToPlayScreen, "how-to-play");
    EXPECT_TRUE(BoxHas(10, 56, 200, 90, Yellow)) << "\"Object of the game:\" in slot 0";
    TheGame->InfoPage = 6;
    TheGame->InfoFirstLine = 33;
    Show(ScreenId::HowToPlayScreen, HowToPlayScreen, "how-to-play-last");
    TheGame->InfoPage = TheGame->InfoFirstLine = 0;
    Show(ScreenId::HistoryScreen, HistoryScreen, "history");
    EXPECT_TRUE(BoxHas(200, 2, 440, 40, Yellow)) << "the title";
    // The history page's lines are all white, so the top slot holds no yellow, unlike the
    // how-to-play page.
    EXPECT_FALSE(BoxHas(10, 56, 300, 90, Yellow)) << "history lines are white";
}

}  // namespace
