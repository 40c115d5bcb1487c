// A long seeded game on the real-looking maze with scripted random input:
// each play frame as the play screen runs it (the rules, then the plan of
// the playfield that records where the ghosts are drawn), with the maze's
// invariants checked after every frame.
#include "PlayFixture.h"

namespace {

class PlaySimulation : public PlayTest, public testing::WithParamInterface<Uint8> {};

std::string Where(int frame, const char* who, int n) {
    return "frame " + std::to_string(frame) + " " + who + " " + std::to_string(n);
}

// Checks one actor; returns an empty string when all holds.
std::string CheckActor(const Tiles& t, int x, int y, int ox, int oy, Uint8 direction, int limit) {
    if (!t.IsOpen(x, y)) return "inside a wall";
    if (ox < -limit || ox > limit || oy < -limit || oy > limit) return "offset out of bounds";
    if (ox != 0 && oy != 0) return "two offsets";
    bool vertical = direction == MoveUp || direction == MoveDown;
    bool horizontal = direction == MoveLeft || direction == MoveRight;
    if ((ox != 0 && !horizontal) || (oy != 0 && !vertical)) return "offset off its axis";
    return "";
}

TEST_P(PlaySimulation, TwentyThousandFramesKeepTheMazeWhole) {
    Tiles& t = *TheTiles;
    TempDataFolder folder;
    folder.WriteMaze(PlayMaze);
    TheGame->GameMode = GetParam();
    testing::internal::CaptureStdout();  // each maze load prints both maps
    t.ResetPlaySession();
    t.ResetActors(0);
    StartMaze();
    srand(20240 + GetParam());
    SeedRandomDraws(20240 + GetParam());

    int deaths = 0, ghostsEaten = 0, mazesCleared = 0, pelletsEaten = 0;
    bool sawScared = false, sawEyes = false;
    Uint8 input = MoveNone;
    Uint32 lastScore = 0;
    for (int frame = 0; frame < 20000; frame++) {
        // A new wish every few frames, held for one frame as input is.
        if (frame % 6 == 0) input = Uint8(rand() % 5);
        TheControl->Direction[AnyDevice] = frame % 6 == 0 ? input : InputNone;

        Uint8 levelBefore = t.Level, eatenBefore = t.GhostsEaten;
        Uint16 pelletsBefore = t.PelletsLeft;
        PlayfieldPlan plan;
        if (!RunPlayFrame(plan)) {
            // The death sequence ends in the actors going home.
            deaths++;
            ASSERT_EQ(TheGame->ScreenToDisplay, ScreenId::GameOverScreen);
            t.ResetActors(0);
            TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
        }
        if (t.Level != levelBefore) mazesCleared++;
        else if (t.PelletsLeft < pelletsBefore) pelletsEaten++;
        if (t.GhostsEaten > eatenBefore) ghostsEaten += t.GhostsEaten - eatenBefore;

        ASSERT_GE(t.Score, lastScore) << "frame " << frame;
        lastScore = t.Score;
        ASSERT_EQ(t.PelletsLeft, PelletsOnMap(t)) << "frame " << frame;
        std::string fault = CheckActor(t, t.PlayerMapX, t.PlayerMapY, t.PlayerOffsetX,
                                       t.PlayerOffsetY, t.PlayerDirection, 32);
        ASSERT_EQ(fault, "") << Where(frame, "player", 0);
        for (int g = 0; g < GhostCount; g++) {
            fault = CheckActor(t, t.GhostMapX[g], t.GhostMapY[g], t.GhostOffsetX[g],
                               t.GhostOffsetY[g], t.GhostDirection[g], 36);
            ASSERT_EQ(fault, "") << Where(frame, "ghost", g);
            sawScared = sawScared || t.GhostStatus[g] == GhostScared;
            sawEyes = sawEyes || t.GhostStatus[g] == GhostEyes;
        }
    }
    testing::internal::GetCapturedStdout();

    // The run really played: it ate, died, scared and ate ghosts.
    EXPECT_GT(pelletsEaten, 100);
    EXPECT_GT(deaths, 0);
    EXPECT_TRUE(sawScared);
    EXPECT_TRUE(sawEyes);
    EXPECT_GT(ghostsEaten, 0);
    RecordProperty("MazesCleared", mazesCleared);
}

INSTANTIATE_TEST_SUITE_P(BothModes, PlaySimulation, testing::Values(0, 1),
                         [](const testing::TestParamInfo<Uint8>& info) {
                             return std::string(info.param == 0 ? "Standard" : "VozezaVodar");
                         });

}  // namespace
