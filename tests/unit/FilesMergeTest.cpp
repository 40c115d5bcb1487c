// Merging the high-score rows that one run of the game added into the table
// that the file holds at its exit, when other runs may have added rows of
// their own in the meantime.  Tables are written compactly: for each mode,
// rows "name/level/score" best first, separated by spaces; a "*" before a
// row marks one the run added.
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "SavedFiles.h"

namespace {

const char* const Defaults = "Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000 You!/6/1000";

HighScoreTables Tables(const char* mode0, const char* mode1 = Defaults) {
    HighScoreTables tables;
    std::memset(&tables, 0, sizeof tables);
    const char* modes[GameModeCount] = {mode0, mode1};
    for (int mode = 0; mode < GameModeCount; mode++) {
        std::istringstream rows(modes[mode]);
        std::string row;
        for (int r = 0; r < HighScoreRows && rows >> row; r++) {
            if (row[0] == '*') {
                tables.Added[mode][r] = 1;
                row = row.substr(1);
            }
            size_t first = row.find('/'), second = row.rfind('/');
            std::string name = row.substr(0, first);
            std::strncpy(tables.Names[mode][r], name.c_str(), HighScoreNameSize - 1);
            tables.Levels[mode][r] = Uint16(std::stoi(row.substr(first + 1, second - first - 1)));
            tables.Scores[mode][r] = Uint32(std::stoul(row.substr(second + 1)));
        }
    }
    return tables;
}

std::string Shown(const HighScoreTables& tables, int mode) {
    std::string text;
    for (int r = 0; r < HighScoreRows; r++) {
        if (r) text += ' ';
        text += std::string(tables.Names[mode][r]) + "/" + std::to_string(tables.Levels[mode][r]) +
                "/" + std::to_string(tables.Scores[mode][r]);
    }
    return text;
}

// Two copies of the game start from the same file; each ends with its own
// tables (mode 0 given, mode 1 untouched unless a case says so).  The file
// after both have saved, first one then the other.
struct TwoRunsCase {
    const char* Name;
    const char* AtStartUp;
    const char* FirstNow;
    const char* SecondNow;
    const char* FirstThenSecond;
    const char* SecondThenFirst;  // null: the same as the other order
};

const TwoRunsCase TwoRunsCases[] = {
    {"both added a row",
     Defaults,
     "Zub+Ora/10/5000 *Ann/5/4500 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000",
     "Zub+Ora/10/5000 quorquorle/9/4000 *Bob/3/3500 S.D.L./8/3000 Yib/7/2000",
     "Zub+Ora/10/5000 Ann/5/4500 quorquorle/9/4000 Bob/3/3500 S.D.L./8/3000", nullptr},
    {"one added nothing",
     Defaults,
     "Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000 *Ann/5/2500 Yib/7/2000",
     Defaults,
     "Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000 Ann/5/2500 Yib/7/2000", nullptr},
    {"both added two rows, pushing each other's out",
     Defaults,
     "*Ann/20/9000 Zub+Ora/10/5000 *Amy/11/4100 quorquorle/9/4000 S.D.L./8/3000",
     "*Bob/21/8000 *Bea/12/6000 Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000",
     "Ann/20/9000 Bob/21/8000 Bea/12/6000 Zub+Ora/10/5000 Amy/11/4100", nullptr},
    {"equal scores: the row ranked later goes above",
     Defaults,
     "Zub+Ora/10/5000 *Ann/5/4000 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000",
     "Zub+Ora/10/5000 *Bob/4/4000 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000",
     "Zub+Ora/10/5000 Bob/4/4000 Ann/5/4000 quorquorle/9/4000 S.D.L./8/3000",
     "Zub+Ora/10/5000 Ann/5/4000 Bob/4/4000 quorquorle/9/4000 S.D.L./8/3000"},
    {"a run's own equal rows keep their order",
     Defaults,
     "Zub+Ora/10/5000 *Cy/2/4000 *Ann/5/4000 quorquorle/9/4000 S.D.L./8/3000",
     "Zub+Ora/10/5000 *Bob/4/4000 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000",
     "Zub+Ora/10/5000 Bob/4/4000 Cy/2/4000 Ann/5/4000 quorquorle/9/4000",
     "Zub+Ora/10/5000 Cy/2/4000 Ann/5/4000 Bob/4/4000 quorquorle/9/4000"},
    {"a row equal to an old one is still new",
     Defaults,
     "Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000 *Yib/7/2000 Yib/7/2000",
     Defaults,
     "Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000 Yib/7/2000", nullptr},
    {"a row the other run's rows beat drops out",
     "A/1/900 B/1/800 C/1/700 D/1/600 E/1/500",
     "A/1/900 B/1/800 C/1/700 D/1/600 *Low/1/550",
     "*Hi/1/5000 *Hi2/1/4000 *Hi3/1/3000 *Hi4/1/2000 *Hi5/1/1000",
     "Hi/1/5000 Hi2/1/4000 Hi3/1/3000 Hi4/1/2000 Hi5/1/1000", nullptr},
    {"a table that read as empty rows",
     "/0/0 /0/0 /0/0 /0/0 /0/0",
     "*Ann/1/10 /0/0 /0/0 /0/0 /0/0",
     "*Bob/1/20 /0/0 /0/0 /0/0 /0/0",
     "Bob/1/20 Ann/1/10 /0/0 /0/0 /0/0", nullptr},
    {"a new row equal to the row it pushed off the bottom is still new",
     "X/1/100 X/1/100 X/1/100 X/1/100 G/1/100",
     "*G/1/100 X/1/100 X/1/100 X/1/100 X/1/100",
     "*B/1/100 X/1/100 X/1/100 X/1/100 X/1/100",
     "B/1/100 G/1/100 X/1/100 X/1/100 X/1/100",
     "G/1/100 B/1/100 X/1/100 X/1/100 X/1/100"},
};

TEST(HighScoreMerge, TwoRunsKeepEachOthersRowsInEitherOrder) {
    for (const TwoRunsCase& c : TwoRunsCases) {
        HighScoreTables startUp = Tables(c.AtStartUp), first = Tables(c.FirstNow),
                        second = Tables(c.SecondNow);
        HighScoreTables file = MergeAddedRows(first, startUp);
        file = MergeAddedRows(second, file);
        EXPECT_EQ(Shown(file, 0), c.FirstThenSecond) << c.Name;
        EXPECT_EQ(Shown(file, 1), Defaults) << c.Name << ": the other mode's table";

        file = MergeAddedRows(second, startUp);
        file = MergeAddedRows(first, file);
        EXPECT_EQ(Shown(file, 0), c.SecondThenFirst ? c.SecondThenFirst : c.FirstThenSecond)
            << c.Name << ", in the other order";
    }
}

TEST(HighScoreMerge, EachModeTakesOnlyItsOwnNewRows) {
    HighScoreTables startUp = Tables(Defaults, Defaults);
    HighScoreTables now = Tables(Defaults, "Zub+Ora/10/5000 quorquorle/9/4000 *Mo/3/3333 S.D.L./8/3000 Yib/7/2000");
    HighScoreTables file = Tables("Z/1/100 Y/1/90 X/1/80 W/1/70 V/1/60", "P/2/9000 Q/2/10");
    HighScoreTables merged = MergeAddedRows(now, file);
    EXPECT_EQ(Shown(merged, 0), "Z/1/100 Y/1/90 X/1/80 W/1/70 V/1/60");
    EXPECT_EQ(Shown(merged, 1), "P/2/9000 Mo/3/3333 Q/2/10 /0/0 /0/0");
    EXPECT_TRUE(TablesGainedRows(now));
    EXPECT_FALSE(TablesGainedRows(startUp));
    EXPECT_FALSE(TablesGainedRows(file));
}

TEST(HighScoreMerge, ARunThatAddedNothingWritesTheFileAsItIs) {
    HighScoreTables startUp = Tables(Defaults);
    HighScoreTables file = Tables("Other/99/99999 Zub+Ora/10/5000 quorquorle/9/4000 S.D.L./8/3000 Yib/7/2000",
                                  "Solo/1/1 /0/0 /0/0 /0/0 /0/0");
    HighScoreTables merged = MergeAddedRows(startUp, file);
    EXPECT_EQ(FormatHighScoreTables(merged), FormatHighScoreTables(file));
}

TEST(HighScoreMerge, TablesReadAndWrittenAsTheFileHoldsThem) {
    std::string empty4;
    for (int i = 0; i < 4; i++) empty4 += "\n0\n0\n";
    const std::string text = "Ann\n5\n4500\n" + empty4 + empty4 + "Last\n7\n-1\n";
    HighScoreTables tables = Tables(Defaults);
    ParseHighScoreTables(text, tables);
    EXPECT_STREQ(tables.Names[0][0], "Ann");
    EXPECT_EQ(tables.Scores[0][0], 4500u);
    EXPECT_STREQ(tables.Names[0][1], "");
    EXPECT_STREQ(tables.Names[1][4], "Last");
    EXPECT_EQ(tables.Scores[1][4], 4294967295u);
    EXPECT_EQ(FormatHighScoreTables(tables), text);
}

// Rows waiting for the shared table keep only the marked rows, a count
// before each mode's; read back they come marked, the rest empty.  A
// count the file cannot mean is held to 0 to 5 rows.
TEST(WaitingRows, OnlyTheMarkedRowsAreWrittenAndReadBackMarked) {
    HighScoreTables rows = Tables("*Ann/5/4500 Old/1/10 *Nil/1/0 /0/0 /0/0", "Q/1/5 /0/0 /0/0 /0/0 /0/0");
    const std::string text = FormatWaitingRows(rows);
    EXPECT_EQ(text, "2\nAnn\n5\n4500\nNil\n1\n0\n0\n");
    HighScoreTables back = Tables(Defaults);
    ParseWaitingRows(text, back);
    EXPECT_EQ(Shown(back, 0), "Ann/5/4500 Nil/1/0 /0/0 /0/0 /0/0");
    EXPECT_EQ(Shown(back, 1), "/0/0 /0/0 /0/0 /0/0 /0/0");
    EXPECT_EQ(FormatWaitingRows(back), text);
    // A waiting row of no points still ranks into a table of such rows.
    HighScoreTables table = Tables("Zero/1/0 Zero/1/0 Zero/1/0 Zero/1/0 Zero/1/0");
    EXPECT_EQ(Shown(MergeAddedRows(back, table), 0), "Ann/5/4500 Nil/1/0 Zero/1/0 Zero/1/0 Zero/1/0");

    const struct {
        const char* Text;
        const char* Mode0;
    } cases[] = {
        {"", "/0/0 /0/0 /0/0 /0/0 /0/0"},
        {"-3\nAnn\n1\n2\n", "/0/0 /0/0 /0/0 /0/0 /0/0"},
        {"9\nA\n1\n6\nB\n1\n5\nC\n1\n4\nD\n1\n3\nE\n1\n2\nF\n1\n1\n", "A/1/6 B/1/5 C/1/4 D/1/3 E/1/2"},
    };
    for (const auto& c : cases) {
        ParseWaitingRows(c.Text, back);
        EXPECT_EQ(Shown(back, 0), c.Mode0) << c.Text;
    }
}

// Whether the reader takes a table's every row: a line too long is cut and
// spoils the rows after it; text after the last row is never read, and no
// row is lost with it.
TEST(HighScoreText, RowsReadWholeUnlessALineIsCut) {
    const std::string rows = FormatHighScoreTables(Tables(Defaults));
    const struct {
        const char* Name;
        std::string Text;
        bool Whole;
    } cases[] = {
        {"the game's own table", rows, true},
        {"a short table", "Ann\n1\n2\n", true},
        {"no last line end", rows.substr(0, rows.size() - 1), true},
        {"Windows line ends", "Ann\r\n1\r\n2\r\n", true},
        {"blank lines after the last row", rows + "\n \n", true},
        {"a name of 19 characters", "ABCDEFGHIJKLMNOPQRS\n1\n2\n", true},
        {"a name of 20 characters", "ABCDEFGHIJKLMNOPQRST\n1\n2\n" + rows, false},
        {"a last line too long", rows.substr(0, rows.size() - 5) + "12345678901234567890\n", false},
        {"a row after the last", rows + "Extra\n1\n2\n", true},
        {"a long line after the last row", rows + "12345678901234567890\n", true},
    };
    for (const auto& c : cases) EXPECT_EQ(HighScoreRowsReadWhole(c.Text), c.Whole) << c.Name;
}

}  // namespace
