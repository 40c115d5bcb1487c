// Recorded games replayed: games played through the real frame loop (both
// modes, the three speeds, a pause, a music change, deaths, a cleared maze,
// the extra life, debug mode) are kept as replays; each replay watched
// through the real loop plays the same game frame for frame, and the check
// without a window comes to the same outcome.  A replay whose claim or
// input was changed is caught at the frame where it first differs.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "FakeInput.h"
#include "Main.h"
#include "PlayFixture.h"
#include "Recording.h"
#include "ReplayCheck.h"
#include "ReplayOptions.h"

namespace {

const int LongestGame = 60000;

// The keys of the recorded game (recorded-game.txt beside this file): a
// game of four deaths, two cleared mazes and the extra life in mode 1.
std::string RecordedKeys() {
    std::string here = __FILE__;
    std::ifstream file(here.substr(0, here.find_last_of('/') + 1) + "recorded-game.txt");
    std::string line, keys;
    while (std::getline(file, line)) {
        if (line.rfind("keys ", 0) != 0) continue;
        std::istringstream tokens(line.substr(5));
        std::string token;
        while (tokens >> token) keys += std::string(std::atoi(token.c_str() + 1), token[0]);
    }
    return keys;
}

// A frame number as the check's lines write it: 18233 is "18,233".
std::string Grouped(Uint32 number) {
    std::string digits = std::to_string(number);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

Uint32 Now = 0;
Uint32 TestTicks() { return Now; }
void TestDelay(Uint32 ms) { Now += ms; }
const FrameClock TestClock = {TestTicks, TestDelay};

const char KeyLetters[] = "-UDLRZ";
const SDLKey KeyOfLetter[] = {SDLK_UNKNOWN, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z};

// A key typed at a frame of the run (counted from the start press).
struct Typed {
    int Frame;
    SDLKey Key;
};

struct GameCase {
    const char* Name;
    Uint8 Mode, Speed;
    std::vector<Typed> Keys;
    bool Debug;  // the replay is marked as played in debug mode
};

void PrintTo(const GameCase& c, std::ostream* out) { *out << c.Name; }

// Everything of the game that play decides, for comparing two runs frame
// by frame.
std::string GameDigest() {
    const Tiles& t = *TheTiles;
    std::ostringstream out;
    out << int(TheGame->ScreenToDisplay) << " " << t.Score << " " << int(t.Lives) << " "
        << int(t.Level) << " " << t.PelletsLeft << " " << int(TheGame->GamePaused) << " "
        << int(t.DebugMode) << " " << TheVisuals->DeathCountdown << " p " << int(t.PlayerMapX) << ","
        << int(t.PlayerMapY) << "," << int(t.PlayerOffsetX) << "," << int(t.PlayerOffsetY) << ","
        << int(t.PlayerDirection);
    for (int g = 0; g < GhostCount; g++)
        out << " g " << int(t.GhostMapX[g]) << "," << int(t.GhostMapY[g]) << ","
            << int(t.GhostOffsetX[g]) << "," << int(t.GhostOffsetY[g]) << "," << int(t.GhostStatus[g]);
    return out.str();
}

class ReplayGames : public PlayTest {
protected:
    ReplayGames() : PlayTest(WithVideo) {}
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        PlayTest::SetUp();
        ClockFrom = &TestClock;
        Now = 100000;
        TheGame->NextSecondTicks = Now + 1000;
        Folder.WriteMaze(PlayMaze);
        testing::internal::CaptureStderr();
        ASSERT_EQ(1, TheTiles->CheckMazeMaps());
        std::string error;
        ASSERT_TRUE(PrepareReplayCheck(error)) << error;
    }
    void TearDown() override {
        StopWatchingReplay();
        testing::internal::GetCapturedStderr();
        ClockFrom = nullptr;
        PlayTest::TearDown();
    }

    // Plays a game from the game-start page to the hand-over with the
    // recorded keys (nothing held once they run out) and the typed keys;
    // each game frame's digest is kept.
    void PlayGame(const GameCase& c, std::vector<std::string>& digests) {
        Game& game = *TheGame;
        game.GameMode = c.Mode;
        game.GameSpeed = c.Speed;
        game.ApplyGameSpeed();
        game.ScreenToDisplay = ScreenId::NewGameScreen;
        game.ScreenIsDrawn = 0;
        TheAudio->CurrentTrack = TitleMusic;
        SeedRandomDraws(5150);
        const std::string keys = RecordedKeys();
        ASSERT_FALSE(keys.empty());
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < LongestGame && game.ScreenToDisplay != ScreenId::StaffScreen;
             frame++) {
            for (SDLKey held : KeyOfLetter) Input.Devices.Keys[held] = 0;
            char key = frame < int(keys.size()) ? keys[frame] : '-';
            if (key != '-') Input.Devices.Keys[KeyOfLetter[strchr(KeyLetters, key) - KeyLetters]] = 1;
            for (const Typed& typed : c.Keys) {
                if (typed.Frame == frame) Input.Devices.KeyDown(typed.Key);
                if (typed.Frame + 1 == frame) Input.Devices.KeyUp(typed.Key);
            }
            const Uint8 before = game.ScreenToDisplay;
            RunFrame();
            if (before == ScreenId::PlayingGameScreen || before == ScreenId::GameOverScreen)
                digests.push_back(GameDigest());
        }
        testing::internal::GetCapturedStdout();
        Input.Devices.Queue.clear();
    }

    // Watches a replay through the real loop as --replay does; each game
    // frame's digest is kept.
    void WatchGame(const Replay& replay, std::vector<std::string>& digests) {
        Game& game = *TheGame;
        game.ScreenToDisplay = ScreenId::TitleScreen;
        TheTiles->Score = 999999;  // nothing of the last game may carry over
        WatchReplay(replay);
        ASSERT_TRUE(PrepareWatchedGame());
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < LongestGame + 100 && game.QuitGame == 0; frame++) {
            const Uint32 before = GameFramesSoFar();
            const bool going = GameBeingRecorded();
            RunFrame();
            if (going && GameFramesSoFar() != before) digests.push_back(GameDigest());
        }
        testing::internal::GetCapturedStdout();
        StopWatchingReplay();
        game.QuitGame = 0;
    }

    TempDataFolder Folder;
    FakeInput Input;
};

class ReplayGamesTable : public ReplayGames, public ::testing::WithParamInterface<GameCase> {};

TEST_P(ReplayGamesTable, WatchedAndCheckedPlayTheSameGame) {
    const GameCase& c = GetParam();
    std::vector<std::string> played, watched;
    PlayGame(c, played);
    ASSERT_EQ(ScreenId::StaffScreen, TheGame->ScreenToDisplay) << "the game did not end";
    ASSERT_TRUE(LastReplayFinished());
    const Replay replay = LastReplay();
    const Tiles& t = *TheTiles;

    // The replay holds the game as it went.
    EXPECT_EQ(played.size(), replay.Frames.size());
    EXPECT_EQ(c.Mode, replay.GameMode);
    EXPECT_EQ(c.Speed, replay.GameSpeed);
    EXPECT_EQ(c.Debug ? 1 : 0, replay.DebugUsed);
    EXPECT_EQ(MazeDataHash(), replay.MazeHash);
    EXPECT_EQ(t.Score, replay.Outcome.Score);
    EXPECT_EQ(t.Level, replay.Outcome.Level);
    EXPECT_EQ(t.Lives, replay.Outcome.Lives);
    EXPECT_EQ(t.PelletsEaten, replay.Outcome.PelletsEaten);
    EXPECT_FALSE(replay.Outcome.DeathFrames.empty());
    // Each key typed was read by a play frame and kept.
    std::string keysKept, keysTyped;
    for (const ReplayInput& input : replay.Frames)
        if (input.KeyCharacter != 0) keysKept += char(input.KeyCharacter);
    for (const Typed& typed : c.Keys) keysTyped += char(typed.Key);
    EXPECT_EQ(keysTyped, keysKept);

    // Through the file and the real loop again, frame for frame.
    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(FormatReplay(replay), read, error)) << error;
    WatchGame(read, watched);
    ASSERT_EQ(played.size(), watched.size());
    for (size_t frame = 0; frame < played.size(); frame++)
        ASSERT_EQ(played[frame], watched[frame]) << "frame " << frame;
    EXPECT_EQ(ScreenId::StaffScreen, TheGame->ScreenToDisplay);

    // And by the rules alone.
    ReplayVerdict verdict = CheckReplay(FormatReplay(replay));
    EXPECT_EQ(0, verdict.ExitStatus) << verdict.Line;
    EXPECT_EQ("verified: score " + std::to_string(replay.Outcome.Score) + ", level " +
                  std::to_string(replay.Outcome.Level) + ", " + std::to_string(played.size()) +
                  " frames",
              verdict.Line);
}

INSTANTIATE_TEST_SUITE_P(
    Games, ReplayGamesTable,
    ::testing::Values(
        GameCase{"ChasingModeNormalAsRecorded", 1, 1, {}, false},
        GameCase{"StandardModeSlowWithAPause", 0, 0, {{300, SDLK_SPACE}, {700, SDLK_SPACE}}, false},
        GameCase{"ChasingModeFastWithTwoMusicChanges", 1, 2, {{200, SDLK_p}, {900, SDLK_p}}, false},
        GameCase{"StandardModeNormalInDebugMode", 0, 1, {{150, SDLK_d}, {6000, SDLK_d}}, true}),
    CaseName());

// The recorded game itself: its replay shows the deaths, the cleared
// mazes and the extra life it is known for.
TEST_F(ReplayGames, KeepsDeathsClearedMazesAndTheExtraLife) {
    std::vector<std::string> played;
    PlayGame(GameCase{"", 1, 1, {}, false}, played);
    ASSERT_TRUE(LastReplayFinished());
    const ReplayOutcome& outcome = LastReplay().Outcome;
    EXPECT_EQ(17560u, outcome.Score);
    EXPECT_EQ(2, outcome.Level);
    EXPECT_EQ(0, outcome.Lives);
    EXPECT_EQ(4u, outcome.DeathFrames.size());
    EXPECT_TRUE(TheTiles->ExtraLifeAwarded);
    for (Uint32 death : outcome.DeathFrames)
        EXPECT_NE(std::string::npos, played[death].find(" 400 p ")) << "frame " << death;
}

// A forged or changed replay: the check names the frame of the first
// difference.
TEST_F(ReplayGames, ChangedReplayFailsAtTheFirstDifference) {
    std::vector<std::string> played;
    PlayGame(GameCase{"", 1, 1, {}, false}, played);
    ASSERT_TRUE(LastReplayFinished());
    const Replay replay = LastReplay();
    const ReplayOutcome& outcome = replay.Outcome;
    const Uint32 last = Uint32(replay.Frames.size() - 1);
    ASSERT_GE(outcome.ScoreChanges.size(), 2u);

    struct Change {
        const char* What;
        Replay Changed;
        std::string Line;
    };
    std::vector<Change> changes;
    {
        Replay r = replay;
        r.Outcome.Score += 10;
        r.Outcome.ScoreChanges.back().Score += 10;
        const ReplayScoreChange& was = replay.Outcome.ScoreChanges.back();
        changes.push_back({"the last score raised", r,
                           "claims score " + std::to_string(was.Score + 10) + ", plays to " +
                               std::to_string(was.Score) + " at frame " +
                               Grouped(was.Frame)});
    }
    {
        Replay r = replay;
        r.Outcome.Lives = 3;
        changes.push_back({"lives claimed", r, "claims lives 3, plays to 0 at frame " +
                                                   Grouped(last)});
    }
    {
        Replay r = replay;
        r.Outcome.DeathFrames[0] += 1;
        const Uint32 death = replay.Outcome.DeathFrames[0];
        changes.push_back({"a death moved", r,
                           "claims no death at frame " + Grouped(death) +
                               ", the player is caught there"});
    }
    {
        Replay r = replay;
        r.Frames.resize(r.Frames.size() - 1);
        changes.push_back({"one frame short", r, "claims the game ends at frame " +
                                                     Grouped(last - 1) +
                                                     ", plays on there"});
    }
    {
        Replay r = replay;
        r.DebugUsed = 1;
        changes.push_back({"debug claimed", r, "claims debug mode used 1, plays to 0 at frame " +
                                                   Grouped(last)});
    }
    for (const Change& change : changes) {
        ReplayVerdict verdict = CheckReplay(FormatReplay(change.Changed));
        EXPECT_EQ(1, verdict.ExitStatus) << change.What;
        EXPECT_EQ(change.Line, verdict.Line) << change.What;
    }

    // Another key at the first scoring frame's run-up: the game differs
    // from there, and the check says so no earlier than the change.
    Replay steered = replay;
    const Uint32 at = outcome.ScoreChanges[1].Frame;
    for (Uint32 f = 0; f < at; f++) steered.Frames[f] = {Uint8(f % 3 == 0 ? InputUp : InputNone), 0};
    ReplayVerdict verdict = CheckReplay(FormatReplay(steered));
    EXPECT_EQ(1, verdict.ExitStatus) << verdict.Line;
    EXPECT_EQ(0u, verdict.Line.find("claims ")) << verdict.Line;
    EXPECT_LE(verdict.FramesPlayed, at) << verdict.Line;

    // Played on another maze: refused, not re-played.
    Replay elsewhere = replay;
    elsewhere.MazeHash ^= 1;
    verdict = CheckReplay(FormatReplay(elsewhere));
    EXPECT_EQ(2, verdict.ExitStatus);
    EXPECT_EQ(0u, verdict.Line.find("played on other maze maps")) << verdict.Line;
}

}  // namespace
