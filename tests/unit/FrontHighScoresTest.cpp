// Ranking a finished game, the high-score screen and the name entry: ties
// rank above, row 5's score replaces row 5, only the current mode's table
// changes, an odd mode ranks nowhere; ten characters at most, Backspace on
// an empty name, Enter on an empty name; the blinking row and the staff
// screen that lasts one frame.
#include <cstring>
#include <string>

#include "Buttons.h"
#include "FrontEnd.h"
#include "FrontInput.h"
#include "Screens.h"
#include "Tiles.h"

using namespace front_test;

namespace {

// One high-score row as the test expects it, field for field against the game's three parallel
// arrays.
struct Row {
    const char* Name;
    Uint16 Level;
    Uint32 Score;
};

// Checks all five rows of one mode's table, name, level and score apart, so a failure names the
// mode, the row and the field that differs.
void ExpectTable(int mode, const Row (&rows)[5]) {
    for (int r = 0; r < 5; r++) {
        EXPECT_STREQ(TheGame->HighScoreNames[mode][r], rows[r].Name) << "mode " << mode << " row " << r;
        EXPECT_EQ(TheGame->HighScoreLevels[mode][r], rows[r].Level) << "mode " << mode << " row " << r;
        EXPECT_EQ(TheGame->HighScoreScores[mode][r], rows[r].Score) << "mode " << mode << " row " << r;
    }
}

// The table each fresh TestWorld starts with in both modes; the other mode's table is checked
// against it after every insert.
const Row Defaults[5] = {{"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000},
                         {"Yib", 7, 2000},      {"You!", 6, 1000}};

struct RankCase {
    Uint32 Score;
    Uint8 Rank;
    Row Table[5];
};

// Ties rank above: 5000 equals the top score and still takes rank 0, pushing Zub+Ora down; 1000
// equals row 5's score and replaces it, so You! drops out. 999 and 0 give rank 5, which means no
// row, and the table stays as it was. The new row holds an empty name and level 3.
const RankCase RankCases[] = {
    {6000, 0, {{"", 3, 6000}, {"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000}, {"Yib", 7, 2000}}},
    {5000, 0, {{"", 3, 5000}, {"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000}, {"Yib", 7, 2000}}},
    {2500, 3, {{"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000}, {"", 3, 2500}, {"Yib", 7, 2000}}},
    {1000, 4, {{"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000}, {"Yib", 7, 2000}, {"", 3, 1000}}},
    {999, 5, {{"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000}, {"Yib", 7, 2000}, {"You!", 6, 1000}}},
    {0, 5, {{"Zub+Ora", 10, 5000}, {"quorquorle", 9, 4000}, {"S.D.L.", 8, 3000}, {"Yib", 7, 2000}, {"You!", 6, 1000}}},
};

// Each case runs in both modes, each with a fresh TestWorld, so one insert never shows up in the
// next case's table.
TEST(FrontRanking, RanksIntoTheCurrentModeOnly) {
    for (const RankCase& c : RankCases) {
        for (Uint8 mode : {0, 1}) {
            TestWorld world;
            TheGame->GameMode = mode;
            // Starting at 7 lets the check below tell a reset to 0 (the game ranked) from a value
            // left alone (it did not).
            TheGame->NameInputPosition = 7;
            TheTiles->Score = c.Score;
            TheTiles->Level = 3;
            InsertHighScore();
            SCOPED_TRACE("score " + std::to_string(c.Score) + " mode " + std::to_string(mode));
            EXPECT_EQ(TheGame->NewHighScoreRank, c.Rank);
            ExpectTable(mode, c.Table);
            ExpectTable(1 - mode, Defaults);
            EXPECT_EQ(TheGame->NameInputPosition, c.Rank < 5 ? 0 : 7);
        }
    }
}

// The old top name fills all but the last byte with 'x', so any byte of the new row's name left
// uncleared would show; the old name must move down to row 1 whole.
TEST(FrontRanking, NewRowNameIsClearedWhole) {
    TestWorld world;
    TheGame->GameMode = 0;
    std::memset(TheGame->HighScoreNames[0][0], 'x', HighScoreNameSize - 1);
    TheTiles->Score = 9000;
    InsertHighScore();
    for (int i = 0; i < HighScoreNameSize; i++) EXPECT_EQ(TheGame->HighScoreNames[0][0][i], 0);
    EXPECT_STREQ(TheGame->HighScoreNames[0][1], "xxxxxxxxxxx");
}

// Mode 2 has no table, so even a huge score gets rank 5; the raw memcmp of the levels array
// catches changes that ExpectTable's two modes would miss.
TEST(FrontRanking, ModeWithoutATableRanksNowhere) {
    TestWorld world;
    TheGame->GameMode = 2;
    TheTiles->Score = 1000000;
    Game before = *TheGame;
    InsertHighScore();
    EXPECT_EQ(TheGame->NewHighScoreRank, 5);
    ExpectTable(0, Defaults);
    ExpectTable(1, Defaults);
    EXPECT_EQ(0, std::memcmp(&before.HighScoreLevels, &TheGame->HighScoreLevels, sizeof before.HighScoreLevels));
    EXPECT_EQ(NewRowName(), nullptr);
    EXPECT_EQ(LastGameRow(), -1);
}

// --- Name entry ------------------------------------------------------------

struct TypingCase {
    const char* What;
    const char* Keys;  // '<' Backspace, '>' Enter
    const char* Name;
    Uint8 Position;
    int Reactions;     // keys that made the screen react
};

// Only keys that change the name count as reactions, except Backspace, which reacts even on an
// empty name: the eleventh letter of "abcdefghijk" adds nothing, so 11 keys give 10, while "<<"
// gives 2. Backspace on a full name frees room for one more letter.
const TypingCase TypingCases[] = {
    {"letters, digits, space and plus", "Ab 9+", "Ab 9+", 5, 5},
    {"ten characters at most", "abcdefghijk", "abcdefghij", 10, 10},
    {"Backspace removes the last character", "abc<", "ab", 2, 4},
    {"Backspace on an empty name", "<<", "", 0, 2},
    {"Backspace on a full name", "abcdefghij<x", "abcdefghix", 10, 12},
    {"Enter types nothing", ">", "", 0, 0},
};

// In mode 1 a score of 4500 ranks 1, between 5000 and 4000, so typing must change only that row's
// name and leave its neighbours and mode 0 alone.
TEST(FrontNameEntry, TypesIntoTheNewRowOnly) {
    for (const TypingCase& c : TypingCases) {
        TestWorld world;
        TheGame->GameMode = 1;
        TheTiles->Score = 4500;
        InsertHighScore();
        ASSERT_EQ(TheGame->NewHighScoreRank, 1);
        int reactions = 0;
        // TypeNameKey returns whether the screen reacted, and those results are summed.
        for (const char* key = c.Keys; *key; key++) reactions += TypeNameKey(Uint8(*key));
        EXPECT_STREQ(TheGame->HighScoreNames[1][1], c.Name) << c.What;
        EXPECT_EQ(TheGame->NameInputPosition, c.Position) << c.What;
        EXPECT_EQ(reactions, c.Reactions) << c.What;
        EXPECT_STREQ(TheGame->HighScoreNames[1][0], "Zub+Ora") << c.What;
        EXPECT_STREQ(TheGame->HighScoreNames[1][2], "quorquorle") << c.What;
        EXPECT_STREQ(TheGame->HighScoreNames[0][1], "quorquorle") << c.What;
    }
}

TEST(FrontNameEntry, NoCharacterIsNoReaction) {
    TestWorld world;
    TheTiles->Score = 4500;
    InsertHighScore();
    EXPECT_FALSE(TypeNameKey(0));
    EXPECT_EQ(TheGame->NameInputPosition, 0);
}

// The second insert resets the typing position, so 'z' starts a new name; 4600 ranks above the
// first entry, which moves down to row 2 with its name.
TEST(FrontNameEntry, SecondEntryOfARunStartsAtTheFirstCharacter) {
    TestWorld world;
    TheTiles->Score = 4500;
    InsertHighScore();
    for (char key : std::string("first")) TypeNameKey(Uint8(key));
    TheTiles->Score = 4600;
    InsertHighScore();
    TypeNameKey('z');
    EXPECT_STREQ(TheGame->HighScoreNames[1][1], "z");
    EXPECT_STREQ(TheGame->HighScoreNames[1][2], "first");
}

class FrontHighScoreScreens : public ScreenTest {};

// 2500 at level 4 ranks 3 in mode 1, between 3000 and 2000. A typed key sets a pause of 10 and
// plays one sound; the pause is cleared by hand so Backspace is taken on the next call.
TEST_F(FrontHighScoreScreens, TypingPacesItselfAndEnterOnAnEmptyNameKeepsTheRow) {
    TheTiles->Score = 2500;
    TheTiles->Level = 4;
    InsertHighScore();
    TheGame->ScreenToDisplay = ScreenId::NameInputScreen;
    TheGame->MenuSelection = 1;
    PressKey(0, 'q');
    NameInputScreen();
    EXPECT_EQ(TheControl->InputDelay, 10);
    EXPECT_EQ(Sounds(PieceDrop), 1);
    TheControl->InputDelay = 0;
    PressKey(0, '<');
    NameInputScreen();
    EXPECT_STREQ(TheGame->HighScoreNames[1][3], "");

    PressKey(0, '>');
    // Frames run until the screen id changes, rather than a single call, since the key may have to
    // wait out the input pause.
    RunUntilScreenChanges(NameInputScreen);
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::HighScoresScreen);
    EXPECT_EQ(TheGame->MenuSelection, 1);
    EXPECT_EQ(TheControl->InputDelay, 10);
    EXPECT_STREQ(TheGame->HighScoreNames[1][3], "");
    EXPECT_EQ(TheGame->HighScoreScores[1][3], 2500u);
    EXPECT_EQ(TheGame->HighScoreLevels[1][3], 4);
}

// The pause is cleared before every key; the ignored eleventh key plays no sound and sets no
// pause, so the sound count stays at 10 and the delay at 0.
TEST_F(FrontHighScoreScreens, EleventhLetterIsIgnoredSilently) {
    TheTiles->Score = 2500;
    InsertHighScore();
    TheGame->ScreenToDisplay = ScreenId::NameInputScreen;
    for (char key : std::string("abcdefghijk")) {
        TheControl->InputDelay = 0;
        PressKey(0, Uint8(key));
        NameInputScreen();
    }
    EXPECT_STREQ(TheGame->HighScoreNames[1][3], "abcdefghij");
    EXPECT_EQ(Sounds(PieceDrop), 10);
    EXPECT_EQ(TheControl->InputDelay, 0) << "no pause after the ignored key";
}

// 42 frames make two cycles of 21 frames, and each cycle redraws twice, when the colour changes;
// after two whole cycles the timer is back at 0.
TEST_F(FrontHighScoreScreens, LastGameRowBlinksElevenFramesYellowTenRed) {
    TheGame->ScreenToDisplay = ScreenId::HighScoresScreen;
    TheGame->HighScoreBlinkTimer = 0;
    int redraws = 0;
    for (int frame = 0; frame < 42; frame++) {
        HighScoresScreen();
        redraws += TheGame->ScreenIsDrawn == 0;
    }
    EXPECT_EQ(redraws, 4) << "a redraw at 11 and at 0 in each 21-frame cycle";
    EXPECT_EQ(TheGame->HighScoreBlinkTimer, 0);
}

// Rows 2 and 3 both match 2500 and level 4, and the search from the top returns row 2. Level 5
// matches no row, giving -1; in mode 1 the default row 4000 at level 9 is found at 1.
TEST(FrontHighScores, LastGameRowMatchesScoreAndLevelFromTheTop) {
    TestWorld world;
    TheGame->GameMode = 0;
    TheGame->HighScoreScores[0][2] = TheGame->HighScoreScores[0][3] = 2500;
    TheGame->HighScoreLevels[0][2] = TheGame->HighScoreLevels[0][3] = 4;
    TheTiles->Score = 2500;
    TheTiles->Level = 4;
    EXPECT_EQ(LastGameRow(), 2);
    TheTiles->Level = 5;
    EXPECT_EQ(LastGameRow(), -1);
    TheGame->GameMode = 1;
    TheTiles->Score = 4000;
    TheTiles->Level = 9;
    EXPECT_EQ(LastGameRow(), 1);
}

// Modes 0 and 1 swap in both directions; from 7, Left subtracts one, giving 6, while Right wraps
// to 0.
TEST(FrontHighScores, TableTitleStepsTheGameMode) {
    TestWorld world;
    const struct {
        Uint8 From, Direction, To;
    } steps[] = {{0, InputLeft, 1}, {1, InputLeft, 0}, {7, InputLeft, 6},
                 {0, InputRight, 1}, {1, InputRight, 0}, {7, InputRight, 0}};
    for (const auto& s : steps) {
        TheGame->GameMode = s.From;
        StepTableMode(s.Direction);
        EXPECT_EQ(TheGame->GameMode, s.To);
    }
}

// The band spans y 50 to 114. Clicks left of x 320 step left, clicks right of it step right, and x
// 320 itself hits nothing. The direction starts at 99 and is checked only on a hit.
TEST(FrontHighScores, TableTitleBandTakesClicksBesideTheMiddle) {
    const struct {
        int X, Y;
        bool Hit;
        Uint8 Direction;
    } clicks[] = {
        {100, 49, false, 0},        {100, 50, true, InputLeft}, {319, 80, true, InputLeft},
        {320, 80, false, 0},        {321, 80, true, InputRight}, {639, 114, true, InputRight},
        {100, 115, false, 0},       {0, 60, true, InputLeft},
    };
    for (const auto& c : clicks) {
        Uint8 direction = 99;
        EXPECT_EQ(TableTitleClickTarget(c.X, c.Y, direction), c.Hit) << c.X << "," << c.Y;
        if (c.Hit) EXPECT_EQ(direction, c.Direction) << c.X << "," << c.Y;
    }
}

// On Back (selection 1) Left and Right change nothing and make no sound; Up, then Right stepping
// mode 1 to 0, then Down make three sounds. A click at (100,114) selects the title row and steps
// back to 1; clicks at the exact middle and at y 115 do nothing, so the count ends at 4.
TEST_F(FrontHighScoreScreens, KeysAndClicksOnTheTableScreen) {
    TheGame->ScreenToDisplay = ScreenId::HighScoresScreen;
    TheGame->MenuSelection = 1;
    HighScoresScreen();
    PressKey(InputRight);
    HighScoresScreen();
    EXPECT_EQ(TheGame->GameMode, 1) << "left and right do nothing on Back";
    EXPECT_EQ(Sounds(PieceDrop), 0);
    PressKey(InputUp);
    HighScoresScreen();
    EXPECT_EQ(TheGame->MenuSelection, 0);
    PressKey(InputRight);
    HighScoresScreen();
    EXPECT_EQ(TheGame->GameMode, 0);
    PressKey(InputDown);
    HighScoresScreen();
    EXPECT_EQ(TheGame->MenuSelection, 1);
    EXPECT_EQ(Sounds(PieceDrop), 3);

    Click(100, 114);
    HighScoresScreen();
    EXPECT_EQ(TheGame->MenuSelection, 0);
    EXPECT_EQ(TheGame->GameMode, 1);
    Click(320, 80);
    HighScoresScreen();
    Click(500, 115);
    HighScoresScreen();
    EXPECT_EQ(TheGame->GameMode, 1);
    EXPECT_EQ(Sounds(PieceDrop), 4);
}

// --- Staff screen ----------------------------------------------------------

TEST_F(FrontHighScoreScreens, StaffScreenLastsOneFrameAndChoosesTheNextScreen) {
    // 4500 ranks, so name entry follows; 10 ranks nowhere, so the table screen follows. One
    // StaffScreen call ranks the game and moves the first line up 2.
    const struct {
        Uint32 Score;
        Uint8 Next;
    } games[] = {{4500, ScreenId::NameInputScreen}, {10, ScreenId::HighScoresScreen}};
    for (const auto& g : games) {
        TheGame->ScreenToDisplay = ScreenId::StaffScreen;
        TheGame->MenuSelection = 0;
        TheTiles->Score = g.Score;
        Sint32 firstLine = TheGame->StaffLineY[0];
        StaffScreen();
        EXPECT_EQ(TheGame->ScreenToDisplay, g.Next);
        EXPECT_EQ(TheGame->MenuSelection, 1);
        EXPECT_EQ(TheGame->StaffLineY[0], firstLine - 2);
    }
    // Only 4500 took a row, pushing 4000 down one; the game scoring 10 added nothing.
    EXPECT_EQ(TheGame->HighScoreScores[1][1], 4500u) << "ranked once";
    EXPECT_EQ(TheGame->HighScoreScores[1][2], 4000u);
}

}  // namespace
