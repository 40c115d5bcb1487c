// Ghost behaviour: the random choice at a centre, dead ends, a walled-in
// ghost, the line of sight, and the eyes' way home.
#include "PlayFixture.h"

namespace {

class PlayGhostTest : public PlayTest {
protected:
    // A cross of corridors: row 10 from column 2 to 24, column 13 from
    // row 2 to 24, everything else wall.
    void UseCross() {
        std::vector<std::string> rows = SolidRows();
        for (int i = 2; i <= 24; i++) {
            Carve(rows, i, 10);
            Carve(rows, 13, i);
        }
        BuildMaze(*TheTiles, rows);
    }
};

TEST_F(PlayGhostTest, NeverTurnsBackWhereAnotherWayIsOpen) {
    UseCross();
    // At the crossing (13, 10) three ways are open besides the way back.
    const Uint8 headings[] = {MoveUp, MoveDown, MoveLeft, MoveRight};
    for (Uint8 heading : headings) {
        bool tookEach[5] = {};
        for (int seed = 1; seed <= 200; seed++) {
            SeedRandomDraws(seed);
            PlaceGhost(0, 13, 10, heading);
            TheTiles->MoveOneGhost(0);
            Uint8 way = TheTiles->GhostDirection[0];
            ASSERT_NE(way, ReverseOf(heading)) << "seed " << seed;
            tookEach[way] = true;
            EXPECT_FALSE(TheTiles->GhostAtCentre(0)) << "left the centre in the same frame";
        }
        int ways = tookEach[1] + tookEach[2] + tookEach[3] + tookEach[4];
        EXPECT_EQ(ways, 3) << "every other way is chosen sometimes";
    }
}

TEST_F(PlayGhostTest, TurnsBackOutOfADeadEndAndGoesOnAlongACorridor) {
    UseCross();
    struct Case {
        int X, Y;
        Uint8 Heading, Want;
    };
    const Case cases[] = {
        {24, 10, MoveRight, MoveLeft},  // dead end at the row's end
        {13, 2, MoveUp, MoveDown},      // dead end at the column's top
        {5, 10, MoveLeft, MoveLeft},    // plain corridor: straight on
        {13, 20, MoveDown, MoveDown},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 20; seed++) {
            SeedRandomDraws(seed);
            PlaceGhost(0, c.X, c.Y, c.Heading);
            TheTiles->MoveOneGhost(0);
            EXPECT_EQ(TheTiles->GhostDirection[0], c.Want) << c.X << "," << c.Y;
        }
    }
}

TEST_F(PlayGhostTest, AWalledInGhostStands) {
    std::vector<std::string> rows = SolidRows();
    Carve(rows, 13, 13);  // home alone, no way out
    BuildMaze(*TheTiles, rows);
    const Uint8 headings[] = {MoveNone, MoveUp, MoveLeft};
    const Uint8 statuses[] = {GhostNormal, GhostScared, GhostEyes};
    for (Uint8 status : statuses) {
        for (Uint8 heading : headings) {
            PlaceGhost(0, 13, 13, heading, status);
            for (int frame = 0; frame < 3; frame++) TheTiles->MoveOneGhost(0);
            EXPECT_TRUE(TheTiles->GhostAtCentre(0));
            EXPECT_EQ(TheTiles->GhostMapX[0], 13);
            EXPECT_EQ(TheTiles->GhostMapY[0], 13);
        }
    }
}

TEST_F(PlayGhostTest, AGhostWhoseSpeedRisesOnTheWayStillStopsAtTheCentre) {
    // The scared time ends while a scared ghost (speed 4) is 4 pixels short
    // of the centre of the dead end (24, 10); at speed 8 it must not slip
    // past the centre into the wall beyond.
    UseCross();
    PlaceGhost(0, 24, 10, MoveRight, GhostScared);
    TheTiles->GhostOffsetX[0] = -4;
    TheTiles->EndScaredPeriod();
    ASSERT_EQ(TheTiles->GhostSpeed[0], 8);
    TheTiles->MoveOneGhost(0);
    EXPECT_TRUE(TheTiles->GhostAtCentre(0));
    for (int frame = 0; frame < 20; frame++) {
        TheTiles->MoveOneGhost(0);
        ASSERT_TRUE(TheTiles->IsOpen(TheTiles->GhostMapX[0], TheTiles->GhostMapY[0]));
        ASSERT_LE(TheTiles->GhostMapX[0], 24);
    }
    EXPECT_EQ(TheTiles->GhostDirection[0], MoveLeft) << "turned back out of the dead end";
}

struct SightCase {
    const char* Name;
    int PlayerX, PlayerY;
    int WallX, WallY;  // -1: no extra wall
    Uint8 Want;
};

// The ghost stands at the crossing (13, 10).
TEST_F(PlayGhostTest, LineOfSight) {
    const SightCase cases[] = {
        {"five tiles up", 13, 5, -1, -1, MoveUp},
        {"eight tiles up", 13, 2, -1, -1, MoveUp},
        {"wall between", 13, 5, 13, 7, MoveNone},
        {"nine tiles right", 22, 10, -1, -1, MoveNone},
        {"eight tiles right", 21, 10, -1, -1, MoveRight},
        {"eight tiles down", 13, 18, -1, -1, MoveDown},
        {"eight tiles left", 5, 10, -1, -1, MoveLeft},
        {"diagonal is not seen", 14, 11, -1, -1, MoveNone},
        {"own tile counts as up", 13, 10, -1, -1, MoveUp},
    };
    for (const SightCase& c : cases) {
        UseCross();
        if (c.WallX >= 0) TheTiles->WallMap[MazeIndex(c.WallX, c.WallY)] = 1;
        PlaceGhost(0, 13, 10, MoveDown);
        TheTiles->PlayerMapX = Uint8(c.PlayerX);
        TheTiles->PlayerMapY = Uint8(c.PlayerY);
        EXPECT_EQ(TheTiles->LookForPlayer(0), c.Want) << c.Name;
    }
}

TEST_F(PlayGhostTest, ThePlayerOnTheGhostsOwnTileIsSeenByTheUpLine) {
    // "up" is looked at first and starts with the ghost's own tile, so it
    // wins even with a wall right above; pixel offsets play no part.
    UseCross();
    PlaceGhost(0, 13, 10, MoveLeft);
    TheTiles->WallMap[MazeIndex(13, 9)] = 1;
    TheTiles->PlayerMapX = 13;
    TheTiles->PlayerMapY = 10;
    TheTiles->PlayerOffsetX = 30;
    EXPECT_EQ(TheTiles->LookForPlayer(0), MoveUp);
}

TEST_F(PlayGhostTest, InTheChasingModeANormalGhostTurnsTowardsThePlayer) {
    struct Case {
        const char* Name;
        Uint8 Mode, Status;
        bool Turns;
    };
    const Case cases[] = {
        {"chasing, normal", 1, GhostNormal, true},
        {"chasing, scared", 1, GhostScared, false},
        {"standard, normal", 0, GhostNormal, false},
    };
    for (const Case& c : cases) {
        UseCross();
        TheGame->GameMode = c.Mode;
        TheTiles->ResetActors(0);
        TheTiles->PlayerMapX = 13;
        TheTiles->PlayerMapY = 5;
        for (int seed = 1; seed <= 30; seed++) {
            SeedRandomDraws(seed);
            // Heading down, up is the way back, which only sight allows.
            PlaceGhost(1, 13, 10, MoveDown, c.Status);
            TheTiles->MoveOneGhost(1);
            EXPECT_EQ(TheTiles->GhostDirection[1] == MoveUp, c.Turns) << c.Name << " " << seed;
            if (c.Turns) EXPECT_EQ(TheTiles->GhostOffsetY[1], -TheTiles->GhostSpeed[1]);
        }
    }
}

TEST_F(PlayGhostTest, SeeingThePlayerOverridesTheRuleAgainstTurningBack) {
    UseCross();
    TheGame->GameMode = 1;
    TheTiles->ResetActors(0);
    // Up is cut by a wall; the player stands five tiles to the right.
    TheTiles->WallMap[MazeIndex(13, 8)] = 1;
    TheTiles->PlayerMapX = 18;
    TheTiles->PlayerMapY = 10;
    for (int seed = 1; seed <= 20; seed++) {
        SeedRandomDraws(seed);
        PlaceGhost(0, 13, 10, MoveLeft);
        TheTiles->MoveOneGhost(0);
        EXPECT_EQ(TheTiles->GhostDirection[0], MoveRight) << "turns back to chase";
    }
}

TEST_F(PlayGhostTest, EyesFollowTheReturnMapHomeAndComeBackAsAGhost) {
    Tiles& t = *TheTiles;
    // From (1, 1) the way home in the real maze is long and winding.
    PlaceGhost(4, 1, 1, MoveRight, GhostEyes);
    t.GhostSpeed[4] = 4;
    t.GhostNormalSpeed[4] = 8;
    int frames = 0;
    while (t.GhostStatus[4] == GhostEyes && frames < 5000) {
        if (t.GhostAtCentre(4)) {
            int x = t.GhostMapX[4], y = t.GhostMapY[4];
            Uint8 way = t.ReturnMap[MazeIndex(x, y)];
            t.MoveOneGhost(4);
            if (t.GhostStatus[4] == GhostEyes) {
                ASSERT_GE(way, MoveUp);
                ASSERT_LE(way, MoveRight) << "only home is a junction in this maze";
                EXPECT_EQ(t.GhostDirection[4], way) << x << "," << y;
            }
        } else {
            t.MoveOneGhost(4);
        }
        frames++;
    }
    ASSERT_EQ(t.GhostStatus[4], GhostNormal);
    EXPECT_EQ(t.GhostMapX[4], GhostHomeX);
    EXPECT_EQ(t.GhostMapY[4], GhostHomeY);
    EXPECT_EQ(t.GhostSpeed[4], 8);
    // It leaves home in the same frame, by a random open way of the junction.
    EXPECT_FALSE(t.GhostAtCentre(4));
    EXPECT_TRUE(t.WayIsOpen(GhostHomeX, GhostHomeY, t.GhostDirection[4]));
}

TEST_F(PlayGhostTest, EyesObeyTheReturnMapEvenIntoAWallAndStopOnZero) {
    Tiles& t = *TheTiles;
    UseCross();
    t.ReturnMap[MazeIndex(5, 10)] = MoveUp;  // (5, 9) is wall
    PlaceGhost(2, 5, 10, MoveLeft, GhostEyes);
    t.MoveOneGhost(2);
    EXPECT_EQ(t.GhostDirection[2], MoveUp);
    EXPECT_EQ(t.GhostOffsetY[2], -Sint8(t.GhostSpeed[2]));

    t.ReturnMap[MazeIndex(7, 10)] = MoveNone;
    PlaceGhost(3, 7, 10, MoveLeft, GhostEyes);
    for (int frame = 0; frame < 10; frame++) t.MoveOneGhost(3);
    EXPECT_EQ(t.GhostDirection[3], MoveNone);
    EXPECT_TRUE(t.GhostAtCentre(3));
    EXPECT_EQ(t.GhostMapX[3], 7);

    // Even bad map data never leads eyes off the grid.
    std::vector<std::string> rows = SolidRows();
    Carve(rows, 0, 10);
    BuildMaze(t, rows);
    t.ReturnMap[MazeIndex(0, 10)] = MoveLeft;
    PlaceGhost(5, 0, 10, MoveLeft, GhostEyes);
    t.MoveOneGhost(5);
    EXPECT_TRUE(t.GhostAtCentre(5));
    EXPECT_EQ(t.GhostMapX[5], 0);
}

TEST_F(PlayGhostTest, EyesArrivingHomeLeaveByTheHomeTilesReturnWay) {
    Tiles& t = *TheTiles;
    UseCross();
    t.ReturnMap[MazeIndex(13, 13)] = MoveDown;
    PlaceGhost(6, 13, 12, MoveDown, GhostEyes);
    t.GhostSpeed[6] = 4;
    t.ReturnMap[MazeIndex(13, 12)] = MoveDown;
    // 17 frames to reach the centre of home at speed 4, the 18th turns it back.
    for (int frame = 0; frame < 18; frame++) t.MoveOneGhost(6);
    EXPECT_EQ(t.GhostMapY[6], 13);
    EXPECT_EQ(t.GhostStatus[6], GhostNormal);
    EXPECT_EQ(t.GhostDirection[6], MoveDown);
    EXPECT_EQ(t.GhostOffsetY[6], Sint8(t.GhostNormalSpeed[6])) << "left at once, at normal speed";
}

}  // namespace
