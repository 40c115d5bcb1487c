// The player's and the ghosts' movement: the advance rule, the pace of a
// tile, steering, remembered turns and reversals.
#include "PlayFixture.h"

namespace {

// One step of AdvanceActor: the direction, the speed and the offset on the moving axis before the
// step, then the offset expected after it and how many tiles the map coordinate moves (-1, 0 or
// 1).
struct AdvanceCase {
    const char* Name;
    Uint8 Direction, Speed;
    Sint8 Offset;
    Sint8 WantOffset;
    int WantTileStep;
};

// Offsets run from -32 to 32 around a tile's centre. When a step starts at or past the border in
// the direction of motion, the actor moves into the next tile and the offset jumps to the opposite
// border. For example, up from -32 gives 32 in the tile above, and right from 36 gives -32 in the
// tile to the right. A step that would cross 0 stops at 0.
TEST(PlayAdvanceRule, MovesAlongOneAxisAndWrapsAtTheBorder) {
    const AdvanceCase cases[] = {
        {"up from centre", MoveUp, 8, 0, -8, 0},
        {"up at the border", MoveUp, 8, -32, 32, -1},
        {"left past -32 after a speed rise", MoveLeft, 8, -28, -36, 0},
        {"left wraps from -36", MoveLeft, 8, -36, 32, -1},
        {"down from centre", MoveDown, 4, 0, 4, 0},
        {"down to 32", MoveDown, 8, 24, 32, 0},
        {"down at the border", MoveDown, 8, 32, -32, 1},
        {"right past 32 after a speed rise", MoveRight, 8, 28, 36, 0},
        {"right wraps from 36", MoveRight, 4, 36, -32, 1},
        {"right approaching the centre", MoveRight, 8, -8, 0, 0},
        // A speed rise out of step with the centre stops there, never past.
        {"right, misaligned, stops at centre", MoveRight, 8, -4, 0, 0},
        {"up, misaligned, stops at centre", MoveUp, 8, 4, 0, 0},
    };
    for (const AdvanceCase& c : cases) {
        Uint8 x = 10, y = 10;
        Sint8 ox = 0, oy = 0;
        bool vertical = c.Direction == MoveUp || c.Direction == MoveDown;
        (vertical ? oy : ox) = c.Offset;
        AdvanceActor(x, y, ox, oy, c.Direction, c.Speed);
        EXPECT_EQ(vertical ? oy : ox, c.WantOffset) << c.Name;
        EXPECT_EQ(vertical ? ox : oy, 0) << c.Name;
        // x and y are Uint8, but the subtraction is done in int, so a step of -1 compares
        // correctly.
        EXPECT_EQ((vertical ? y : x) - 10, c.WantTileStep) << c.Name;
        EXPECT_EQ(vertical ? x : y, 10) << c.Name;
    }
}

// A ghost's speed changes between centres when its scared time starts (8
// to 4) or ends (4 to 8): offsets in order, then the wrap into the next tile.
TEST(PlayAdvanceRule, GhostSpeedChangeBetweenCentresWrapsAtThirtySix) {
    // Offsets lists the offset after each frame, all at the new speed, and TileStepAtEnd the total
    // tile change after the last frame.
    struct Case {
        const char* Name;
        Uint8 Direction;
        Sint8 Start;
        Uint8 NewSpeed;
        std::vector<int> Offsets;  // after each frame
        int TileStepAtEnd;
    };
    // Worked cases: from 24 at speed 4 the offsets are 28, 32, then a wrap to -32. From 28 at
    // speed 8 the offset reaches 36 and only then wraps to -32, so 32 and 36 both lead into the
    // next tile.
    const Case cases[] = {
        {"right, 8 to 4 at 24", MoveRight, 24, 4, {28, 32, -32}, 1},
        {"right, 4 to 8 at 28", MoveRight, 28, 8, {36, -32}, 1},
        {"left, 4 to 8 at -28", MoveLeft, -28, 8, {-36, 32}, -1},
    };
    for (const Case& c : cases) {
        Uint8 x = 10, y = 10;
        Sint8 ox = c.Start, oy = 0;
        std::vector<int> seen;
        for (size_t i = 0; i < c.Offsets.size(); i++) {
            AdvanceActor(x, y, ox, oy, c.Direction, c.NewSpeed);
            seen.push_back(ox);
        }
        EXPECT_EQ(seen, c.Offsets) << c.Name;
        EXPECT_EQ(x - 10, c.TileStepAtEnd) << c.Name;
    }
}

class PlayPlayerTest : public PlayTest {
protected:
    // One frame of the player's move, steering and turn, with this frame's input.
    void Frame(Uint8 input = MoveNone) {
        TheTiles->MovePlayer();
        TheTiles->SteerPlayer(input);
        TheTiles->TurnPlayer();
    }
};

// Row 17 is open from column 6 to 25; column 6 from row 10 to row 25.
TEST_F(PlayPlayerTest, NineFramesPerTileAndOneCentreFrameEach) {
    struct Case {
        int X, Y;
        Uint8 Direction;
    };
    const Case cases[] = {
        {8, 17, MoveRight}, {22, 17, MoveLeft}, {6, 18, MoveDown}, {6, 24, MoveUp},
    };
    for (const Case& c : cases) {
        PlacePlayer(c.X, c.Y, c.Direction);
        std::vector<int> centreFrames;
        // Up and down are the directions up to MoveDown, so for them the row is the coordinate
        // that changes.
        int startTile = c.Direction <= MoveDown ? c.Y : c.X;
        for (int frame = 1; frame <= 27; frame++) {
            Frame();
            if (TheTiles->PlayerAtCentre()) centreFrames.push_back(frame);
        }
        EXPECT_EQ(centreFrames, (std::vector<int>{9, 18, 27})) << int(c.Direction);
        int endTile = c.Direction <= MoveDown ? TheTiles->PlayerMapY : TheTiles->PlayerMapX;
        EXPECT_EQ(std::abs(endTile - startTile), 3) << int(c.Direction);
    }
}

// Against a wall the player stops at the centre but keeps MoveRight. An input toward an open way
// then turns it and moves 8 pixels in that same frame.
TEST_F(PlayPlayerTest, AtAWallItStandsAndKeepsItsDirection) {
    PlacePlayer(25, 17, MoveRight);  // (26, 17) is the outer wall
    Frame();
    EXPECT_TRUE(TheTiles->PlayerAtCentre());
    EXPECT_EQ(TheTiles->PlayerDirection, MoveRight);
    Frame(MoveDown);  // (25, 18) is open: steering leaves at once
    EXPECT_EQ(TheTiles->PlayerDirection, MoveDown);
    EXPECT_EQ(TheTiles->PlayerOffsetY, 8);
}

// Each case starts moving right in (10, 17), with walls above and below, and calls SteerPlayer
// alone. A reversal changes direction at once without moving. Other input only sets
// PlayerNextDirection, except at a centre with an open way, where the player turns and moves 8
// pixels straight away.
TEST_F(PlayPlayerTest, SteeringCases) {
    struct Case {
        const char* Name;
        Sint8 OffsetX;  // moving right along row 17 from (10, 17)
        Uint8 Input;
        Uint8 WantDirection;
        Sint8 WantOffsetX, WantOffsetY;
        Uint8 WantNext;
    };
    const Case cases[] = {
        {"reverse between centres turns at once", 16, MoveLeft, MoveLeft, 16, 0, MoveLeft},
        {"perpendicular between centres is remembered", 16, MoveUp, MoveRight, 16, 0, MoveUp},
        {"same direction changes nothing", 16, MoveRight, MoveRight, 16, 0, MoveRight},
        {"no input changes nothing", 16, MoveNone, MoveRight, 16, 0, MoveNone},
        {"at a centre an open way is taken", 0, MoveLeft, MoveLeft, -8, 0, MoveLeft},
        {"at a centre a walled way is only remembered", 0, MoveUp, MoveRight, 0, 0, MoveUp},
    };
    for (const Case& c : cases) {
        PlacePlayer(10, 17, MoveRight);  // (10, 16) is wall, (10, 18) wall
        TheTiles->PlayerOffsetX = c.OffsetX;
        TheTiles->SteerPlayer(c.Input);
        EXPECT_EQ(TheTiles->PlayerDirection, c.WantDirection) << c.Name;
        EXPECT_EQ(TheTiles->PlayerOffsetX, c.WantOffsetX) << c.Name;
        EXPECT_EQ(TheTiles->PlayerOffsetY, c.WantOffsetY) << c.Name;
        EXPECT_EQ(TheTiles->PlayerNextDirection, c.WantNext) << c.Name;
    }
}

// The remembered MoveDown is kept over several tiles and taken only where the tile below is open.
// The loop stops as soon as the direction changes, with 100 frames as a bound.
TEST_F(PlayPlayerTest, ATurnAskedEarlyIsTakenAtTheFirstOpenCentre) {
    // Moving right along row 17 from (8, 17); (12, 18) is the first open
    // tile below the row after column 8.
    PlacePlayer(8, 17, MoveRight);
    Frame(MoveDown);  // (8, 18) is wall: only remembered... and moving on
    ASSERT_EQ(TheTiles->PlayerNextDirection, MoveDown);
    int frames = 0;
    while (TheTiles->PlayerDirection == MoveRight && frames < 100) {
        Frame();
        frames++;
    }
    EXPECT_EQ(TheTiles->PlayerMapX, 12);
    EXPECT_EQ(TheTiles->PlayerMapY, 17);
    EXPECT_TRUE(TheTiles->PlayerAtCentre()) << "turned in the frame of arrival";
    Frame();
    EXPECT_EQ(TheTiles->PlayerOffsetY, 8) << "left downwards in the next frame";
    EXPECT_EQ(TheTiles->PlayerOffsetX, 0);
}

// Eight frames from the centre bring the offset to -8 in tile 11: 8, 16, 24, 32, -32, -24, -16,
// -8. The ninth frame reaches 0, and the input sends the player on to 8 within that frame.
TEST_F(PlayPlayerTest, InputInTheFrameOfArrivalSkipsTheCentreFrame) {
    PlacePlayer(10, 17, MoveRight);
    for (int frame = 0; frame < 8; frame++) Frame();
    ASSERT_EQ(TheTiles->PlayerOffsetX, -8);  // one frame before (11, 17)
    Frame(MoveRight);                         // arrives, steering leaves at once
    EXPECT_EQ(TheTiles->PlayerMapX, 11);
    EXPECT_EQ(TheTiles->PlayerOffsetX, 8);
}

// After the reversal the player runs back from -24 to -32, wraps to 32 in tile 10 and reaches that
// tile's centre after six frames.
TEST_F(PlayPlayerTest, AReversalGoesBackAcrossTheBorder) {
    PlacePlayer(10, 17, MoveRight);
    for (int frame = 0; frame < 5; frame++) Frame();  // 8..32, then -32 of (11, 17)
    ASSERT_EQ(TheTiles->PlayerMapX, 11);
    ASSERT_EQ(TheTiles->PlayerOffsetX, -32);
    Frame(MoveLeft);  // this frame's move came first; the turn is for the next
    EXPECT_EQ(TheTiles->PlayerDirection, MoveLeft);
    EXPECT_EQ(TheTiles->PlayerOffsetX, -24);
    std::vector<std::pair<int, int>> seen;
    for (int frame = 0; frame < 6; frame++) {
        Frame();
        seen.push_back({TheTiles->PlayerMapX, TheTiles->PlayerOffsetX});
    }
    const std::vector<std::pair<int, int>> want = {{11, -32}, {10, 32}, {10, 24},
                                                   {10, 16},  {10, 8},  {10, 0}};
    EXPECT_EQ(seen, want);
}

// ResetActors returns the player, every ghost, the scared timer and the ghost count to their
// starting values. Outside debug mode ScaredDuration goes from 800 to 790, and a value of 10 is
// left as it is.
TEST_F(PlayPlayerTest, ResetActorsPutsEveryoneHome) {
    Tiles& t = *TheTiles;
    PlacePlayer(3, 4, MoveLeft);
    t.PlayerOffsetX = -16;
    PlaceGhost(3, 1, 1, MoveRight, GhostScared);
    t.GhostOffsetX[3] = 12;
    t.ScaredTimer = 300;
    t.GhostsEaten = 3;
    t.ScaredDuration = 800;
    TheGame->GameMode = 1;
    t.ResetActors(1);
    EXPECT_EQ(t.PlayerMapX, PlayerStartX);
    EXPECT_EQ(t.PlayerMapY, PlayerStartY);
    EXPECT_TRUE(t.PlayerAtCentre());
    EXPECT_EQ(t.PlayerDirection, MoveDown);
    EXPECT_EQ(t.PlayerNextDirection, MoveNone);
    // Each ghost's speed after a reset; GhostSpeed is compared with this list ghost by ghost.
    const Uint8 normal[GhostCount] = {8, 4, 4, 8, 4, 4, 4, 2};
    for (int g = 0; g < GhostCount; g++) {
        EXPECT_EQ(t.GhostMapX[g], GhostHomeX);
        EXPECT_EQ(t.GhostMapY[g], GhostHomeY);
        EXPECT_TRUE(t.GhostAtCentre(g));
        EXPECT_EQ(t.GhostStatus[g], GhostNormal);
        EXPECT_EQ(t.GhostDirection[g], MoveUp);
        EXPECT_EQ(t.GhostSpeed[g], normal[g]);
        EXPECT_EQ(t.GhostScreenX[g], -1);
    }
    EXPECT_EQ(t.ScaredTimer, 0);
    EXPECT_EQ(t.GhostsEaten, 0);
    EXPECT_EQ(t.ScaredDuration, 790);
    t.DebugMode = 1;
    t.ResetActors(1);
    EXPECT_EQ(t.ScaredDuration, 790) << "debug mode keeps the scared time";
    t.DebugMode = 0;
    t.ScaredDuration = 10;
    t.ResetActors(1);
    EXPECT_EQ(t.ScaredDuration, 10) << "never below 10";
}

}  // namespace
