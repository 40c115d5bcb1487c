// Every fixed text of the game, measured in its own font, must fit on the
// 640-pixel screen at its place, black outline included.  A new text is one
// more row in ScreenTexts (or lives in one of the walked tables).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayRules.h"
#include "TestWorld.h"
#include "Texts.h"

namespace {

const int Outline = 3;  // the outlined text's border on every side

struct Placed {
    Uint8 Font;
    std::string Text;
    int X;
    Uint8 Justification;
};

// Texts drawn straight from the screens' code, with their places.
const std::vector<Placed> ScreenTexts = {
    {1, "Thank you for playing:", 0, JustifyCentre},
    {1, "TM", 347, JustifyLeft},
    {1, "Munchor Vesper", 112, JustifyLeft},
    {1, "Ver. 5.0", 400, JustifyLeft},
    {1, "TM", 4, JustifyRight},
    {1, "Version 5.0", 4, JustifyRight},
    {1, "=>", 150, JustifyLeft},
    {1, "<=", 150, JustifyRight},
    {1, "<=", 1, JustifyLeft},
    {1, "=>", 1, JustifyRight},
    {1, "<=", 0, JustifyLeft},
    {1, "=>", 0, JustifyRight},
    {1, "_______________________________", 0, JustifyCentre},
    {1, "__________________________________", 0, JustifyCentre},
    {1, "SELECT IN GAME MUSIC:", 0, JustifyCentre},
    {1, "Press [LEFT] and [RIGHT] to change", 0, JustifyCentre},
    {1, "Music Track #1", 0, JustifyCentre},
    {1, "Press [Z] or [X] to START!", 0, JustifyCentre},
    {1, "GAME PAUSED", 0, JustifyCentre},
    {1, "GAME OVER", 0, JustifyCentre},
    {1, "Next=RIGHT", 0, JustifyLeft},
    {1, "Coll.RIGHT", 0, JustifyLeft},
    {1, "4294967295", 5, JustifyLeft},   // the largest score at the top left
    {1, "4294967295", 5, JustifyRight},  // a frame-rate figure, bottom right
    {1, "OPTIONS", 0, JustifyCentre},
    {1, "Game Mode:", 60, JustifyLeft},
    {1, "Standard Game Mode", 0, JustifyCentre},
    {1, "Ghosts will follow you if they see you", 0, JustifyCentre},
    {1, "Display Playfield Map:", 60, JustifyLeft},
    {1, "Sound Effects Volume:", 70, JustifyLeft},
    {1, "HIGH SCORES", 0, JustifyCentre},
    {1, "Standard Game Mode", 0, JustifyCentre},
    {1, "VozezaVodar A.I. #1 Game Mode", 0, JustifyCentre},
    {1, "Score", 430, JustifyLeft},
    {1, "4294967295", 430, JustifyLeft},  // the widest score in its column
    {1, "HOW TO PLAY", 0, JustifyCentre},
    {1, "HISTORY", 0, JustifyCentre},
};

class FixedTexts : public ::testing::Test {
protected:
    TestWorld World{WithFonts | WithVideo};
    std::vector<std::string> Failures;

    // Records a text that leaves the screen.  Texts placed against an edge
    // on purpose (the marks at x 0 and 1) may lose their outline there;
    // centred texts keep it whole.
    void Check(Uint8 font, const char* text, int x, Uint8 justification, const char* where) {
        ASSERT_TRUE(World.Ok()) << World.Error;
        if (!text || !*text) return;
        TTF_Font* f = TheVisuals->Fonts[font];
        int left = TextLeftEdge(f, text, x, justification);
        int right = left + TextWidth(f, text);
        int border = justification == JustifyCentre ? Outline : 0;
        if (left - border < 0 || right + border > ScreenWidth)
            Failures.push_back(std::string(where) + ": \"" + text + "\" spans " +
                               std::to_string(left) + ".." + std::to_string(right));
    }
    void CheckTable(const PlacedText* texts, int count, const char* where) {
        for (int i = 0; i < count; i++)
            Check(texts[i].Font, texts[i].Text, texts[i].X, texts[i].Justification, where);
    }
    void CheckLines(const TextLine* lines, int count, int x, const char* where) {
        for (int i = 0; i < count; i++) Check(1, lines[i].Text, x, lines[i].Justification, where);
    }
};

TEST_F(FixedTexts, EveryTextFitsOnTheScreenAtItsPlace) {
    for (const Placed& t : ScreenTexts) Check(t.Font, t.Text.c_str(), t.X, t.Justification, "screens");
    CheckTable(ThankYouTexts, ThankYouTextCount, "thank-you page");
    CheckTable(&SdlSplashText, 1, "SDL splash");
    CheckTable(&MakerSplashText, 1, "maker splash");
    CheckTable(TitleFooter, TitleFooterCount, "title footer");
    CheckTable(NameInputTexts, NameInputTextCount, "name entry");
    CheckLines(HowToPlayLines, HowToPlayLineCount, 10, "how to play");
    CheckLines(HistoryLines, HistoryLineCount, 10, "history");
    CheckLines(StaffRollLines, StaffRollLineCount, 0, "staff roll");
    for (const char* line : CreditLines) Check(1, line, 0, JustifyCentre, "new game credits");
    EXPECT_TRUE(Failures.empty()) << ::testing::PrintToString(Failures);
}

TEST_F(FixedTexts, OptionValuesStayClearOfTheirLabels) {
    // A label at the left edge and its value right-justified on the same
    // line must not run into each other.
    ASSERT_TRUE(World.Ok()) << World.Error;
    TTF_Font* f = TheVisuals->Fonts[1];
    struct Line {
        const char* Label;
        int LabelX;
        const char* Value;
        int Margin;
    };
    const Line lines[] = {
        {"Game Mode:", 60, GameModeTexts[1], 60},
        {"Game Speed:", 60, GameSpeedTexts[1], 60},
        {"Display Playfield Map:", 60, OffOnTexts[0], 60},
        {"Display Background:", 60, OffOnTexts[0], 60},
        {"Music Volume:", 70, VolumeTexts[2].Text, 70},
        {"Sound Effects Volume:", 70, VolumeTexts[2].Text, 70},
    };
    for (const Line& line : lines) {
        int labelRight = line.LabelX + TextWidth(f, line.Label) + Outline;
        int valueLeft = TextLeftEdge(f, line.Value, line.Margin, JustifyRight) - Outline;
        EXPECT_LT(labelRight, valueLeft) << line.Label << " " << line.Value;
    }
}

TEST_F(FixedTexts, BothFontsDrawTheCopyrightAndRegisteredSigns) {
    ASSERT_TRUE(World.Ok()) << World.Error;
    for (TTF_Font* font : TheVisuals->Fonts) {
        EXPECT_TRUE(TTF_GlyphIsProvided(font, 0xA9));
        EXPECT_TRUE(TTF_GlyphIsProvided(font, 0xAE));
    }
}

}  // namespace
