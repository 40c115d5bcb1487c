// A recorded game: a fixed seed and the keys held in every frame, played
// through the real frame loop from the game-start page, through deaths and
// a cleared maze, to the end of the game.  Its outcome (score, lives,
// level, pellets left, deaths, every actor's place, the sounds played) is
// compared with the record in recorded-game.txt beside this file, so any
// change to a rule of play, a ghost's random draws or the input handling
// shows here.
//
// The record is made again only on purpose, after a deliberate change of
// play: run this test with MUNCHOR_RECORD_GAME=1 and the keys are chosen
// by a simple autopilot (towards the nearest pellet, away from ghosts) and
// written with the outcome over recorded-game.txt.  Commit it with the
// change that made it necessary.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeInput.h"
#include "Main.h"
#include "PlayFixture.h"

namespace {

const int RecordSeed = 5150;
const Uint8 RecordGameMode = 1;  // the chasing mode, a new player's default
const int LongestRecording = 40000;
const int LineLength = 72;

std::string RecordPath() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "recorded-game.txt";
}

// The loop's clock runs only when it sleeps: every frame takes no time.
Uint32 Now = 0;
Uint32 TestTicks() { return Now; }
void TestDelay(Uint32 ms) { Now += ms; }
const FrameClock TestClock = {TestTicks, TestDelay};

// Keys a frame can hold, one letter each: none, the arrows, Z.
const char KeyLetters[] = "-UDLRZ";
const SDLKey KeyOfLetter[] = {SDLK_UNKNOWN, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z};

// "R12" is R held for 12 frames.
std::string EncodeKeys(const std::string& keys) {
    std::string out, line;
    for (size_t i = 0; i < keys.size();) {
        size_t run = 1;
        while (i + run < keys.size() && keys[i + run] == keys[i]) run++;
        std::string token = keys[i] + std::to_string(run);
        if (!line.empty() && line.size() + 1 + token.size() > LineLength) {
            out += "keys " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + token;
        i += run;
    }
    if (!line.empty()) out += "keys " + line + "\n";
    return out;
}

struct Record {
    std::string Keys;     // one letter a frame
    std::string Outcome;  // every other line, as written
};

Record ReadRecord(const std::string& path) {
    Record record;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("keys ", 0) != 0) {
            record.Outcome += line + "\n";
            continue;
        }
        std::istringstream tokens(line.substr(5));
        std::string token;
        while (tokens >> token) record.Keys += std::string(std::atoi(token.c_str() + 1), token[0]);
    }
    return record;
}

// The autopilot used to make the record: the first step of a shortest way
// to the nearest pellet that keeps two tiles from every normal ghost, or
// of any shortest way when there is none.
char AutopilotKey() {
    if (TheGame->ScreenToDisplay == ScreenId::NewGameScreen) return 'Z';
    if (TheGame->ScreenToDisplay != ScreenId::PlayingGameScreen) return '-';
    const Tiles& t = *TheTiles;
    std::vector<int> danger(MazeCells, 0);
    for (int g = 0; g < GhostCount; g++) {
        if (t.GhostStatus[g] != GhostNormal) continue;
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++) {
                int x = t.GhostMapX[g] + dx, y = t.GhostMapY[g] + dy;
                if (std::abs(dx) + std::abs(dy) <= 2 && t.IsOpen(x, y)) danger[MazeIndex(x, y)] = 1;
            }
    }
    for (int careful = 1; careful >= 0; careful--) {
        std::vector<Uint8> firstWay(MazeCells, 0);
        std::vector<bool> seen(MazeCells, false);
        std::deque<int> queue = {MazeIndex(t.PlayerMapX, t.PlayerMapY)};
        seen[queue.front()] = true;
        while (!queue.empty()) {
            int cell = queue.front();
            queue.pop_front();
            if (firstWay[cell] != 0 && t.PelletMap[cell] != 0) return KeyLetters[firstWay[cell]];
            int x = cell / MazeSize, y = cell % MazeSize;
            for (Uint8 way = MoveUp; way <= MoveRight; way++) {
                int nx = x + StepX[way], ny = y + StepY[way];
                if (!t.IsOpen(nx, ny)) continue;
                int next = MazeIndex(nx, ny);
                if (seen[next] || (careful && danger[next])) continue;
                seen[next] = true;
                firstWay[next] = firstWay[cell] != 0 ? firstWay[cell] : way;
                queue.push_back(next);
            }
        }
    }
    return '-';
}

class PlayRecordedGame : public PlayTest {
protected:
    PlayRecordedGame() : PlayTest(WithVideo) {}  // no fonts: texts change nothing of play
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        PlayTest::SetUp();
        ClockFrom = &TestClock;
        Now = 100000;
        TheGame->NextSecondTicks = Now + 1000;
    }
    void TearDown() override {
        ClockFrom = nullptr;
        PlayTest::TearDown();
    }
    FakeInput Input;
};

std::string Outcome(int frames, int deaths, const SoundRecorder& sounds) {
    const Tiles& t = *TheTiles;
    std::ostringstream out;
    out << "frames " << frames << "\n"
        << "screen " << int(TheGame->ScreenToDisplay) << "\n"
        << "score " << t.Score << "\n"
        << "lives " << int(t.Lives) << "\n"
        << "level " << int(t.Level) << "\n"
        << "pellets " << t.PelletsLeft << "\n"
        << "deaths " << deaths << "\n"
        << "player " << int(t.PlayerMapX) << " " << int(t.PlayerMapY) << " "
        << int(t.PlayerOffsetX) << " " << int(t.PlayerOffsetY) << " " << int(t.PlayerDirection) << "\n";
    for (int g = 0; g < GhostCount; g++)
        out << "ghost " << g << " " << int(t.GhostMapX[g]) << " " << int(t.GhostMapY[g]) << " "
            << int(t.GhostOffsetX[g]) << " " << int(t.GhostOffsetY[g]) << " "
            << int(t.GhostDirection[g]) << " " << int(t.GhostStatus[g]) << "\n";
    out << "sounds pellet " << sounds.Times(EatSmallPellet) << " death " << sounds.Times(Death)
        << " ghost " << sounds.Times(EatGhost) << " scared " << sounds.Times(GhostsScared) << " start "
        << sounds.Times(Start) << " extra-life " << sounds.Times(OneUp) << "\n";
    return out.str();
}

TEST_F(PlayRecordedGame, EndsAsRecorded) {
    const bool recording = getenv("MUNCHOR_RECORD_GAME") != nullptr;
    Record record;
    if (!recording) {
        record = ReadRecord(RecordPath());
        ASSERT_FALSE(record.Keys.empty()) << "no keys in " << RecordPath();
    }
    TempDataFolder folder;
    folder.WriteMaze(PlayMaze);

    Game& game = *TheGame;
    game.GameMode = RecordGameMode;
    game.DisplayPlayfieldMap = 1;
    game.ScreenToDisplay = ScreenId::NewGameScreen;
    game.ScreenIsDrawn = 0;
    TheAudio->CurrentTrack = TitleMusic;
    SeedRandomDraws(RecordSeed);
    Sounds.Clear();

    std::string keys, unknownKeys;
    int frames = 0, deaths = 0;
    bool clearedAMaze = false;
    testing::internal::CaptureStdout();  // each maze begun prints its maps
    testing::internal::CaptureStderr();  // no music in the test's data folder
    while (game.ScreenToDisplay != ScreenId::StaffScreen &&
           (recording ? frames < LongestRecording : frames < int(record.Keys.size()))) {
        char key = recording ? AutopilotKey() : record.Keys[frames];
        keys += key;
        for (SDLKey held : KeyOfLetter) Input.Devices.Keys[held] = 0;
        const char* letter = key != '\0' ? strchr(KeyLetters, key) : nullptr;
        if (!letter) {
            unknownKeys += key;
            break;
        }
        if (key != '-') Input.Devices.Keys[KeyOfLetter[letter - KeyLetters]] = 1;

        Uint8 screenBefore = game.ScreenToDisplay;
        Uint8 levelBefore = TheTiles->Level;
        RunFrame();
        frames++;
        if (screenBefore == ScreenId::PlayingGameScreen && game.ScreenToDisplay == ScreenId::GameOverScreen)
            deaths++;
        if (TheTiles->Level != levelBefore) clearedAMaze = true;
    }
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(unknownKeys, "") << "a key the record cannot name, at frame " << frames;
    // The record really plays the game through: lives lost, a maze
    // cleared, and the game over.
    EXPECT_GE(deaths, 1);
    EXPECT_TRUE(clearedAMaze);
    EXPECT_EQ(game.ScreenToDisplay, ScreenId::StaffScreen);

    std::string outcome = Outcome(frames, deaths, Sounds);
    if (recording) {
        std::ofstream file(RecordPath());
        file << "# A recorded game: seed " << RecordSeed << ", game mode " << int(RecordGameMode)
             << ", the maze of the play tests.\n"
             << "# Made with MUNCHOR_RECORD_GAME=1 (see PlayRecordedGameTest.cpp); \"R12\" is\n"
             << "# the right arrow held for 12 frames, \"-\" nothing held, \"Z\" the start key.\n"
             << EncodeKeys(keys) << outcome;
        ASSERT_TRUE(file.good()) << RecordPath();
        std::cout << "recorded " << frames << " frames in " << RecordPath() << "\n";
    } else {
        EXPECT_EQ(outcome, record.Outcome);
    }
}

}  // namespace
