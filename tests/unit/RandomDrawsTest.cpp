// The ghosts' random draws: the browser's generator draws what the desktop
// C library draws from the same seed, and the seed a test names in
// MUNCHOR_SEED is taken only when it is a number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <cstring>
#include <string>
#include <vector>

#include "RandomDraws.h"

namespace {
const int DrawsCompared = 2000;

class AdditiveRandomTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(AdditiveRandomTest, DrawsWhatTheDesktopLibraryDraws) {
    AdditiveRandom browser;
    browser.Seed(GetParam());
    srand(GetParam());
    for (int draw = 0; draw < DrawsCompared; draw++)
        ASSERT_EQ(rand(), browser.Draw()) << "draw " << draw << " of seed " << GetParam();
}

// Zero (taken as one by the library), small seeds, and seeds at and past
// the multiplicative generator's modulus and the sign bit.
INSTANTIATE_TEST_SUITE_P(Seeds, AdditiveRandomTest,
                         ::testing::Values(0u, 1u, 2u, 31u, 1734300000u, 2147483646u,
                                           2147483647u, 2147483648u, 4294967295u));

TEST(AdditiveRandomTest, SeedingAgainStartsTheSameRow) {
    AdditiveRandom a;
    a.Seed(7);
    int first = a.Draw();
    for (int draw = 0; draw < 100; draw++) a.Draw();
    a.Seed(7);
    EXPECT_EQ(first, a.Draw());
}

struct SeedCase {
    const char* Text;  // nullptr: unset
    bool Taken;
    unsigned Seed;
};
void PrintTo(const SeedCase& c, std::ostream* out) {
    *out << "MUNCHOR_SEED=" << (c.Text ? c.Text : "(unset)");
}

class RandomSeedTest : public ::testing::TestWithParam<SeedCase> {
protected:
    void TearDown() override { unsetenv("MUNCHOR_SEED"); }
};

TEST_P(RandomSeedTest, TakesOnlyANumber) {
    const SeedCase& c = GetParam();
    if (c.Text)
        setenv("MUNCHOR_SEED", c.Text, 1);
    else
        unsetenv("MUNCHOR_SEED");
    testing::internal::CaptureStderr();
    unsigned before = unsigned(time(nullptr));
    unsigned seed = RandomSeed();
    unsigned after = unsigned(time(nullptr));
    std::string errors = testing::internal::GetCapturedStderr();
    if (c.Taken) {
        EXPECT_EQ(c.Seed, seed);
        EXPECT_EQ("", errors);
        return;
    }
    EXPECT_GE(seed, before) << "the clock is the seed";
    EXPECT_LE(seed, after);
    if (c.Text && *c.Text) {
        EXPECT_NE(std::string::npos, errors.find("MUNCHOR_SEED")) << errors;
        EXPECT_EQ(errors.size() - 1, errors.find('\n')) << "one line: " << errors;
    } else {
        EXPECT_EQ("", errors);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RandomSeedTest,
    ::testing::Values(SeedCase{"42", true, 42}, SeedCase{"0", true, 0},
                      SeedCase{"4294967295", true, 4294967295u}, SeedCase{nullptr, false, 0},
                      SeedCase{"", false, 0}, SeedCase{"4294967296", false, 0},
                      SeedCase{"-1", false, 0}, SeedCase{"12x", false, 0},
                      SeedCase{"seven", false, 0}));
}  // namespace

// The game's own draws are the C library's rand() on the desktop, and a
// state kept at any point puts the row back there.
namespace {
TEST(GameRandomDraws, AreTheLibrarysAndTheirStateReturns) {
    for (unsigned seed : {5150u, 0u, 4294967295u}) {
        SeedRandomDraws(seed);
        srand(seed);
        for (int draw = 0; draw < 500; draw++) ASSERT_EQ(rand(), RandomDraw()) << "seed " << seed;
        RandomState kept = SavedRandomDraws();
        std::vector<int> row;
        for (int draw = 0; draw < 100; draw++) row.push_back(RandomDraw());
        SeedRandomDraws(seed + 1);
        RestoreRandomDraws(kept);
        for (int draw = 0; draw < 100; draw++) ASSERT_EQ(row[draw], RandomDraw()) << "seed " << seed;
    }
    SeedRandomDraws(99);
    RandomState seeded = SavedRandomDraws();
    RandomState made = RandomStateForSeed(99);
    EXPECT_EQ(0, memcmp(seeded.Table, made.Table, sizeof made.Table));
    EXPECT_EQ(seeded.Front, made.Front);
    EXPECT_EQ(seeded.Rear, made.Rear);
    EXPECT_TRUE(RandomStateIsWhole(made));
    made.Front = made.Rear;
    EXPECT_FALSE(RandomStateIsWhole(made));
    made.Rear = 31;
    made.Front = 3;
    EXPECT_FALSE(RandomStateIsWhole(made));
}
}  // namespace
