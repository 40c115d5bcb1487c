// The front end's own texts: the history keeps its paragraph layout, and
// every line fits the screen in its font.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "FrontEnd.h"
#include "TestWorld.h"
#include "Texts.h"

namespace {

TEST(FrontTexts, HistoryKeepsItsNineParagraphs) {
    const int emptyLines[] = {8, 18, 25, 31, 39, 47, 53, 63};
    for (int i = 0; i < HistoryLineCount; i++) {
        bool shouldBeEmpty = false;
        for (int e : emptyLines) shouldBeEmpty |= e == i;
        EXPECT_EQ(HistoryLines[i].Text[0] == '\0', shouldBeEmpty) << "line " << i;
        EXPECT_LE(std::strlen(HistoryLines[i].Text), 43u) << "line " << i;
        EXPECT_EQ(HistoryLines[i].Ink.Red + HistoryLines[i].Ink.Green + HistoryLines[i].Ink.Blue, 3 * 255);
    }
}

TEST(FrontTexts, HistoryNamesNoWebAddressButSdls) {
    for (const TextLine& line : HistoryLines) {
        std::string text = line.Text;
        if (text.find("www.") != std::string::npos)
            EXPECT_NE(text.find("www.libsdl.org"), std::string::npos) << text;
        EXPECT_EQ(text.find("http"), std::string::npos) << text;
    }
}

// Font 0 texts carry a 3-pixel outline on each side.
struct Measured {
    Uint8 Font;
    const char* Text;
};

TEST(FrontTexts, EveryLineFitsTheScreen) {
    TestWorld world(WithVideo | WithFonts);
    ASSERT_TRUE(world.Ok()) << world.Error;
    std::vector<Measured> texts;
    for (const PlacedText& t : ThankYouTexts) texts.push_back({t.Font, t.Text});
    for (const PlacedText& t : TitleFooter) texts.push_back({t.Font, t.Text});
    for (const PlacedText& t : NameInputTexts) texts.push_back({t.Font, t.Text});
    texts.push_back({SdlSplashText.Font, SdlSplashText.Text});
    texts.push_back({MakerSplashText.Font, MakerSplashText.Text});
    for (const TextLine& l : HowToPlayLines) texts.push_back({1, l.Text});
    for (const TextLine& l : HistoryLines) texts.push_back({1, l.Text});
    for (const TextLine& l : StaffRollLines) texts.push_back({1, l.Text});
    for (const char* t : GameModeDescriptions) texts.push_back({1, t});
    for (const char* t : HighScoreTableTitles) texts.push_back({1, t});
    for (const Measured& m : texts) {
        int width = 0, height = 0;
        ASSERT_EQ(TTF_SizeText(TheVisuals->Fonts[m.Font], m.Text, &width, &height), 0);
        int room = m.Font == 0 ? 640 - 6 : 630;
        EXPECT_LE(width, room) << "font " << int(m.Font) << ": \"" << m.Text << "\"";
    }
}

TEST(FrontTexts, PageLinesStartAfterTheLeftMarginOfTheirSlot) {
    // The information pages draw lines left-justified at x 10 (the build
    // line is centred), so a line must fit in 630 pixels: checked above.
    EXPECT_EQ(HowToPlayLines[37].Justification, JustifyCentre);
    EXPECT_STREQ(HowToPlayLines[37].Text, "Build 5.0.99 - 01-16-2009");
    EXPECT_EQ(StaffRollLines[0].Justification, JustifyCentre);
}

}  // namespace
