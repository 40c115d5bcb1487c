// world_test_replay SEED MODE SPEED [debug|claim-more|reseed]: a genuine replay for
// the server's tests, recorded by the game itself: the real frame loop (on
// SDL's dummy drivers, with a clock of its own so no frame waits) plays a
// game from the ticket's seed with a scripted player who turns now and
// then, until the game hands its replay over.  "debug" turns debug mode on
// for a while during play; "claim-more" makes the replay claim 10 points more than it
// made.  Writes the replay file to standard output, "frames F score S" to
// standard error.  Run it where data/ is, with a home of its own.
// "reseed" plays nothing: it reads a replay on standard input and writes it
// back with the generator the SEED gives, a game that passes the ticket's
// checks at once and is judged by the re-play alone (cheap to make by the
// hundred).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FakeInput.h"
#include "Game.h"
#include "Main.h"
#include "RandomDraws.h"
#include "Recording.h"
#include "ReplayCheck.h"

namespace {
Uint32 Now = 100000;
Uint32 TestTicks() { return Now; }
void TestDelay(Uint32 ms) { Now += ms; }
const FrameClock TestClock = {TestTicks, TestDelay};

const int LongestRun = 200000;   // frames
const int TurnEvery = 37;        // frames between the scripted player's turns
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: world_test_replay SEED MODE SPEED [debug|claim-more]\n");
        return 2;
    }
    std::string change = argc > 4 ? argv[4] : "";
    if (change == "reseed") {
        std::string bytes, error;
        char buffer[65536];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, stdin)) > 0;) bytes.append(buffer, got);
        Replay replay;
        if (!ParseReplay(bytes, replay, error)) {
            fprintf(stderr, "world_test_replay: %s\n", error.c_str());
            return 1;
        }
        replay.Generator = RandomStateForSeed(unsigned(strtoul(argv[1], nullptr, 10)));
        bytes = FormatReplay(replay);
        fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    // Standard output is the replay's: the game's own lines go to standard error.
    FILE* out = fdopen(dup(fileno(stdout)), "wb");
    dup2(fileno(stderr), fileno(stdout));
    if (StartUp() != 0) return 2;
    ClockFrom = &TestClock;
    FakeInput input;
    Game& game = *TheGame;
    game.GameMode = Uint8(atoi(argv[2]));
    game.GameSpeed = Uint8(atoi(argv[3]));
    game.ApplyGameSpeed();
    UseSeedForNextGame(unsigned(strtoul(argv[1], nullptr, 10)));
    game.ScreenToDisplay = ScreenId::NewGameScreen;
    game.ScreenIsDrawn = 0;

    const SDLKey turns[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
    int started = -1;
    for (int frame = 0; frame < LongestRun && !(started >= 0 && LastReplayFinished()); frame++) {
        for (SDLKey key : turns) input.Devices.Keys[key] = 0;
        if (frame == 2) input.Devices.KeyDown(SDLK_z);
        if (frame == 3) input.Devices.KeyUp(SDLK_z);
        if (started < 0 && GameBeingRecorded()) started = frame;
        if (started >= 0) {
            input.Devices.Keys[turns[(frame / TurnEvery) % 4]] = 1;
            // Debug mode on for a while (no life is lost meanwhile), then off again so the game can end.
            if (change == "debug" && (frame == started + 50 || frame == started + 150)) input.Devices.KeyDown(SDLK_d);
            if (change == "debug" && (frame == started + 51 || frame == started + 151)) input.Devices.KeyUp(SDLK_d);
        }
        RunFrame();
    }
    if (!LastReplayFinished()) {
        fprintf(stderr, "world_test_replay: the game did not end\n");
        return 1;
    }
    Replay replay = LastReplay();
    if (change == "claim-more") {
        replay.Outcome.Score += 10;
        if (!replay.Outcome.ScoreChanges.empty()) replay.Outcome.ScoreChanges.back().Score += 10;
    }
    std::string bytes = FormatReplay(replay);
    fprintf(stderr, "frames %zu score %u\n", replay.Frames.size(), unsigned(LastReplay().Outcome.Score));
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    return 0;
}
