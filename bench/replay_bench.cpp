// Replays: what keeping a game costs a play frame (RecordGameFrame, beside
// the whole play frame of play_bench.cpp), and how fast the check re-plays
// a long game at "Normal" against the game's own pace.  Runs from the build
// folder (its data/boards) without a display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "PlayRules.h"
#include "RandomDraws.h"
#include "Recording.h"
#include "ReplayCheck.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
const Uint32 LongGameFrames = 24000;  // ten minutes at "Normal"
const Uint32 NormalFrameMilliseconds = 25;

bool Prepare(benchmark::State& state) {
    std::string error;
    if (PrepareReplayCheck(error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// A long game played by the rules alone: a press every few frames, debug
// mode on (no life lost) for its first LongGameFrames frames and off after,
// until the game is over.  Its replay, as the game keeps it.
Replay PlayLongGame() {
    TheAudio->SoundsOff = 1;
    TheTiles->MazesFromStartUpMaps = 1;
    TheGame->GameMode = 0;
    TheGame->GameSpeed = 1;
    SeedRandomDraws(24000);
    srand(24000);
    PlayfieldPlan plan;
    StartGame(plan);
    Uint32 frame = 0;
    while (GameBeingRecorded() && frame < LargestReplayFrames) {
        const Uint8 screen = TheGame->ScreenToDisplay;
        Control& c = *TheControl;
        c.Direction[AnyDevice] = frame % 7 == 0 ? Uint8(rand() % 4 + 1) : InputNone;
        c.KeyCharacter = frame == 1 || (frame >= LongGameFrames && TheTiles->DebugMode) ? 'd' : 0;
        if (screen == ScreenId::PlayingGameScreen)
            PlayingGameTick(plan);
        else
            GameOverTick();
        RecordGameFrame(screen);
        frame++;
    }
    TheAudio->SoundsOff = 0;
    TheTiles->MazesFromStartUpMaps = 0;
    return LastReplay();
}

// One frame's recording, as the loop calls it after a play frame.
void RecordFrame(benchmark::State& state) {
    if (!Prepare(state)) return;
    TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
    PlayfieldPlan plan;
    long frame = 0;
    for (auto _ : state) {
        if (frame % 100000 == 0) {
            state.PauseTiming();
            StartGame(plan);
            state.ResumeTiming();
        }
        TheControl->Direction[AnyDevice] = frame % 9 == 0 ? Uint8(frame % 4 + 1) : InputNone;
        TheTiles->Score += frame % 13 == 0 ? 10 : 0;
        RecordGameFrame(ScreenId::PlayingGameScreen);
        frame++;
    }
}

// The check of a game of about 24,000 frames at "Normal"; the counters give
// its length, its file's size and how many times faster than real time
// the check plays it.
void CheckLongGame(benchmark::State& state) {
    if (!Prepare(state)) return;
    const Replay replay = PlayLongGame();
    const std::string bytes = FormatReplay(replay);
    const ReplayVerdict first = CheckReplay(bytes);
    if (first.ExitStatus != 0) {
        state.SkipWithError(first.Line.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CheckReplay(bytes).FramesPlayed);
    const double frames = double(replay.Frames.size());
    state.counters["frames"] = frames;
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["bytes_per_24000_frames"] = double(bytes.size()) * LongGameFrames / frames;
    state.counters["real_time_ms"] = frames * NormalFrameMilliseconds;
    state.counters["times_real_time"] = benchmark::Counter(
        frames * NormalFrameMilliseconds / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
}  // namespace

BENCHMARK(RecordFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(CheckLongGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
