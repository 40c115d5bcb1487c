// Start-up to the first frame (everything start-up loads, then one frame of
// the thank-you page), and one frame of a title menu that stands still, on
// SDL's dummy drivers and without the frame loop's sleep.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Game.h"
#include "Main.h"

namespace {

Uint32 Ticks() { return SDL_GetTicks(); }
void NoSleep(Uint32) {}
const FrameClock Flat = {Ticks, NoSleep};

void Prepare() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("HOME", "/tmp", 1);  // the saved files of a bench run go nowhere that matters
    ClockFrom = &Flat;
}

void StartUpToFirstFrame(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        if (StartUp() != 0) {
            state.SkipWithError("start-up failed (run from the build folder)");
            return;
        }
        RunFrame();
        state.PauseTiming();
        ShutDown();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void StillMenuFrame(benchmark::State& state) {
    Prepare();
    if (StartUp() != 0) {
        state.SkipWithError("start-up failed (run from the build folder)");
        return;
    }
    TheGame->ScreenToDisplay = ScreenId::TitleScreen;
    RunFrame();  // draws the menu once
    for (auto _ : state) RunFrame();
    ShutDown();
}
BENCHMARK(StillMenuFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace
