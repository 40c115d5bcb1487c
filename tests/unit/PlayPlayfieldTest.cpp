// What the actor layer draws and records, decided without a display: the
// player's frame by offset, ghost bodies, scared flashing, eyes, the
// alternating order and the recorded screen positions.  And the debug
// overlay's lines, drawn on the dummy display.
#include "CaseName.h"
#include "PlayFixture.h"

namespace {

// Slots come in groups of three per direction (up 1 to 3, down 7 to 9, left 13 to 15, right 19 to
// 21), and MoveNone gives 0. Moving up, offsets 0 to -8 give 3, -9 to -16 give 2, -17 to -24 give
// 1 and -25 to -32 give 2 again. The positive offsets tried, 8 and 32, give 3.
TEST_F(PlayTest, PlayerFrameByDirectionAndOffset) {
    struct Case {
        Uint8 Direction;
        Sint8 Offset;
        Uint8 Want;
    };
    const Case cases[] = {
        {MoveNone, 0, 0},
        {MoveUp, 0, 3},     {MoveUp, -8, 3},     {MoveUp, -9, 2},    {MoveUp, -16, 2},
        {MoveUp, -17, 1},   {MoveUp, -24, 1},    {MoveUp, -25, 2},   {MoveUp, -32, 2},
        {MoveUp, 32, 3},    {MoveUp, 8, 3},
        {MoveDown, 8, 9},   {MoveDown, 9, 8},    {MoveDown, 17, 7},  {MoveDown, 24, 7},
        {MoveDown, 25, 8},  {MoveDown, 32, 8},   {MoveDown, -32, 9},
        {MoveLeft, 0, 15},  {MoveLeft, -16, 14}, {MoveLeft, -24, 13}, {MoveLeft, -32, 14},
        {MoveRight, 0, 21}, {MoveRight, 16, 20}, {MoveRight, 24, 19}, {MoveRight, 32, 20},
    };
    Tiles& t = *TheTiles;
    for (const Case& c : cases) {
        t.PlayerDirection = c.Direction;
        t.PlayerOffsetX = t.PlayerOffsetY = 0;
        (c.Direction <= MoveDown ? t.PlayerOffsetY : t.PlayerOffsetX) = c.Offset;
        EXPECT_EQ(t.PlayerSpriteSlot(), c.Want) << int(c.Direction) << " " << int(c.Offset);
    }
}

// Each call flips GhostDrawOrder. The first call leaves it at 1 and lists the ghosts from 7 down
// to 0, recording a screen position only for the scared ghost 5. The second call leaves it at 0,
// lists them from 0 upward and records every ghost. Home is two rows above the player, so its
// screen y is 288 - 2 * 64.
TEST_F(PlayTest, DrawOrderAlternatesStartingDescendingAndRecordsByTheRule) {
    Tiles& t = *TheTiles;
    PlacePlayer(13, 15, MoveUp);  // home two rows above
    t.GhostStatus[5] = GhostScared;
    GhostDrawing d[GhostCount];

    ASSERT_EQ(t.PlanGhostLayer(d), GhostCount);
    EXPECT_EQ(t.GhostDrawOrder, 1);
    for (int i = 0; i < GhostCount; i++) EXPECT_EQ(d[i].Ghost, GhostCount - 1 - i);
    for (int g = 0; g < GhostCount; g++) {
        Sint16 want = g == 5 ? Sint16(288) : Sint16(-1);
        EXPECT_EQ(t.GhostScreenX[g], want) << "descending frame records scared ghosts only";
    }
    EXPECT_EQ(t.GhostScreenY[5], 288 - 2 * 64);

    ASSERT_EQ(t.PlanGhostLayer(d), GhostCount);
    EXPECT_EQ(t.GhostDrawOrder, 0);
    for (int i = 0; i < GhostCount; i++) EXPECT_EQ(d[i].Ghost, i);
    for (int g = 0; g < GhostCount; g++) EXPECT_EQ(t.GhostScreenX[g], 288);
}

// The screen position is 288 plus 64 pixels for each tile from the player, plus the ghost's offset
// minus the player's. For x: 288 + 64 - 8; for y: 288 - 16, because the player is 16 pixels into
// its tile.
TEST_F(PlayTest, ScreenPositionFollowsTilesAndOffsets) {
    Tiles& t = *TheTiles;
    PlacePlayer(13, 19, MoveDown);
    t.PlayerOffsetY = 16;
    PlaceGhost(0, 14, 19, MoveLeft);
    t.GhostOffsetX[0] = -8;
    t.GhostDrawOrder = 1;  // next frame ascending
    GhostDrawing d[GhostCount];
    t.PlanGhostLayer(d);
    EXPECT_EQ(t.GhostScreenX[0], 64 + 288 - 8);
    EXPECT_EQ(t.GhostScreenY[0], 288 - 16);
}

// A ghost is drawn from five tiles before to six tiles after the player's tile on each axis: dx -5
// and +6 are drawn, -6 and +7 are not, and the same holds for dy. The value 777 shows whether a
// screen position was recorded, and order 1 makes the frame ascending so that every drawn ghost
// records one.
TEST_F(PlayTest, GhostsOutsideTheWindowAreNeitherDrawnNorRecorded) {
    Tiles& t = *TheTiles;
    PlacePlayer(13, 19, MoveDown);
    struct Case {
        int X, Y;
        bool Drawn;
    };
    const Case cases[] = {
        {8, 14, true},  {19, 25, true},  {7, 19, false},
        {20, 19, false}, {13, 13, false}, {13, 26, false},
    };
    for (const Case& c : cases) {
        PlaceGhost(2, c.X, c.Y, MoveUp);
        t.GhostScreenX[2] = t.GhostScreenY[2] = 777;
        t.GhostDrawOrder = 1;
        GhostDrawing d[GhostCount];
        int count = t.PlanGhostLayer(d);
        bool drawn = false;
        for (int i = 0; i < count; i++) drawn = drawn || d[i].Ghost == 2;
        EXPECT_EQ(drawn, c.Drawn) << c.X << "," << c.Y;
        EXPECT_EQ(t.GhostScreenX[2] != 777, c.Drawn) << c.X << "," << c.Y;
    }
}

// Ghost 3 uses bodies 46 and 47, scared bodies 74 and 75, and eyes 76 to 79 for up, down, left and
// right. With 50 or fewer frames of scared time left, the body shows the ghost's own colour in
// descending frames, while at 51 it stays scared. Eyes have no body (-1), and MoveNone draws no
// eyes either.
TEST_F(PlayTest, BodiesFlashingAndEyes) {
    struct Case {
        const char* Name;
        Uint8 Status;
        Uint16 Timer;
        // The comment gives the meaning of each value as the case expects it; PlanGhostLayer flips
        // the order during the call.
        Uint8 OrderBefore;  // 0: the frame is descending, 1: ascending
        Uint8 AnimationBefore;
        Uint8 Direction;
        Sint16 WantBody, WantEyes;
    };
    // Ghost 3: own bodies 46 and 47.
    const Case cases[] = {
        {"normal, frame 1", GhostNormal, 0, 0, 5, MoveUp, 46, 76},
        {"normal, frame 2", GhostNormal, 0, 0, 6, MoveDown, 47, 77},
        {"animation wraps to frame 1", GhostNormal, 0, 0, 15, MoveLeft, 46, 78},
        {"scared", GhostScared, 300, 0, 5, MoveRight, 74, 79},
        {"scared, frame 2", GhostScared, 300, 1, 10, MoveRight, 75, 79},
        {"scared, 51 left, descending", GhostScared, 51, 0, 5, MoveUp, 74, 76},
        {"scared, 50 left, descending: own colour", GhostScared, 50, 0, 5, MoveUp, 46, 76},
        {"scared, 50 left, ascending", GhostScared, 50, 1, 5, MoveUp, 74, 76},
        {"scared, 1 left, descending", GhostScared, 1, 0, 8, MoveUp, 47, 76},
        {"eyes: no body", GhostEyes, 300, 0, 5, MoveLeft, -1, 78},
        {"no direction: no eyes", GhostEyes, 300, 0, 5, MoveNone, -1, -1},
    };
    Tiles& t = *TheTiles;
    for (const Case& c : cases) {
        PlaceGhost(3, 13, 17, c.Direction, c.Status);
        t.ScaredTimer = c.Timer;
        t.GhostDrawOrder = c.OrderBefore;
        t.GhostAnimationFrame = c.AnimationBefore;
        GhostDrawing d[GhostCount];
        int count = t.PlanGhostLayer(d);
        const GhostDrawing* mine = nullptr;
        for (int i = 0; i < count; i++)
            if (d[i].Ghost == 3) mine = &d[i];
        ASSERT_NE(mine, nullptr) << c.Name;
        EXPECT_EQ(mine->Body, c.WantBody) << c.Name;
        EXPECT_EQ(mine->Eyes, c.WantEyes) << c.Name;
    }
}

}  // namespace

namespace {

// Pixels that are not black in rows top..bottom of the overlay's column.
int LitPixels(int top, int bottom) {
    int lit = 0;
    for (int y = top; y <= bottom; y++)
        for (int x = 0; x < 200; x++) {
            Uint8 r, g, b;
            ReadPixel(TheVisuals->Screen, x, y, r, g, b);
            lit += r != 0 || g != 0 || b != 0;
        }
    return lit;
}

// The debug overlay down the left edge, on the dummy display with the
// fonts and no pictures: the screen stays black but for the texts.
class PlayOverlayTest : public PlayTest {
protected:
    PlayOverlayTest() : PlayTest(WithVideo | WithFonts) {}
    void SetUp() override {
        // World must be ready before PlayTest::SetUp runs; otherwise the test stops here with
        // World's error.
        ASSERT_TRUE(World.Ok()) << World.Error;
        PlayTest::SetUp();
        TheGame->DisplayPlayfieldMap = 0;
    }
};

// Each overlay line: the text stands at Top and its letters fill rows
// Top + 14 to Top + 28, which no neighbouring line reaches.
bool LineShown(int top) { return LitPixels(top + 14, top + 28) > 0; }

// Tops of the overlay lines, in pixels: the next-turn wish, the player's tile, then one line per
// ghost 30 pixels apart.
const int NextLineTop = 210, PlayerLineTop = 360, FirstGhostLineTop = 390, GhostLineStep = 30;
// Indexed by way from MoveUp to MoveRight; element 0 is never read by the loop below.
const int NoteTops[5] = {0, 240, 270, 300, 330};  // Coll.UP, DOWN, LEFT, RIGHT by way

struct OverlayCase {
    const char* Name;
    Uint8 Debug;
    int PlayerX;
    Uint8 Walls;  // bit 1 << way: a wall that way from the player
    Uint8 WantNotes;
};
// Lets googletest print a case by its name.
void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.Name; }

class PlayOverlayCases : public PlayCases<OverlayCase, PlayOverlayTest> {};

// Walls and pellets are cleared first, so the only walls are the ones Walls puts next to the
// player. A wall note must appear exactly where WantNotes has that way's bit. The next-turn,
// player and ghost lines must appear only in debug mode 1.
TEST_P(PlayOverlayCases, NamesTheWallsNextToThePlayerAndEveryonesTile) {
    const OverlayCase& c = GetParam();
    Tiles& t = *TheTiles;
    for (int cell = 0; cell < MazeCells; cell++) t.WallMap[cell] = t.PelletMap[cell] = 0;
    PlacePlayer(c.PlayerX, 13, MoveNone);
    for (Uint8 way = MoveUp; way <= MoveRight; way++) {
        // StepX and StepY give the neighbour one tile that way; at PlayerX 0 a left neighbour
        // would be column -1, but only Up is set in that case.
        int x = c.PlayerX + StepX[way], y = 13 + StepY[way];
        if (c.Walls & 1 << way) t.WallMap[MazeIndex(x, y)] = 1;
    }
    t.DebugMode = c.Debug;
    PlayfieldPlan plan;
    t.PlanPlayfieldFrame(1, plan);
    t.DrawPlayfield(plan);

    EXPECT_EQ(LineShown(NextLineTop), c.Debug == 1) << "the wish for the next turn";
    for (Uint8 way = MoveUp; way <= MoveRight; way++)
        EXPECT_EQ(LineShown(NoteTops[way]), (c.WantNotes & 1 << way) != 0) << "wall note " << int(way);
    EXPECT_EQ(LineShown(PlayerLineTop), c.Debug == 1) << "the player's tile";
    for (int g = 0; g < GhostCount; g++)
        EXPECT_EQ(LineShown(FirstGhostLineTop + GhostLineStep * g), c.Debug == 1) << "ghost " << g;
}

// One bit per way, the same layout as Walls and WantNotes.
const Uint8 Up = 1 << MoveUp, Down = 1 << MoveDown, Left = 1 << MoveLeft, Right = 1 << MoveRight;
INSTANTIATE_TEST_SUITE_P(
    PlayPlayfield, PlayOverlayCases,
    testing::Values(OverlayCase{"debug mode off", 0, 13, Up | Down | Left | Right, 0},
                    OverlayCase{"walls up and left", 1, 13, Up | Left, Up | Left},
                    OverlayCase{"walls down and right", 1, 13, Down | Right, Down | Right},
                    OverlayCase{"open all round", 1, 13, 0, 0},
                    OverlayCase{"at the left edge the grid's end is no wall", 1, 0, Up, Up}),
    CaseName());

}  // namespace
