// Every fixed text of the game, measured in its own font, must fit on the
// 640-pixel screen at its place, black outline included.  The menus' texts
// are measured as the screens draw them, from their named constants and
// tables; a new text is one more row in ScreenTexts (or lives in one of the
// walked tables).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontEnd.h"
#include "PlayRules.h"
#include "TestWorld.h"
#include "Texts.h"

namespace {

const int Outline = 3;  // the outlined text's border on every side

struct Placed {
    Uint8 Font;
    const char* Text;
    int X;
    Uint8 Justification;
};

// Texts drawn straight from the screens' code, with their places.
const std::vector<Placed> ScreenTexts = {
    {1, TrademarkText, 4, JustifyRight},
    {1, TitleVersionText, 4, JustifyRight},
    {1, RightMark, 150, JustifyLeft},
    {1, LeftMark, 150, JustifyRight},
    {1, LeftMark, 1, JustifyLeft},
    {1, RightMark, 1, JustifyRight},
    {1, LeftMark, 0, JustifyLeft},
    {1, RightMark, 0, JustifyRight},
    {1, ShortRule, 0, JustifyCentre},
    {1, LongRule, 0, JustifyCentre},
    {1, SelectMusicText, 0, JustifyCentre},
    {1, ChangeTrackText, 0, JustifyCentre},
    {1, StartGameText, 0, JustifyCentre},
    {1, GamePausedText, 0, JustifyCentre},
    {1, GameOverText, 0, JustifyCentre},
    {1, LivesMark, 15, JustifyLeft},
    {1, "4294967295", 5, JustifyLeft},   // the largest score at the top left
    {1, "4294967295", 5, JustifyRight},  // a frame-rate figure, bottom right
    {1, OptionsTitle, 0, JustifyCentre},
    {1, GameModeDescriptions[0], 0, JustifyCentre},
    {1, GameModeDescriptions[1], 0, JustifyCentre},
    {1, HighScoresTitle, 0, JustifyCentre},
    {1, HighScoreTableTitles[0], 0, JustifyCentre},
    {1, HighScoreTableTitles[1], 0, JustifyCentre},
    {1, HighScoreColumnHeads[0], 40, JustifyLeft},
    {1, HighScoreColumnHeads[1], 270, JustifyLeft},
    {1, HighScoreColumnHeads[2], 430, JustifyLeft},
    {1, "4294967295", 430, JustifyLeft},  // the widest score in its column
    {1, HowToPlayBook.Title, 0, JustifyCentre},
    {1, HistoryBook.Title, 0, JustifyCentre},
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
    for (const Placed& t : ScreenTexts) Check(t.Font, t.Text, t.X, t.Justification, "screens");
    for (const OptionRow& row : OptionRows) Check(1, row.Label, row.LabelX, JustifyLeft, "options");
    CheckTable(ThankYouTexts, ThankYouTextCount, "thank-you page");
    CheckTable(&SdlSplashText, 1, "SDL splash");
    CheckTable(&MakerSplashText, 1, "maker splash");
    CheckTable(TitleFooter, TitleFooterCount, "title footer");
    CheckTable(NameInputTexts, NameInputTextCount, "name entry");
    CheckLines(HowToPlayLines, HowToPlayLineCount, 10, "how to play");
    CheckLines(HistoryLines, HistoryLineCount, 10, "history");
    CheckLines(StaffRollLines, StaffRollLineCount, 0, "staff roll");
    for (const char* line : CreditLines) Check(1, line, 0, JustifyCentre, "new game credits");
    for (const char* name : TrackNames) Check(1, name, 0, JustifyCentre, "music tracks");
    for (const char* wish : NextDirectionTexts) Check(1, wish, 0, JustifyLeft, "debug overlay");
    for (const char* wall : WallTexts) Check(1, wall, 0, JustifyLeft, "debug overlay");
    EXPECT_TRUE(Failures.empty()) << ::testing::PrintToString(Failures);
}

TEST_F(FixedTexts, OptionValuesStayClearOfTheirLabels) {
    // A label at the left edge and its value right-justified on the same
    // line must not run into each other.
    ASSERT_TRUE(World.Ok()) << World.Error;
    TTF_Font* f = TheVisuals->Fonts[1];
    // Every value a line can show, by line.
    std::vector<const char*> volumes;
    for (const VolumeText& v : VolumeTexts) volumes.push_back(v.Text);
    auto valuesOf = [&](Uint8 line) -> std::vector<const char*> {
        switch (line) {
        case GameModeLine: return {GameModeTexts[0], GameModeTexts[1]};
        case GameSpeedLine: return {GameSpeedTexts[0], GameSpeedTexts[1], GameSpeedTexts[2]};
        case PlayfieldMapLine:
        case BackgroundLine: return {OffOnTexts[0], OffOnTexts[1]};
        default: return volumes;
        }
    };
    for (const OptionRow& row : OptionRows) {
        int labelRight = row.LabelX + TextWidth(f, row.Label) + Outline;
        for (const char* value : valuesOf(row.Line)) {
            int valueLeft = TextLeftEdge(f, value, row.ValueMargin, JustifyRight) - Outline;
            EXPECT_LT(labelRight, valueLeft) << row.Label << " " << value;
        }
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
