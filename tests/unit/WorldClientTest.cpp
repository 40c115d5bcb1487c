// The world table's line for a rank, as the window's title and standard
// output show it: the rank as an ordinal, how many rows the table holds
// when it said so, and the mode as the player knows it.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "WorldClient.h"

namespace {
struct RankLineCase {
    unsigned Rank, Of;
    const char* Mode;
    const char* Line;
};

void PrintTo(const RankLineCase& c, std::ostream* out) { *out << c.Line; }

class WorldRankLines : public ::testing::TestWithParam<RankLineCase> {};

TEST_P(WorldRankLines, SayTheRankAsAnOrdinal) {
    const RankLineCase& c = GetParam();
    EXPECT_EQ(c.Line, WorldRankLine(c.Rank, c.Of, c.Mode));
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, WorldRankLines,
    ::testing::Values(RankLineCase{1, 1, "standard", "World table: 1st of 1, Standard"},
                      RankLineCase{2, 9, "chasing", "World table: 2nd of 9, Chasing"},
                      RankLineCase{3, 9, "standard", "World table: 3rd of 9, Standard"},
                      RankLineCase{4, 9, "standard", "World table: 4th of 9, Standard"},
                      RankLineCase{11, 340, "standard", "World table: 11th of 340, Standard"},
                      RankLineCase{12, 340, "standard", "World table: 12th of 340, Standard"},
                      RankLineCase{13, 340, "standard", "World table: 13th of 340, Standard"},
                      RankLineCase{21, 340, "standard", "World table: 21st of 340, Standard"},
                      RankLineCase{102, 340, "chasing", "World table: 102nd of 340, Chasing"},
                      RankLineCase{111, 340, "chasing", "World table: 111th of 340, Chasing"},
                      RankLineCase{7, 0, "standard", "World table: 7th, Standard"}),
    CaseName());

TEST(WorldNames, ModesAndSpeedsAsTheTableNamesThem) {
    EXPECT_STREQ("standard", WorldModeName(0));
    EXPECT_STREQ("chasing", WorldModeName(1));
    EXPECT_EQ(nullptr, WorldModeName(2));
    EXPECT_STREQ("slow", WorldSpeedName(0));
    EXPECT_STREQ("normal", WorldSpeedName(1));
    EXPECT_STREQ("fast", WorldSpeedName(2));
    EXPECT_EQ(nullptr, WorldSpeedName(3));
}
}  // namespace
