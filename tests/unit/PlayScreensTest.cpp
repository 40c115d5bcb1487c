// The three play screens frame by frame on the dummy display: the game
// start and its music choice, the in-game keys, and the death sequence
// with its lives.
#include "CaseName.h"
#include "PlayFixture.h"
#include "ScreenDriver.h"
#include "Screens.h"

namespace {

class PlayScreensTest : public PlayTest {
protected:
    // Video and fonts are both loaded, since these tests draw whole pages.
    PlayScreensTest() : PlayTest(WithVideo | WithFonts) {}
    // The world must load before the fixture's setup; then ghosts are parked and all input
    // cleared, so a frame reacts only to the keys a test sets.
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        PlayTest::SetUp();
        ParkGhosts();
        ClearInput();
    }
};

// Each direction owns six pictures in a row, up 1 to 6, down 7 to 12, left 13 to 18, right 19 to
// 24; a countdown of 380 gives slot 2 for up and 20 for right. From 399 to 391 every direction
// shows slot 0, and 400, 330 and below, or MoveNone give -1.
TEST(PlayDeathSequence, PicturesByCountdown) {
    struct Case {
        Uint16 Countdown;
        int Up, Down, Left, Right;  // slots for directions 1..4
    };
    const Case cases[] = {
        {399, 0, 0, 0, 0},     {391, 0, 0, 0, 0},     {390, 1, 7, 13, 19},
        {381, 1, 7, 13, 19},   {380, 2, 8, 14, 20},   {361, 3, 9, 15, 21},
        {360, 4, 10, 16, 22},  {341, 5, 11, 17, 23},  {340, 6, 12, 18, 24},
        {331, 6, 12, 18, 24},  {330, -1, -1, -1, -1}, {0, -1, -1, -1, -1},
        {400, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeathSequenceSlot(c.Countdown, MoveUp), c.Up) << c.Countdown;
        EXPECT_EQ(DeathSequenceSlot(c.Countdown, MoveDown), c.Down) << c.Countdown;
        EXPECT_EQ(DeathSequenceSlot(c.Countdown, MoveLeft), c.Left) << c.Countdown;
        EXPECT_EQ(DeathSequenceSlot(c.Countdown, MoveRight), c.Right) << c.Countdown;
        EXPECT_EQ(DeathSequenceSlot(c.Countdown, MoveNone), -1) << c.Countdown;
    }
}

struct DeathLivesCase {
    Uint8 Lives, Debug;
    int WantFrames;  // frames until the screen changes
    Uint8 WantScreen;
    Uint8 WantLives;
};
void PrintTo(const DeathLivesCase& c, std::ostream* out) {
    *out << int(c.Lives) << " lives" << (c.Debug ? ", debug mode" : "");
}
class DeathLivesTest : public PlayCases<DeathLivesCase, PlayScreensTest> {};

// With lives left the death takes 81 frames and play restarts at the start tile with one life
// fewer, except in debug mode, where 1 life stays 1; with no lives it runs all 400 frames to the
// staff page, debug or not. Either way the countdown ends at 0 and eaten pellets are not restored.
TEST_P(DeathLivesTest, DeathSequenceLivesWithAndWithoutDebugMode) {
    const DeathLivesCase& c = GetParam();
    Tiles& t = *TheTiles;
    t.Lives = c.Lives;
    t.DebugMode = c.Debug;
    // The player stands off the start tile and a pellet is eaten beforehand, so the return to the
    // start and the kept pellet count can both be seen.
    PlacePlayer(8, 17, MoveLeft);
    t.PelletMap[MazeIndex(1, 1)] = 0;
    t.PelletsLeft--;
    Uint16 pellets = t.PelletsLeft;
    TheGame->ScreenToDisplay = ScreenId::GameOverScreen;
    TheVisuals->DeathCountdown = 400;
    int frames = 0;
    // The 1000-frame limit stops the loop should the screen never change.
    while (TheGame->ScreenToDisplay == ScreenId::GameOverScreen && frames < 1000) {
        GameOverScreen();
        frames++;
    }
    EXPECT_EQ(frames, c.WantFrames) << int(c.Lives) << " " << int(c.Debug);
    EXPECT_EQ(TheGame->ScreenToDisplay, c.WantScreen);
    EXPECT_EQ(t.Lives, c.WantLives);
    EXPECT_EQ(TheVisuals->DeathCountdown, 0);
    EXPECT_EQ(t.PelletsLeft, pellets) << "the eaten pellets stay eaten";
    EXPECT_EQ(t.PelletMap[MazeIndex(1, 1)], 0);
    if (c.WantScreen == ScreenId::PlayingGameScreen) {
        EXPECT_EQ(t.PlayerMapX, PlayerStartX);
        EXPECT_EQ(t.PlayerMapY, PlayerStartY);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayScreens, DeathLivesTest,
    testing::Values(DeathLivesCase{2, 0, 81, ScreenId::PlayingGameScreen, 1},
                    DeathLivesCase{1, 1, 81, ScreenId::PlayingGameScreen, 1},
                    DeathLivesCase{0, 0, 400, ScreenId::StaffScreen, 0},
                    DeathLivesCase{0, 1, 400, ScreenId::StaffScreen, 0}),
    CaseName());

// The tracks run 1 to 4 and wrap: left from 1 gives 4, right from 4 gives 1, and track 0 becomes 1
// with no key. A change marks the page for redrawing and pauses input for 20 frames; up changes
// nothing.
TEST_F(PlayScreensTest, ChoosingTheTrack) {
    struct Case {
        Uint8 Track, Input, WantTrack;
    };
    const Case cases[] = {
        {0, InputNone, 1}, {1, InputLeft, 4}, {4, InputRight, 1},
        {2, InputLeft, 1}, {3, InputRight, 4}, {2, InputUp, 2},
    };
    for (const Case& c : cases) {
        ClearInput();
        TheControl->InputDelay = 0;  // the previous case's track change left a pause
        TheAudio->CurrentTrack = c.Track;
        TheGame->ScreenIsDrawn = 0;
        TheGame->ScreenToDisplay = ScreenId::NewGameScreen;
        NewGameScreen();  // draws the page
        EXPECT_EQ(TheGame->ScreenIsDrawn, 1);
        TheControl->Direction[AnyDevice] = c.Input;
        NewGameScreen();
        TheControl->Direction[AnyDevice] = InputNone;
        EXPECT_EQ(TheAudio->CurrentTrack, c.WantTrack) << int(c.Track) << " " << int(c.Input);
        bool changed = c.Input == InputLeft || c.Input == InputRight;
        EXPECT_EQ(TheGame->ScreenIsDrawn, changed ? 0 : 1);
        EXPECT_EQ(TheControl->InputDelay, changed ? 20 : 0);
        EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::NewGameScreen);
    }
}

// The start key resets the game whatever it held: score 0, 2 lives, level 0, debug and the extra
// life off, scared duration 800, unpaused, track 1, the player at the start and the pellet count
// matching the map it loaded.
TEST_F(PlayScreensTest, StartingAGame) {
    Tiles& t = *TheTiles;
    t.Score = 999;
    t.Lives = 0;
    t.Level = 7;
    t.DebugMode = 1;
    t.ExtraLifeAwarded = 1;
    t.ScaredDuration = 10;
    TheGame->GamePaused = 1;
    PlacePlayer(3, 4, MoveLeft);
    TheAudio->CurrentTrack = 2;
    TheGame->ScreenIsDrawn = 1;
    TheGame->ScreenToDisplay = ScreenId::NewGameScreen;
    TheControl->Direction[AnyDevice] = InputLeft;  // same frame as the start
    TheControl->ActionTwo[AnyDevice] = 1;
    // Starting a maze prints its maps, so standard output is captured and dropped.
    testing::internal::CaptureStdout();
    NewGameScreen();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::PlayingGameScreen);
    EXPECT_EQ(TheGame->ScreenIsDrawn, 0);
    EXPECT_EQ(TheAudio->CurrentTrack, 1);
    EXPECT_EQ(t.Score, 0u);
    EXPECT_EQ(t.Lives, 2);
    EXPECT_EQ(t.Level, 0);
    EXPECT_EQ(t.DebugMode, 0);
    EXPECT_EQ(t.ExtraLifeAwarded, 0);
    EXPECT_EQ(t.ScaredDuration, 800);
    EXPECT_EQ(TheGame->GamePaused, 0);
    EXPECT_EQ(t.PlayerMapX, PlayerStartX);
    EXPECT_EQ(t.PlayerMapY, PlayerStartY);
    EXPECT_EQ(t.PelletsLeft, PelletsOnMap(t));
    EXPECT_GT(t.PelletsLeft, 0) << "the maze came from data/boards";
    EXPECT_EQ(Sounds.Times(Start), 1);
    EXPECT_EQ(t.PelletBlinkCounter, 1) << "the playfield was drawn once";
}

// A space toggles the pause, answering with the level-up sound and a 50-frame input pause; the
// frame that pauses still runs. While paused nothing moves and a held direction steers nothing,
// but the ghost animation still counts up modulo 16, five frames taking it to (value+5)%16.
TEST_F(PlayScreensTest, PauseStopsTheGameButNotTheDrawing) {
    Tiles& t = *TheTiles;
    PlacePlayer(8, 17, MoveRight);
    TheControl->KeyCharacter = ' ';
    PlayingGameScreen();  // this frame still runs, then pauses
    EXPECT_EQ(TheGame->GamePaused, 1);
    EXPECT_EQ(TheControl->InputDelay, 50);
    EXPECT_EQ(Sounds.Times(LevelUp), 1);
    Sint8 offset = t.PlayerOffsetX;
    Sint8 ghostOffset = t.GhostOffsetX[0];
    Uint8 animation = t.GhostAnimationFrame;

    TheControl->KeyCharacter = 0;
    TheControl->Direction[AnyDevice] = InputLeft;
    for (int frame = 0; frame < 5; frame++) PlayingGameScreen();
    EXPECT_EQ(t.PlayerOffsetX, offset) << "nothing moves";
    EXPECT_EQ(t.PlayerDirection, MoveRight) << "no steering";
    EXPECT_EQ(t.GhostOffsetX[0], ghostOffset);
    EXPECT_EQ(t.GhostAnimationFrame, (animation + 5) % 16) << "ghosts still animate";

    TheControl->Direction[AnyDevice] = InputNone;
    TheControl->KeyCharacter = ' ';
    PlayingGameScreen();
    EXPECT_EQ(TheGame->GamePaused, 0);
    EXPECT_EQ(Sounds.Times(LevelUp), 2);
}

struct InGameKeyCase {
    Uint8 Key;
    Uint8 Track, WantTrack;
    Uint8 Debug, WantDebug;
    bool Answered;
};
void PrintTo(const InGameKeyCase& c, std::ostream* out) {
    *out << "key '" << c.Key << "', track " << int(c.Track) << ", debug " << int(c.Debug);
}
class InGameKeyTest : public PlayCases<InGameKeyCase, PlayScreensTest> {};

// Only lower-case keys count: 'p' steps the track 1 to 2 and wraps 4 to 1 (0 also gives 1), 'd'
// toggles debug mode, and each answered key plays the level-up sound and pauses input for 50
// frames; 'P' and 'D' do nothing.
TEST_P(InGameKeyTest, MusicAndDebugKeys) {
    const InGameKeyCase& c = GetParam();
    TheAudio->CurrentTrack = c.Track;
    TheTiles->DebugMode = c.Debug;
    TheControl->KeyCharacter = c.Key;
    PlayingGameScreen();
    EXPECT_EQ(TheAudio->CurrentTrack, c.WantTrack) << c.Key;
    EXPECT_EQ(TheTiles->DebugMode, c.WantDebug) << c.Key;
    EXPECT_EQ(Sounds.Times(LevelUp), c.Answered ? 1 : 0) << c.Key;
    EXPECT_EQ(TheControl->InputDelay, c.Answered ? 50 : 0) << c.Key;
}

INSTANTIATE_TEST_SUITE_P(
    PlayScreens, InGameKeyTest,
    testing::Values(InGameKeyCase{'p', 1, 2, 0, 0, true}, InGameKeyCase{'p', 4, 1, 0, 0, true},
                    InGameKeyCase{'p', 0, 1, 0, 0, true}, InGameKeyCase{'d', 2, 2, 0, 1, true},
                    InGameKeyCase{'d', 2, 2, 1, 0, true}, InGameKeyCase{'P', 2, 2, 0, 0, false},
                    InGameKeyCase{'D', 2, 2, 0, 0, false}),
    CaseName());

// Ghost 0's screen point on 288,288 catches the player and the frame stops there: the blink
// counter that drawing advances is unchanged and the 'd' key is not handled, so both come after
// the play rules.
TEST_F(PlayScreensTest, ACatchEndsThePlayFrameBeforeTheDrawing) {
    Tiles& t = *TheTiles;
    t.GhostScreenX[0] = t.GhostScreenY[0] = 288;
    Uint8 blink = t.PelletBlinkCounter;
    TheControl->KeyCharacter = 'd';
    PlayingGameScreen();
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::GameOverScreen);
    EXPECT_EQ(t.PelletBlinkCounter, blink) << "nothing drawn";
    EXPECT_EQ(t.DebugMode, 0) << "no key handled";
}

}  // namespace
