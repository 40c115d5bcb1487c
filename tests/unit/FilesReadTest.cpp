// Reading and writing the text of the settings and high-score files: the
// line rules (19 characters, a failed read spoiling the rest, missing
// lines), the width of each field, numbers beyond int, long names, odd
// values kept, and what the game writes.
#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "SavedFiles.h"
#include "TestWorld.h"

namespace {

// One settings file's text and the six values expected after parsing it; the first four fields are
// single bytes in the game, while the two volumes hold any int.
struct SettingsCase {
    const char* What;
    const char* Text;
    int Mode, Speed, Map, Background, Music, Sound;
};

// Worked example for the byte fields: "257" keeps its low 8 bits as 1, "-1" as 255 and "300" as
// 44, while the volumes keep 200 and -5 as they are. A huge number first saturates to INT_MAX,
// whose low byte is 255. An empty file gives all zeros, so a field with no line reads as 0 rather
// than keeping its default.
const SettingsCase SettingsCases[] = {
    {"the defaults", "1\n1\n1\n1\n64\n64\n", 1, 1, 1, 1, 64, 64},
    {"an empty file", "", 0, 0, 0, 0, 0, 0},
    {"only the number 0", "0", 0, 0, 0, 0, 0, 0},
    {"four lines: both volumes 0", "0\n2\n0\n1\n", 0, 2, 0, 1, 0, 0},
    {"a last line without a line feed", "1\n1\n1\n1\n64\n96", 1, 1, 1, 1, 64, 96},
    {"bytes keep their low 8 bits", "257\n-1\n300\n2\n200\n-5\n", 1, 255, 44, 2, 200, -5},
    {"an odd game mode is kept", "7\n0\n1\n0\n32\n0\n", 7, 0, 1, 0, 32, 0},
    {"a line of 19 characters is read whole", "0000000000000000002\n1\n1\n1\n64\n64\n", 2, 1,
     1, 1, 64, 64},
    {"a line of 20 characters gives 19 and empties the rest",
     "00000000000000000023\n1\n1\n1\n64\n64\n", 2, 0, 0, 0, 0, 0},
    {"a long line in the middle", "1\n1\n1\n1\n000000000000000000032\n64\n", 1, 1, 1, 1, 0, 0},
    {"white space, signs and trailing letters", "  +1abc\n\t2\nx9\n-0\n 96 loud\n-32\n", 1, 2,
     0, 0, 96, -32},
    {"Windows line ends", "0\r\n2\r\n0\r\n1\r\n32\r\n96\r\n", 0, 2, 0, 1, 32, 96},
    {"19 characters and a Windows line end",
     "0000000000000000001\r\n2\r\n0\r\n1\r\n32\r\n96\r\n", 1, 2, 0, 1, 32, 96},
    {"numbers beyond int saturate", "1\n1\n1\n1\n9999999999999999999\n-9999999999\n", 1, 1, 1,
     1, INT_MAX, INT_MIN},
    {"the ends of int are read exactly", "1\n1\n1\n1\n2147483647\n-2147483648\n", 1, 1, 1, 1,
     INT_MAX, INT_MIN},
    {"a huge number in a byte field", "9999999999999999999\n1\n1\n1\n64\n64\n", 255, 1, 1, 1, 64,
     64},
};

// Gives the parameterized cases their description in gtest's failure output.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.What; }

class SettingsText : public ::testing::TestWithParam<SettingsCase> {};

// TheGame and TheAudio are read straight after the parse, so each case checks exactly the fields
// one ParseSettingsText call left.
TEST_P(SettingsText, ReadsEachFieldInItsWidth) {
    const SettingsCase& c = GetParam();
    TestWorld world;
    ParseSettingsText(c.Text);
    EXPECT_EQ(TheGame->GameMode, c.Mode);
    EXPECT_EQ(TheGame->GameSpeed, c.Speed);
    EXPECT_EQ(TheGame->DisplayPlayfieldMap, c.Map);
    EXPECT_EQ(TheGame->DisplayBackground, c.Background);
    EXPECT_EQ(TheAudio->MusicVolume, c.Music);
    EXPECT_EQ(TheAudio->SoundVolume, c.Sound);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsText, ::testing::ValuesIn(SettingsCases), CaseName());

// Only texts inside int range are listed, where atoi is defined; the saturation beyond int is
// checked in SettingsCases instead.
TEST(FilesNumbers, AgreeWithAtoiWhereverAtoiIsDefined) {
    const char* texts[] = {"0", "12", "-12", "  42", "+7", "12abc", "abc", "", "-",
                           "2147483647", "-2147483648", " \t\v\f\r99", "007", "1 2"};
    for (const char* text : texts) EXPECT_EQ(ReadSavedNumber(text), atoi(text)) << text;
}

// Speeds 0, 1 and 2 give frame lengths 53, 25 and 15; speed 9 gives 25. FrameDelay is reset before
// each parse so one case's result cannot carry into the next.
TEST(FilesSettings, LoadedSpeedSetsTheFrameLength) {
    TestWorld world;
    const struct {
        const char* Text;
        Uint32 Delay;
    } cases[] = {{"1\n0\n", 53}, {"1\n1\n", 25}, {"1\n2\n", 15}, {"1\n9\n", 25}};
    for (const auto& c : cases) {
        TheGame->FrameDelay = 25;
        ParseSettingsText(c.Text);
        EXPECT_EQ(TheGame->FrameDelay, c.Delay) << c.Text;
    }
}

// The mode and speed bytes are written unsigned (200 and 255), while the volumes stay signed ints
// (-14).
TEST(FilesSettings, WritesSixLinesWithOptionBytesUnsigned) {
    TestWorld world;
    EXPECT_EQ(FormatSettingsText(), "1\n1\n1\n1\n64\n64\n");
    TheGame->GameMode = 200;
    TheGame->GameSpeed = 255;
    TheAudio->MusicVolume = 50;
    TheAudio->SoundVolume = -14;
    EXPECT_EQ(FormatSettingsText(), "200\n255\n1\n1\n50\n-14\n");
}

// Out-of-range options such as mode 9, volume 146 and volume -14 are neither clamped nor dropped,
// so saving after loading writes the same six lines.
TEST(FilesSettings, OddValuesComeBackAsWritten) {
    TestWorld world;
    ParseSettingsText("9\n7\n3\n4\n146\n-14\n");
    std::string written = FormatSettingsText();
    EXPECT_EQ(written, "9\n7\n3\n4\n146\n-14\n");
}

// One default table: five rows of name, level and score lines, best first.
const char* const DefaultHighScoreRows =
    "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n";

// Both game modes start with the same default table, so the written text is those fifteen lines
// twice.
TEST(FilesHighScores, WritesTheDefaultTablesTwice) {
    TestWorld world;
    EXPECT_EQ(FormatHighScoresText(), std::string(DefaultHighScoreRows) + DefaultHighScoreRows);
}

// Covers the edges of each field: level 65535 fills a Uint16, a score above INT_MAX must wrap
// through "%d" and back, and one name is empty. Parsing "" first zeroes everything, so the
// matching values can only have come from the written text.
TEST(FilesHighScores, WrittenTablesReadBackTheSame) {
    TestWorld world;
    std::strcpy(TheGame->HighScoreNames[1][2], "ten chars!");
    TheGame->HighScoreLevels[1][2] = 65535;
    TheGame->HighScoreScores[1][2] = 4000000000u;  // beyond int: written as "%d"
    TheGame->HighScoreNames[0][4][0] = 0;
    std::string written = FormatHighScoresText();

    Game before = *TheGame;
    ParseHighScoresText("");  // empty everything first
    ParseHighScoresText(written);
    for (int mode = 0; mode < 2; mode++)
        for (int row = 0; row < 5; row++)
            EXPECT_STREQ(before.HighScoreNames[mode][row], TheGame->HighScoreNames[mode][row]);
    EXPECT_EQ(0, std::memcmp(before.HighScoreLevels, TheGame->HighScoreLevels,
                             sizeof before.HighScoreLevels));
    EXPECT_EQ(0, std::memcmp(before.HighScoreScores, TheGame->HighScoreScores,
                             sizeof before.HighScoreScores));
}

// The level line's first 19 characters, "1234567890123456789", saturate to INT_MAX, and a Uint16
// keeps its low 16 bits. The characters left over spoil every later read, so the score and all
// later rows come out empty. This holds even though full default rows follow.
TEST(FilesHighScores, LongSecondLineSpoilsEverythingAfterIt) {
    TestWorld world;
    std::string text = std::string("Alpha\n") + "1234567890123456789999\n" + "777\n" +
                       DefaultHighScoreRows + DefaultHighScoreRows;
    ParseHighScoresText(text);
    EXPECT_STREQ(TheGame->HighScoreNames[0][0], "Alpha");
    EXPECT_EQ(TheGame->HighScoreLevels[0][0], Uint16(INT_MAX));  // from its first 19 characters
    EXPECT_EQ(TheGame->HighScoreScores[0][0], 0u);
    for (int mode = 0; mode < 2; mode++) {
        for (int row = mode == 0 ? 1 : 0; row < 5; row++) {
            EXPECT_STREQ(TheGame->HighScoreNames[mode][row], "") << mode << row;
            EXPECT_EQ(TheGame->HighScoreLevels[mode][row], 0) << mode << row;
            EXPECT_EQ(TheGame->HighScoreScores[mode][row], 0u) << mode << row;
        }
    }
}

// Worked values: the 19-character name is cut to 11 characters, level 65537 wraps to 1, and
// "12abc" reads 12. A level of -1 becomes 65535 and a score of -1 becomes 4294967295.
TEST(FilesHighScores, FieldsKeepWhatTheyCanHold) {
    TestWorld world;
    ParseHighScoresText(
        "abcdefghijklmnopqrs\n65537\n12abc\n"  // 19-character name, level and score widths
        "\n-1\n-1\n"                           // empty name, negative numbers
        "exactly11ch\n0\n2147483647\n");
    EXPECT_STREQ(TheGame->HighScoreNames[0][0], "abcdefghijk");
    EXPECT_EQ(TheGame->HighScoreLevels[0][0], 1);
    EXPECT_EQ(TheGame->HighScoreScores[0][0], 12u);
    EXPECT_STREQ(TheGame->HighScoreNames[0][1], "");
    EXPECT_EQ(TheGame->HighScoreLevels[0][1], 65535);
    EXPECT_EQ(TheGame->HighScoreScores[0][1], 4294967295u);
    EXPECT_STREQ(TheGame->HighScoreNames[0][2], "exactly11ch");
    EXPECT_EQ(TheGame->HighScoreScores[0][2], 2147483647u);
    // The file ends there: every later row reads empty.
    EXPECT_STREQ(TheGame->HighScoreNames[0][3], "");
    EXPECT_EQ(TheGame->HighScoreScores[1][4], 0u);
    for (int mode = 0; mode < 2; mode++)
        for (int row = 0; row < 5; row++)
            EXPECT_EQ(TheGame->HighScoreNames[mode][row][11], 0) << "name stays terminated";
}

// The explicit length of 25 keeps the embedded zero byte. "Bob\r\r" ends at its first carriage
// return and "Al\0ice" ends at the zero. The last name, "Eve\r", has no line feed after it.
TEST(FilesHighScores, NamesEndBeforeCarriageReturnsAndZeroBytes) {
    TestWorld world;
    ParseHighScoresText(std::string("Bob\r\r\n1\n2\nAl\0ice\n3\n4\nEve\r", 25));
    EXPECT_STREQ(TheGame->HighScoreNames[0][0], "Bob");
    EXPECT_STREQ(TheGame->HighScoreNames[0][1], "Al");
    EXPECT_EQ(TheGame->HighScoreNames[0][1][3], 0) << "nothing kept after the zero";
    EXPECT_STREQ(TheGame->HighScoreNames[0][2], "Eve");
}

// After the fifteen lines of mode 0, the sixteenth line begins mode 1's first row. Rows past the
// end of the text read as empty.
TEST(FilesHighScores, SecondTableFollowsTheFirst) {
    TestWorld world;
    std::string text = DefaultHighScoreRows;
    text += "Other\n3\n300\n";
    ParseHighScoresText(text);
    EXPECT_STREQ(TheGame->HighScoreNames[0][4], "You!");
    EXPECT_STREQ(TheGame->HighScoreNames[1][0], "Other");
    EXPECT_EQ(TheGame->HighScoreLevels[1][0], 3);
    EXPECT_EQ(TheGame->HighScoreScores[1][0], 300u);
    EXPECT_STREQ(TheGame->HighScoreNames[1][1], "");
}

}  // namespace
