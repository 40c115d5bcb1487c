// The rules of a play frame: touching ghosts, eating, points, the extra
// life, the scared period and the cleared maze.
#include "CaseName.h"
#include "PlayFixture.h"

namespace {

class PlayRulesTest : public PlayTest {
protected:
    // Every test starts with the ghosts as ParkGhosts leaves them and no direction held on any
    // device, so only what a test places on the board can touch, eat or score.
    void SetUp() override {
        PlayTest::SetUp();
        ParkGhosts();
        TheControl->Direction[AnyDevice] = InputNone;
    }
    // The player standing still on a tile (no direction: the player's move
    // at the start of the frame does nothing).
    void StandPlayerOn(int x, int y) { PlacePlayer(x, y, MoveNone); }
    // Writes only the ghost's screen point, which the touch test reads; the ghost's tile is left
    // alone, so a ghost on a far tile still touches the player when its screen point lies inside
    // the box.
    void RecordGhostAt(int g, Sint16 x, Sint16 y) {
        TheTiles->GhostScreenX[g] = x;
        TheTiles->GhostScreenY[g] = y;
    }
};

// The cases measure from a player point of 288,288: a normal ghost touches within 16 pixels on
// each axis (272 to 304; 271, 305 and the corner 252,252 miss), a scared ghost or eyes within 36
// (252 to 324; 251 and 325 miss).
TEST_F(PlayRulesTest, TouchBoxes) {
    struct Case {
        Uint8 Status;
        Sint16 X, Y;
        bool Touches;
    };
    const Case cases[] = {
        {GhostNormal, 288, 288, true},  {GhostNormal, 272, 304, true},
        {GhostNormal, 304, 272, true},  {GhostNormal, 271, 288, false},
        {GhostNormal, 288, 305, false}, {GhostNormal, 252, 252, false},
        {GhostScared, 252, 324, true},  {GhostScared, 324, 252, true},
        {GhostScared, 251, 288, false}, {GhostScared, 288, 325, false},
        {GhostEyes, 252, 324, true},    {GhostEyes, 325, 288, false},
        {GhostNormal, -1, -1, false},
    };
    for (const Case& c : cases) {
        TheTiles->GhostStatus[3] = c.Status;
        RecordGhostAt(3, c.X, c.Y);
        EXPECT_EQ(GhostTouchesPlayer(3), c.Touches)
            << int(c.Status) << " at " << c.X << "," << c.Y;
    }
}

TEST_F(PlayRulesTest, ANormalGhostsTouchEndsTheFrameAtOnce) {
    Tiles& t = *TheTiles;
    StandPlayerOn(1, 1);  // holds a pellet, the last one
    t.PelletsLeft = 1;
    // Ghost 6 heads right from a tile centre, so any ghost move this frame would take it off the
    // centre checked at the end.
    PlaceGhost(6, 12, 17, MoveRight);
    // 300,280 lies 12 and 8 pixels from 288,288, inside the 16-pixel box of a normal ghost.
    RecordGhostAt(4, 300, 280);
    ASSERT_EQ(t.GhostStatus[4], GhostNormal);

    // A catch makes RunPlayRules return false with no eating, no cleared-maze check and no ghost
    // moves, as the checks below confirm one by one.
    EXPECT_FALSE(RunPlayRules());
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::GameOverScreen);
    EXPECT_EQ(TheVisuals->DeathCountdown, 400);
    EXPECT_EQ(Sounds.Played, std::vector<Uint8>{Death});
    EXPECT_EQ(t.PelletMap[MazeIndex(1, 1)], 1) << "nothing eaten";
    EXPECT_EQ(t.PelletsLeft, 1);
    EXPECT_EQ(t.Level, 0) << "the maze is not cleared";
    EXPECT_TRUE(t.GhostAtCentre(6)) << "ghosts do not move";
}

struct GhostOrderCase {
    Uint8 Status2, Status5;
    Uint32 WantScore;
    Uint8 WantStatus2, WantStatus5;
};
void PrintTo(const GhostOrderCase& c, std::ostream* out) {
    *out << "ghost 2 status " << int(c.Status2) << ", ghost 5 status " << int(c.Status5);
}
class GhostOrderTest : public PlayCases<GhostOrderCase, PlayRulesTest> {};

// Both recorded points are inside the normal box; with ghost 2 scared it is eaten for 200 before
// ghost 5 catches, with ghost 2 normal the catch comes first and ghost 5 is never eaten, so the
// death sound plays once either way.
TEST_P(GhostOrderTest, GhostsAreTestedInNumberOrder) {
    const GhostOrderCase& c = GetParam();
    StandPlayerOn(12, 12);  // open, no pellet
    TheTiles->GhostStatus[2] = c.Status2;
    TheTiles->GhostStatus[5] = c.Status5;
    RecordGhostAt(2, 290, 290);
    RecordGhostAt(5, 280, 300);
    EXPECT_FALSE(RunPlayRules());
    EXPECT_EQ(TheTiles->Score, c.WantScore);
    EXPECT_EQ(TheTiles->GhostStatus[2], c.WantStatus2);
    EXPECT_EQ(TheTiles->GhostStatus[5], c.WantStatus5);
    EXPECT_EQ(Sounds.Times(Death), 1);
}

INSTANTIATE_TEST_SUITE_P(
    PlayRules, GhostOrderTest,
    testing::Values(GhostOrderCase{GhostScared, GhostNormal, 200, GhostEyes, GhostNormal},  // eaten, then caught
                    GhostOrderCase{GhostNormal, GhostScared, 0, GhostNormal, GhostScared}),  // caught first
    CaseName());

// Each scared ghost eaten in a period doubles the points from 200 to 6400, the seventh gives 10000
// and the eighth nothing yet still turns to eyes and plays its sound:
// 200+400+800+1600+3200+6400+10000 = 22600.
TEST_F(PlayRulesTest, GhostPointsUpToTheEighth) {
    Tiles& t = *TheTiles;
    StandPlayerOn(12, 12);
    for (int g = 0; g < GhostCount; g++) PlaceGhost(g, 1, 1, MoveRight, GhostScared);
    t.ScaredTimer = 700;
    // The score passes 10000 during the test; marking the extra life as given keeps that rule out
    // of the result.
    t.ExtraLifeAwarded = 1;
    const Uint32 want[GhostCount] = {200, 400, 800, 1600, 3200, 6400, 10000, 0};
    for (int g = 0; g < GhostCount; g++) {
        Uint32 before = t.Score;
        // 260,320 is 28 and 32 pixels off 288,288: outside the normal box but inside the scared
        // one.
        RecordGhostAt(g, 260, 320);  // inside the scared box only
        EXPECT_TRUE(RunPlayRules());
        EXPECT_EQ(t.Score - before, want[g]) << "ghost " << g + 1;
        EXPECT_EQ(t.GhostStatus[g], GhostEyes);
        EXPECT_EQ(t.GhostsEaten, g + 1);
    }
    EXPECT_EQ(t.Score, 22600u);
    EXPECT_EQ(Sounds.Times(EatGhost), 8);
}

// All eight touching in one frame still sum to 22600, so the eaten count advances from ghost to
// ghost within the frame.
TEST_F(PlayRulesTest, AllEightInOneFrame) {
    StandPlayerOn(12, 12);
    for (int g = 0; g < GhostCount; g++) {
        PlaceGhost(g, 1, 1, MoveRight, GhostScared);
        RecordGhostAt(g, 288, 288);
    }
    TheTiles->ScaredTimer = 700;
    EXPECT_TRUE(RunPlayRules());
    EXPECT_EQ(TheTiles->Score, 22600u);
}

struct ExtraLifeCase {
    Uint32 Score;
    Uint8 Awarded;
    Uint8 WantLives;
};
void PrintTo(const ExtraLifeCase& c, std::ostream* out) {
    *out << "score " << c.Score << (c.Awarded ? ", already given" : "");
}
class ExtraLifeTest : public PlayCases<ExtraLifeCase, PlayRulesTest> {};

// The pellet brings the score to Score+10; the life comes only when that sum is above 10000, so
// 9990 reaching exactly 10000 gives nothing and 10000 reaching 10010 raises the lives from 2 to 3
// with one extra-life sound.
TEST_P(ExtraLifeTest, ExtraLifeAboveTenThousandOnly) {
    const ExtraLifeCase& c = GetParam();
    StandPlayerOn(1, 1);  // a pellet: 10 points
    TheTiles->Score = c.Score;
    TheTiles->ExtraLifeAwarded = c.Awarded;
    EXPECT_TRUE(RunPlayRules());
    EXPECT_EQ(TheTiles->Score, c.Score + 10);
    EXPECT_EQ(TheTiles->Lives, c.WantLives) << c.Score;
    EXPECT_EQ(Sounds.Times(OneUp), c.WantLives == 3 ? 1 : 0) << c.Score;
    EXPECT_EQ(TheTiles->ExtraLifeAwarded, c.Awarded || c.WantLives == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PlayRules, ExtraLifeTest,
                         testing::Values(ExtraLifeCase{9980, 0, 2},   // 9990
                                         ExtraLifeCase{9990, 0, 2},   // exactly 10000: not yet
                                         ExtraLifeCase{10000, 0, 3},  // 10010
                                         ExtraLifeCase{20000, 0, 3},
                                         ExtraLifeCase{10000, 1, 2}),  // already given
                         CaseName());

// 9995 plus a pellet is 10005, which gives the life; the second pellet, at 10015, finds it already
// given and the lives stay at 3.
TEST_F(PlayRulesTest, ExtraLifeOnlyOnceInAGame) {
    StandPlayerOn(1, 1);
    TheTiles->Score = 9995;
    RunPlayRules();
    StandPlayerOn(2, 1);
    RunPlayRules();
    EXPECT_EQ(TheTiles->Score, 10015u);
    EXPECT_EQ(TheTiles->Lives, 3);
    EXPECT_EQ(Sounds.Times(OneUp), 1);
}

TEST_F(PlayRulesTest, ThePlayersStartTileIsEatenInTheFirstFrame) {
    Tiles& t = *TheTiles;
    t.ResetActors(0);
    ParkGhosts();
    Uint16 before = t.PelletsLeft;
    ASSERT_EQ(t.PelletMap[MazeIndex(PlayerStartX, PlayerStartY)], 1);
    // The first frame eats the pellet under the start tile though the player has not moved: 10
    // points and one pellet sound.
    EXPECT_TRUE(RunPlayRules());
    EXPECT_EQ(t.PelletMap[MazeIndex(PlayerStartX, PlayerStartY)], 0);
    EXPECT_EQ(t.PelletsLeft, before - 1);
    EXPECT_EQ(t.Score, 10u);
    EXPECT_EQ(Sounds.Played, std::vector<Uint8>{EatSmallPellet});
}

// Tile 8's pellet is removed so only tile 9's can score; over nine frames it is eaten once, when
// the offset reads -32 against tile 9, just past the border rather than at that tile's centre.
TEST_F(PlayRulesTest, ThePelletIsEatenAtTheBorderCrossing) {
    Tiles& t = *TheTiles;
    PlacePlayer(8, 17, MoveRight);
    t.PelletMap[MazeIndex(8, 17)] = 0;
    std::vector<int> eatenAtOffset;
    for (int frame = 0; frame < 9; frame++) {
        Uint32 before = t.Score;
        RunPlayRules();
        if (t.Score != before) eatenAtOffset.push_back(t.PlayerOffsetX);
    }
    EXPECT_EQ(eatenAtOffset, std::vector<int>{-32});
    EXPECT_EQ(t.PelletMap[MazeIndex(9, 17)], 0);
}

class PlayScaredTest : public PlayRulesTest {
protected:
    // Eats the power pellet at (1, 3) standing on it.
    void EatPowerPellet() {
        // (1,3) holds a 2 in the pellet map; afterwards the player moves to 12,12, open and
        // without a pellet, so later frames eat nothing.
        StandPlayerOn(1, 3);
        ASSERT_EQ(TheTiles->PelletMap[MazeIndex(1, 3)], 2);
        ASSERT_TRUE(RunPlayRules());
        StandPlayerOn(12, 12);
    }
};

// A power pellet scores 10 with the small-pellet sound, sets the timer to 800 and zeroes the eaten
// count; eyes stay eyes, every other ghost turns scared at its scared speed.
TEST_F(PlayScaredTest, APowerPelletScaresNormalGhosts) {
    Tiles& t = *TheTiles;
    t.GhostStatus[6] = GhostEyes;
    t.GhostsEaten = 5;
    EatPowerPellet();
    EXPECT_EQ(t.ScaredTimer, 800);
    EXPECT_EQ(t.Score, 10u);
    EXPECT_EQ(Sounds.Played, std::vector<Uint8>{EatSmallPellet});
    EXPECT_EQ(t.GhostsEaten, 0);
    for (int g = 0; g < GhostCount; g++) {
        EXPECT_EQ(t.GhostStatus[g], g == 6 ? GhostEyes : GhostScared) << g;
        if (g != 6) EXPECT_EQ(t.GhostSpeed[g], t.GhostScaredSpeed[g]);
    }
}

// The timer drops one a frame from 800 (2 after frame 798); a pulse sounds at 795 and every 15
// after down to 15, (795-15)/15+1 = 53 pulses, and the period ends on frame 799, leaving the timer
// at 0 and every ghost normal at normal speed.
TEST_F(PlayScaredTest, PulsesEveryFifteenFramesAndEndsAtTimerOne) {
    Tiles& t = *TheTiles;
    EatPowerPellet();
    Sounds.Clear();
    std::vector<int> pulseTimers;
    int endFrame = 0;
    for (int frame = 1; frame <= 800; frame++) {
        size_t sounds = Sounds.Played.size();
        ASSERT_TRUE(RunPlayRules());
        if (Sounds.Played.size() > sounds) pulseTimers.push_back(t.ScaredTimer);
        if (!endFrame && t.GhostStatus[0] == GhostNormal) endFrame = frame;
        if (frame == 798) {
            EXPECT_EQ(t.ScaredTimer, 2);
            EXPECT_EQ(t.GhostStatus[0], GhostScared);
        }
    }
    ASSERT_FALSE(pulseTimers.empty());
    EXPECT_EQ(pulseTimers.front(), 795) << "five frames after the pellet";
    EXPECT_EQ(pulseTimers.back(), 15);
    EXPECT_EQ(pulseTimers.size(), 53u);
    EXPECT_EQ(Sounds.Times(GhostsScared), 53);
    EXPECT_EQ(endFrame, 799) << "ends as the timer reaches 1";
    EXPECT_EQ(t.ScaredTimer, 0);
    for (int g = 0; g < GhostCount; g++) {
        EXPECT_EQ(t.GhostStatus[g], GhostNormal);
        EXPECT_EQ(t.GhostSpeed[g], t.GhostNormalSpeed[g]);
    }
}

TEST_F(PlayScaredTest, ASecondPelletRestartsTheTimer) {
    Tiles& t = *TheTiles;
    EatPowerPellet();
    for (int frame = 0; frame < 300; frame++) RunPlayRules();
    // 300 frames after the pellet the timer reads 800-300 = 500, still inside the period.
    ASSERT_EQ(t.ScaredTimer, 500);
    // Some eyes, the rest still scared: nobody turns, the count stays.
    t.GhostStatus[1] = GhostEyes;
    t.GhostsEaten = 1;
    // Eating the pellet at (25,3) puts the timer back to 800.
    StandPlayerOn(25, 3);
    ASSERT_TRUE(RunPlayRules());
    EXPECT_EQ(t.ScaredTimer, 800);
    EXPECT_EQ(t.GhostsEaten, 1);
    EXPECT_EQ(t.GhostStatus[1], GhostEyes);
}

struct ClearedMazeCase {
    Uint8 Level, WantLevel;
};
void PrintTo(const ClearedMazeCase& c, std::ostream* out) { *out << "level " << int(c.Level); }
class ClearedMazeTest : public PlayCases<ClearedMazeCase, PlayRulesTest> {};

// Clearing the last pellet loads the next maze from the temporary data folder: 359 pellets come
// back, the player returns to the start, the scared period ends, the scared duration becomes 790,
// and score and lives carry over.
TEST_P(ClearedMazeTest, ClearingTheMazeStartsTheNextOne) {
    TempDataFolder folder;
    folder.WriteMaze(PlayMaze);
    const ClearedMazeCase& c = GetParam();
    Tiles& t = *TheTiles;
    for (int cell = 0; cell < MazeCells; cell++) t.PelletMap[cell] = 0;
    t.PelletMap[MazeIndex(1, 1)] = 1;
    t.PelletsLeft = 1;
    t.Level = c.Level;
    t.Score = 1230;
    t.Lives = 1;
    t.ScaredTimer = 400;
    t.GhostStatus[3] = GhostScared;
    StandPlayerOn(1, 1);

    EXPECT_TRUE(RunPlayRules());
    EXPECT_EQ(t.Level, c.WantLevel);
    EXPECT_EQ(t.Score, 1240u);
    EXPECT_EQ(t.Lives, 1);
    EXPECT_EQ(t.PlayerMapX, PlayerStartX);
    EXPECT_EQ(t.PlayerMapY, PlayerStartY);
    EXPECT_EQ(t.ScaredTimer, 0);
    EXPECT_EQ(t.GhostStatus[3], GhostNormal);
    EXPECT_EQ(t.ScaredDuration, 790);
    EXPECT_EQ(t.PelletsLeft, 359);
    EXPECT_EQ(PelletsOnMap(t), 359);
    EXPECT_EQ(Sounds.Times(Start), 1);
}

// The level counts up to 255 and stays there: 0 becomes 1, 254 becomes 255, and 255 remains 255.
INSTANTIATE_TEST_SUITE_P(PlayRules, ClearedMazeTest,
                         testing::Values(ClearedMazeCase{0, 1}, ClearedMazeCase{254, 255},
                                         ClearedMazeCase{255, 255}),
                         CaseName());

}  // namespace
