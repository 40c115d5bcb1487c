// The how-to-play and history pages: which lines each page shows, stepping
// up and down within the book, and the Back button.
#include <string>

#include "FrontEnd.h"
#include "FrontInput.h"
#include "Screens.h"

using namespace front_test;

namespace {

struct PageCase {
    // First and Last hold the first and last text line of each page. There are nine slots for the
    // history book; how to play fills seven.
    const InfoBook* Book;
    const char* Name;
    int First[9], Last[9];
};

const PageCase Books[] = {
    {&HowToPlayBook, "how to play", {0, 4, 12, 20, 24, 29, 33}, {12, 16, 24, 32, 36, 37, 37}},
    {&HistoryBook, "history", {0, 9, 19, 26, 32, 40, 48, 54, 64}, {12, 21, 31, 38, 44, 52, 60, 66, 70}},
};

TEST(FrontPages, SteppingDownShowsEachPageInTurnAndStopsAtTheLast) {
    for (const PageCase& c : Books) {
        TestWorld world;
        TheGame->InfoPage = 0;
        TheGame->InfoFirstLine = 0;
        // The loop steps two pages past the end, and the page must stay on the last one with its
        // own lines.
        for (int page = 0; page < c.Book->PageCount + 2; page++) {
            int expected = page < c.Book->PageCount ? page : c.Book->PageCount - 1;
            SCOPED_TRACE(std::string(c.Name) + " step " + std::to_string(page));
            EXPECT_EQ(TheGame->InfoPage, expected);
            int lines[InfoSlotCount];
            int shown = LinesOnPage(*c.Book, TheGame->InfoFirstLine, lines);
            ASSERT_GT(shown, 0);
            EXPECT_EQ(lines[0], c.First[expected]);
            EXPECT_EQ(lines[shown - 1], c.Last[expected]);
            // The lines of a page run without gaps from First to Last.
            EXPECT_EQ(shown, c.Last[expected] - c.First[expected] + 1);
            StepInfoPage(*c.Book, InputDown);
        }
        for (int step = 0; step < c.Book->PageCount + 2; step++) StepInfoPage(*c.Book, InputUp);
        EXPECT_EQ(TheGame->InfoPage, 0);
        EXPECT_EQ(TheGame->InfoFirstLine, 0);
    }
}

TEST(FrontPages, EachHistoryPageStartsAParagraph) {
    TestWorld world;
    for (int page = 0; page < HistoryBook.PageCount; page++) {
        int first = HistoryBook.PageStarts[page];
        EXPECT_STRNE(HistoryLines[first].Text, "") << "page " << page;
        if (first > 0) EXPECT_STREQ(HistoryLines[first - 1].Text, "") << "page " << page;
    }
}

class FrontPageScreens : public ScreenTest {};

TEST_F(FrontPageScreens, UpAndDownRedrawAndClickEvenAtTheEnds) {
    TheGame->ScreenToDisplay = ScreenId::HowToPlayScreen;
    TheGame->MenuSelection = 1;
    HowToPlayScreen();
    PressKey(InputUp);
    HowToPlayScreen();
    EXPECT_EQ(TheGame->InfoPage, 0);
    EXPECT_EQ(TheGame->ScreenIsDrawn, 0);
    PressKey(InputDown);
    HowToPlayScreen();
    EXPECT_EQ(TheGame->InfoPage, 1);
    EXPECT_EQ(TheGame->InfoFirstLine, 4);
    PressKey(InputLeft);
    HowToPlayScreen();
    EXPECT_EQ(TheGame->InfoPage, 1);
    EXPECT_EQ(Sounds(PieceDrop), 2);
}

TEST_F(FrontPageScreens, EnterPressesBackAtOnce) {
    const struct {
        Uint8 Screen;
        void (*Handler)();
    } pages[] = {{ScreenId::HowToPlayScreen, HowToPlayScreen}, {ScreenId::HistoryScreen, HistoryScreen}};
    // On either page, Enter with selection 1 presses Back and returns to the title with the cursor
    // on 0.
    for (const auto& p : pages) {
        TheGame->ScreenToDisplay = p.Screen;
        TheGame->ScreenIsDrawn = 0;
        TheGame->MenuSelection = 1;
        PressKey(0, '>');
        RunUntilScreenChanges(p.Handler);
        EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::TitleScreen);
        EXPECT_EQ(TheGame->MenuSelection, 0);
    }
}

}  // namespace
