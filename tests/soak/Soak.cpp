// The soak: the whole game driven without frame delay through many
// thousands of frames of random play — every menu, fades, games, deaths,
// track changes, name entry — on SDL's dummy drivers.  It fails on any
// sanitizer report (in the sanitizer build) and when memory keeps growing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FakeInput.h"
#include "Game.h"
#include "Main.h"
#include "TestWorld.h"
#include "Tiles.h"

namespace {

Uint32 Ticks() { return SDL_GetTicks(); }
void NoDelay(Uint32) {}
const FrameClock Flat = {Ticks, NoDelay};

// Keys the monkey may press: no Escape, so only the Exit button quits, and
// that is undone below so the soak runs on.  F11 switches the view back and
// forth at whatever screen is showing.
const SDLKey MonkeyKeys[] = {
    SDLK_UP, SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z, SDLK_z, SDLK_x,
    SDLK_SPACE, SDLK_RETURN, SDLK_p, SDLK_a, SDLK_BACKSPACE, SDLK_KP_PLUS, SDLK_F11,
};

}  // namespace

int main(int argc, char** argv) {
    long frames = argc > 1 ? atol(argv[1]) : 100000;
    char home[] = "/tmp/munchor-soak-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("XDG_DATA_HOME", "", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);

    ClockFrom = &Flat;
    if (StartUp() != 0) {
        fprintf(stderr, "soak: start-up failed\n");
        return 1;
    }
    FakeInput input;
    FakeDevices& devices = input.Devices;
    srand(12345);

    long memoryAtWarmUp = 0;
    long screensSeen[16] = {};
    SDLKey held = SDLK_UNKNOWN;
    int holdFrames = 0;
    for (long frame = 0; frame < frames; frame++) {
        if (holdFrames > 0 && --holdFrames == 0) {
            devices.KeyUp(held);
            held = SDLK_UNKNOWN;
        } else if (held == SDLK_UNKNOWN && rand() % 6 == 0) {
            held = MonkeyKeys[rand() % (sizeof MonkeyKeys / sizeof MonkeyKeys[0])];
            holdFrames = 1 + rand() % 4;
            devices.KeyDown(held);
        }
        if (rand() % 400 == 0) {  // a click somewhere now and then
            devices.MouseX = rand() % 640;
            devices.MouseY = rand() % 640;
            devices.MouseButtons = SDL_BUTTON_LMASK;
        } else {
            devices.MouseButtons = 0;
        }
        RunFrame();
        TheGame->QuitGame = 0;
        screensSeen[TheGame->ScreenToDisplay & 15]++;
        if (frame == frames / 5) memoryAtWarmUp = ResidentKilobytes();
    }
    long memoryAtEnd = ResidentKilobytes();
    ShutDown();

    printf("soak: %ld frames; resident memory %ld kB after warm-up, %ld kB at the end\n", frames,
           memoryAtWarmUp, memoryAtEnd);
    printf("soak: frames per screen:");
    for (int id = 0; id < 16; id++)
        if (screensSeen[id]) printf(" %d:%ld", id, screensSeen[id]);
    printf("\n");
    std::string cleanup = std::string("rm -rf ") + home;
    if (system(cleanup.c_str()) != 0) return 2;

    // In a sanitizer build freed memory sits in quarantine and resident size
    // grows regardless; the leak checker at exit judges there instead.
#if defined(MUNCHOR_SANITIZED)
    const long allowedGrowthKb = 1L << 30;
#else
    const long allowedGrowthKb = 8 * 1024;
#endif
    if (memoryAtEnd - memoryAtWarmUp > allowedGrowthKb) {
        fprintf(stderr, "soak: memory grew by %ld kB\n", memoryAtEnd - memoryAtWarmUp);
        return 1;
    }
    const Uint8 mustVisit[] = {2, 3, 4, 5, 6, 14};
    for (Uint8 id : mustVisit) {
        if (!screensSeen[id]) {
            fprintf(stderr, "soak: never reached screen %d\n", id);
            return 1;
        }
    }
    return 0;
}
