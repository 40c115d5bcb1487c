// Rows a browser page kept in localStorage as it was left are taken only
// when the game itself could have written them: anything else (a hand-made
// record, another program's, a damaged one) is refused with its reason.
#include <string>

#include <gtest/gtest.h>

#include "UnsavedRowsCheck.h"

namespace {

struct RowsCase {
    const char* Name;
    std::string Text;
    const char* Why;  // nullptr when taken
};

// For each mode the count, then name, level, score a line, as the game writes them.
const RowsCase RowsCases[] = {
    {"no rows", "0\n0\n", nullptr},
    {"a row in each mode", "1\nann\n3\n4520\n1\nBob 2+\n0\n0\n", nullptr},
    {"the longest name, highest level and score", "1\nAbcdefghij\n255\n2147483647\n0\n", nullptr},
    {"five rows", "5\na\n1\n50\nb\n1\n40\nc\n1\n30\nd\n1\n20\n\n1\n10\n0\n", nullptr},
    {"a negative score", "1\nann\n3\n-5\n0\n", "mode 0 row 1 has a score out of 0 to 2147483647"},
    {"a score past an int", "1\nann\n3\n2147483648\n0\n", "mode 0 row 1 has a score out of 0 to 2147483647"},
    {"a level past the play's", "0\n1\nann\n99999\n10\n", "mode 1 row 1 has a level out of 0 to 255"},
    {"a signed level", "1\nann\n+3\n10\n0\n", "mode 0 row 1 has a level out of 0 to 255"},
    {"a name too long", "1\nAbcdefghijk\n1\n10\n0\n", "mode 0 row 1 has a name the game cannot type"},
    {"a name's letter no key types", "1\nann!\n1\n10\n0\n", "mode 0 row 1 has a name the game cannot type"},
    {"markup in a name", "1\n<b>\n1\n10\n0\n", "mode 0 row 1 has a name the game cannot type"},
    {"six rows", "6\n", "mode 0 has no count of rows from 0 to 5"},
    {"garbage", "garbage", "its last line is not ended"},
    {"a row cut short", "1\nann\n3\n", "mode 0 row 1 is missing"},
    {"no second mode", "0\n", "mode 1 has no count of rows from 0 to 5"},
    {"lines after the rows", "0\n0\nann\n", "more lines follow its rows"},
    {"an empty record", "", "mode 0 has no count of rows from 0 to 5"},
    {"a leading zero", "01\nann\n1\n1\n0\n", "mode 0 has no count of rows from 0 to 5"},
};

TEST(UnsavedRowsCheck, TakesOnlyWhatTheGameWrites) {
    for (const RowsCase& c : RowsCases) {
        std::string why;
        bool taken = UnsavedRowsTextIsTheGames(c.Text, why);
        EXPECT_EQ(c.Why == nullptr, taken) << c.Name;
        if (c.Why) EXPECT_EQ(c.Why, why) << c.Name;
    }
}

}  // namespace
