// One whole play frame: the rules of play and the playfield drawn with the
// actors, the mini map and the score, on a 640 x 640 surface of 32 bits
// with the real tile pictures.  Runs without a display (dummy video).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Control.h"
#include "Game.h"
#include "PlayRules.h"
#include "RandomDraws.h"
#include "TestWorld.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {

// The dummy display is 8 bits: give every tile picture the bench
// surface's format so each blit is a plain 32-bit copy, as on a desktop.
void ConvertPictures(SDL_PixelFormat* format) {
    Tiles& t = *TheTiles;
    auto convert = [format](SDL_Surface*& image, bool keyed) {
        if (!image) return;
        SDL_Surface* converted = SDL_ConvertSurface(image, format, SDL_SWSURFACE);
        SDL_FreeSurface(image);
        image = converted;
        if (image && keyed)
            SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 255, 255, 255));
    };
    for (SDL_Surface*& image : t.TileImage) convert(image, false);
    for (SDL_Surface*& image : t.SpriteImage) convert(image, true);
}

void PlayFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TestWorld world(WithVideo | WithFonts | WithTiles);
    if (!world.Ok()) {
        state.SkipWithError(world.Error.c_str());
        return;
    }
    SDL_Surface* display = TheVisuals->Screen;
    SDL_Surface* canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 32,
                                               0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    ConvertPictures(canvas->format);
    TheVisuals->Screen = canvas;

    Tiles& t = *TheTiles;
    TheGame->GameMode = 1;
    TheGame->DisplayPlayfieldMap = 1;
    TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
    t.ResetPlaySession();
    t.ResetActors(0);
    StartMaze();
    srand(7);
    SeedRandomDraws(7);

    long frame = 0;
    for (auto _ : state) {
        TheControl->Direction[AnyDevice] = frame % 9 == 0 ? Uint8(rand() % 4 + 1) : InputNone;
        if (!RunPlayRules()) {
            t.ResetActors(0);
            TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
        }
        PlayfieldPlan plan;
        t.PlanPlayfieldFrame(1, plan);
        t.DrawPlayfield(plan);
        benchmark::DoNotOptimize(canvas->pixels);
        frame++;
    }

    TheVisuals->Screen = display;
    SDL_FreeSurface(canvas);
}

}  // namespace

BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
