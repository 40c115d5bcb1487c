// The replay file: what the writer writes the reader takes back whole and
// small; broken, oversized, newer and hostile files each get their one
// line and nothing else; and the short game kept beside the end-to-end
// tests (tests/e2e/short-game.mvr, played on the game's own maze maps)
// still verifies.  Run with MUNCHOR_RECORD_GAME=1 after a deliberate change
// of play, that file is played and written again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "FakeInput.h"
#include "Main.h"
#include "Recording.h"
#include "ReplayCheck.h"
#include "TestWorld.h"

namespace {

// A replay as the game writes one, not necessarily a playable game: the
// reader's own checks do not play it.
Replay SampleReplay() {
    Replay r;
    r.Version = ReplayFormatVersion;
    r.GameVersion = "5.0";
    r.Generator = RandomStateForSeed(77);
    r.GameMode = 1;
    r.GameSpeed = 2;
    r.MazeHash = 0x0123456789abcdefull;
    r.DebugUsed = 1;
    for (Uint32 f = 0; f < 1000; f++)
        r.Frames.push_back({Uint8(f % 17 == 0 ? f / 17 % 5 : 0), Uint8(f == 500 ? 'p' : 0)});
    r.Frames.insert(r.Frames.end(), 70000, ReplayInput{0, 0});  // a long pause
    r.Frames.push_back({InputLeft, ' '});
    r.Outcome = {1230, 3, 1, 123, {400, 900}, {{0, 10}, {17, 20}, {70500, 1230}}};
    return r;
}

// Offsets of the fields in the sample's file (its game version 3 bytes).
const size_t FrameCountAt = 147;
const size_t ModeAt = 136;
const size_t FrontAt = 134;
const size_t DeathsAt = 161;  // the count, then each death's frame
const size_t RunsAt = 190;    // after the score changes and the input's length

void PutWord(std::string& bytes, size_t at, Uint32 value) {
    for (int i = 0; i < 4; i++) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A hostile file is a damaged file whose checksum was made right again.
std::string Resealed(std::string bytes) {
    Uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i + 8 < bytes.size(); i++) {
        hash ^= Uint8(bytes[i]);
        hash *= 1099511628211ull;
    }
    for (int i = 0; i < 8; i++) bytes[bytes.size() - 8 + i] = char((hash >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const Replay r = SampleReplay();
    const std::string bytes = FormatReplay(r);
    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(bytes, read, error)) << error;
    EXPECT_EQ(r.GameVersion, read.GameVersion);
    EXPECT_EQ(0, memcmp(r.Generator.Table, read.Generator.Table, sizeof r.Generator.Table));
    EXPECT_EQ(r.Generator.Front, read.Generator.Front);
    EXPECT_EQ(r.Generator.Rear, read.Generator.Rear);
    EXPECT_EQ(r.GameMode, read.GameMode);
    EXPECT_EQ(r.GameSpeed, read.GameSpeed);
    EXPECT_EQ(r.MazeHash, read.MazeHash);
    EXPECT_EQ(r.DebugUsed, read.DebugUsed);
    ASSERT_EQ(r.Frames.size(), read.Frames.size());
    for (size_t f = 0; f < r.Frames.size(); f++) {
        ASSERT_EQ(r.Frames[f].Direction, read.Frames[f].Direction) << "frame " << f;
        ASSERT_EQ(r.Frames[f].KeyCharacter, read.Frames[f].KeyCharacter) << "frame " << f;
    }
    EXPECT_EQ(r.Outcome.Score, read.Outcome.Score);
    EXPECT_EQ(r.Outcome.Level, read.Outcome.Level);
    EXPECT_EQ(r.Outcome.Lives, read.Outcome.Lives);
    EXPECT_EQ(r.Outcome.PelletsEaten, read.Outcome.PelletsEaten);
    EXPECT_EQ(r.Outcome.DeathFrames, read.Outcome.DeathFrames);
    ASSERT_EQ(r.Outcome.ScoreChanges.size(), read.Outcome.ScoreChanges.size());
    for (size_t c = 0; c < r.Outcome.ScoreChanges.size(); c++) {
        EXPECT_EQ(r.Outcome.ScoreChanges[c].Frame, read.Outcome.ScoreChanges[c].Frame);
        EXPECT_EQ(r.Outcome.ScoreChanges[c].Score, read.Outcome.ScoreChanges[c].Score);
    }
    // 71,001 frames, 70,000 of them one pause: a few hundred bytes.
    EXPECT_LT(bytes.size(), 600u);
    EXPECT_EQ(FrameCountAt, bytes.find(std::string("\x59\x15\x01\x00", 4)));
    const Uint32 runBytes = Uint32(bytes.size() - 8 - RunsAt);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&runBytes), 4), bytes.substr(RunsAt - 4, 4));
}

struct BrokenFile {
    const char* Name;
    std::function<std::string(std::string)> Break;
    const char* Line;
};

void PrintTo(const BrokenFile& c, std::ostream* out) { *out << c.Name; }

class BrokenReplayFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenReplayFile, GetsItsOneLine) {
    const BrokenFile& c = GetParam();
    Replay read;
    std::string error;
    EXPECT_FALSE(ParseReplay(c.Break(FormatReplay(SampleReplay())), read, error));
    EXPECT_EQ(c.Line, error);
    EXPECT_TRUE(read.Frames.empty() || !error.empty());
    // The check answers with the same line and exit status 2.
    ReplayVerdict verdict = CheckReplay(c.Break(FormatReplay(SampleReplay())));
    EXPECT_EQ(2, verdict.ExitStatus);
    EXPECT_EQ(c.Line, verdict.Line);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenReplayFile,
    ::testing::Values(
        BrokenFile{"Empty", [](std::string) { return std::string(); },
                   "not a replay (no MVRP mark at its start)"},
        BrokenFile{"AnotherFile", [](std::string) { return std::string("P6\n27 27\n255\n"); },
                   "not a replay (no MVRP mark at its start)"},
        BrokenFile{"MarkOnly", [](std::string b) { return b.substr(0, 5); },
                   "the file ends inside its header"},
        BrokenFile{"TruncatedInItsInput", [](std::string b) { return b.substr(0, b.size() - 12); },
                   "the file is damaged (its checksum does not match)"},
        BrokenFile{"OneByteChanged", [](std::string b) { b[200] ^= 4; return b; },
                   "the file is damaged (its checksum does not match)"},
        BrokenFile{"LargerThanAReplay",
                   [](std::string b) { return b + std::string(LargestReplayBytes, '\0'); },
                   "the file is larger than a replay can be (1048576 bytes)"},
        BrokenFile{"NewerFormat",
                   [](std::string b) {
                       b[4] = 2;
                       b.replace(7, 3, "6.1");
                       return b;
                   },
                   "needs game version 6.1 or later (replay format 2, this game reads format 1)"},
        BrokenFile{"UnreadableGameVersion", [](std::string b) { b[6] = 40; return b; },
                   "its game version is unreadable"},
        BrokenFile{"TooManyFrames",
                   [](std::string b) {
                       PutWord(b, FrameCountAt, LargestReplayFrames + 1);
                       return Resealed(b);
                   },
                   "it claims 200001 frames, more than a replay can hold (200000)"},
        BrokenFile{"FewerFramesThanItsInput",
                   [](std::string b) {
                       PutWord(b, FrameCountAt, 71000);
                       return Resealed(b);
                   },
                   "its input goes on past its frame count"},
        BrokenFile{"UnknownMode", [](std::string b) { b[ModeAt] = 5; return Resealed(b); },
                   "its game mode 5 is unknown"},
        BrokenFile{"GeneratorOutOfStep", [](std::string b) { b[FrontAt] = 30; return Resealed(b); },
                   "its generator state is not one the game makes"},
        BrokenFile{"DeathsOutOfOrder",
                   [](std::string b) {
                       PutWord(b, DeathsAt + 8, 300);
                       return Resealed(b);
                   },
                   "its death frames are out of order or past its end"},
        BrokenFile{"MillionsOfDeaths",
                   [](std::string b) {
                       PutWord(b, DeathsAt, 0xFFFFFFF0u);
                       return Resealed(b);
                   },
                   "it claims more deaths than it can hold"},
        BrokenFile{"UnknownDirection",
                   [](std::string b) {
                       b[RunsAt] = 0x17;  // one frame of direction 7
                       return Resealed(b);
                   },
                   "its input holds an unknown direction"},
        BrokenFile{"RunPastTheFrameCount",
                   [](std::string b) {
                       b[b.size() - 10] = 0x2B;  // the last run two frames long
                       return Resealed(b);
                   },
                   "its input runs past its frame count"},
        BrokenFile{"InputPastItsEnd",
                   [](std::string b) { return Resealed(b.insert(b.size() - 8, "\x10")); },
                   "its input's length does not match the file"}),
    CaseName());

// The short game beside the end-to-end tests, played on the game's own
// maze maps (the build folder's data).
std::string ShortGamePath() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/../e2e/short-game.mvr";
}

Uint32 Now = 0;
Uint32 TestTicks() { return Now; }
void TestDelay(Uint32 ms) { Now += ms; }
const FrameClock TestClock = {TestTicks, TestDelay};

// A short game through the real loop: Z on the start page, then an arrow
// held for a dozen frames at a time, until the game is over.
Replay PlayShortGame() {
    FakeInput input;
    ClockFrom = &TestClock;
    Now = 100000;
    Game& game = *TheGame;
    game.NextSecondTicks = Now + 1000;
    game.GameMode = 0;
    game.GameSpeed = 1;
    game.ApplyGameSpeed();
    game.ScreenToDisplay = ScreenId::NewGameScreen;
    SeedRandomDraws(3);
    srand(3);
    const SDLKey arrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 20000 && game.ScreenToDisplay != ScreenId::StaffScreen; frame++) {
        for (SDLKey key : arrows) input.Devices.Keys[key] = 0;
        input.Devices.Keys[SDLK_z] = frame == 0;
        if (frame > 0) input.Devices.Keys[arrows[frame / 12 * 7 % 4]] = 1;
        RunFrame();
    }
    testing::internal::GetCapturedStdout();
    ClockFrom = nullptr;
    return LastReplay();
}

TEST(ShortGameReplay, StillVerifies) {
    TestWorld world(WithVideo);
    ASSERT_TRUE(world.Ok()) << world.Error;
    testing::internal::CaptureStderr();
    std::string error;
    ASSERT_TRUE(PrepareReplayCheck(error)) << error;
    if (getenv("MUNCHOR_RECORD_GAME")) {
        Replay replay = PlayShortGame();
        ASSERT_TRUE(LastReplayFinished());
        std::ofstream(ShortGamePath(), std::ios::binary) << FormatReplay(replay);
    }
    testing::internal::GetCapturedStderr();
    std::ifstream file(ShortGamePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    ReplayVerdict verdict = CheckReplay(bytes.str());
    EXPECT_EQ(0, verdict.ExitStatus) << verdict.Line;
    EXPECT_EQ(0u, verdict.Line.find("verified: score ")) << verdict.Line;
}

}  // namespace
