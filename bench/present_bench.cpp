// Figures for the presentation layer: an outlined and a plain line of text,
// a whole fade, loading everything start-up loads (pictures, button
// pictures, fonts, sounds and music), and presenting one frame in the
// window at scale 1, at scale 2 and in the full-screen view of a
// 2560 x 1440 desktop.  Runs on SDL's dummy video and audio
// drivers unless the environment names others; run from the build folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "Main.h"
#include "TestWorld.h"

namespace {

void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

const char* const SampleText = "VozezaVodar A.I. #1";

void BM_OutlinedText(benchmark::State& state) {
    UseDummyDrivers();
    TestWorld world(WithVideo | WithFonts);
    if (!world.Ok()) {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    for (auto _ : state)
        TheVisuals->DrawTextOntoScreenBuffer(1, SampleText, 255, 255, 0, 0, 300, JustifyCentre);
}
BENCHMARK(BM_OutlinedText);

void BM_PlainText(benchmark::State& state) {
    UseDummyDrivers();
    TestWorld world(WithVideo | WithFonts);
    if (!world.Ok()) {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    for (auto _ : state)
        TheVisuals->DrawPlainTextOntoScreenBuffer(1, SampleText, 255, 255, 255, 0, 300,
                                                  JustifyCentre);
}
BENCHMARK(BM_PlainText);

void BM_FadeScreenOut(benchmark::State& state) {
    UseDummyDrivers();
    TestWorld world(WithVideo);
    if (!world.Ok()) {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    // The game's own fade tile when it is there, else a black one like it.
    SDL_Surface* tile = access(ImageFiles[FadeTile], R_OK) == 0
                            ? LoadPictureForDisplay(ImageFiles[FadeTile])
                            : nullptr;
    if (!tile) {
        SDL_Surface* made = SDL_CreateRGBSurface(SDL_SWSURFACE, FadeTileStep, FadeTileStep, 32,
                                                 0xFF0000, 0xFF00, 0xFF, 0);
        tile = SDL_DisplayFormat(made);
        SDL_FreeSurface(made);
    }
    TheVisuals->Images[FadeTile] = tile;  // freed with the world
    TheVisuals->ClearScreenBufferWithColor(200, 100, 50);
    for (auto _ : state) TheVisuals->FadeScreenOut();
}
BENCHMARK(BM_FadeScreenOut)->Unit(benchmark::kMillisecond);

// Everything start-up loads from data/, and takes down again untimed.
void BM_LoadEverything(benchmark::State& state) {
    UseDummyDrivers();
    if (access(BackgroundFile, R_OK) != 0 || access(MusicFiles[TitleMusic], R_OK) != 0) {
        state.SkipWithError("data/ is incomplete (run from the build folder)");
        return;
    }
    TestWorld world(WithVideo | WithFonts | WithMixer);
    if (!world.Ok()) {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    Visuals& visuals = *TheVisuals;
    for (TTF_Font*& font : visuals.Fonts) {
        TTF_CloseFont(font);
        font = nullptr;
    }
    for (auto _ : state) {
        bool fonts = OpenFonts();
        int pictures = visuals.LoadImagesIntoMemory();
        int buttons = TheButtons->LoadButtonImages();
        TheAudio->LoadMusic();
        TheAudio->LoadSounds();
        state.PauseTiming();
        if (pictures != 1 || buttons != 1 || !fonts) {
            state.SkipWithError("something did not load");
            break;
        }
        TheAudio->UnloadSounds();
        TheAudio->UnloadMusic();
        TheButtons->UnloadButtonImages();
        visuals.UnloadImagesFromMemory();
        for (TTF_Font*& font : visuals.Fonts) {
            TTF_CloseFont(font);
            font = nullptr;
        }
        TTF_Quit();  // each start-up stage opens the text library once more
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadEverything)->Unit(benchmark::kMillisecond);

// Presenting one finished frame: 0 at scale 1, 1 at scale 2, 2 in the
// full-screen view of a 2560 x 1440 desktop (the X server must be that
// large for the full-screen case; bench/run.sh starts one so).
void BM_PresentFrame(benchmark::State& state) {
    UseDummyDrivers();
    TestWorld world(WithVideo);
    if (!world.Ok()) {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    Visuals& visuals = *TheVisuals;
    visuals.Window = visuals.Screen;  // as start-up leaves a window of scale 1
    visuals.DesktopWidth = 2560;
    visuals.DesktopHeight = 1440;
    visuals.WindowScale = state.range(0) == 1 ? 2 : 1;
    visuals.FullScreen = state.range(0) == 2 ? 1 : 0;
    if (visuals.OpenWindow() != 0) {
        state.SkipWithError("the window could not be opened");
        return;
    }
    // A frame with some of everything: a gradient under a grid of colours.
    SDL_Surface* frame = visuals.Screen;
    for (int y = 0; y < ScreenHeight; y += 8)
        for (int x = 0; x < ScreenWidth; x += 8) {
            SDL_Rect cell = {Sint16(x), Sint16(y), 8, 8};
            SDL_FillRect(frame, &cell, SDL_MapRGB(frame->format, Uint8(x), Uint8(y), Uint8(x ^ y)));
        }
    for (auto _ : state) visuals.PresentFrame();
    visuals.WindowScale = 1;
    visuals.FullScreen = 0;
    visuals.OpenWindow();
    visuals.Window = nullptr;
}
BENCHMARK(BM_PresentFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
