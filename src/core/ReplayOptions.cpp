// ReplayOptions: --verify and --replay.  The file is read before the
// program enters its data folder (the path is the player's), at most one
// byte more than a replay may hold.
#include "ReplayOptions.h"

#include <cstdio>

#include "Control.h"
#include "Files.h"
#include "Game.h"
#include "InstalledData.h"
#include "Main.h"
#include "Recording.h"
#include "ReplayCheck.h"
#include "Screens.h"

namespace {
const Uint32 StartPageFrames = 40;  // the game-start page shows this long before the start press
const int FastestPace = 8;          // play frames a shown frame at most
const Uint8 HoldKey = ' ';

int Pace = 1;
bool Held = false;
bool Prepared = false;  // the watched game's start page is set
Uint8 LastKey = 0;
Uint32 StartPageShown = 0;

bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& error) {
    std::string failure;
    if (ReadFileUpTo(path, false, LargestReplayBytes + 1, bytes, &failure)) return true;
    error = failure.empty() ? path + ": no such file" : failure;
    return false;
}

// Nothing of the viewer's devices reaches the game.
void ClearDevicesInput() {
    Control& c = *TheControl;
    for (int slot = 0; slot < InputDeviceCount; slot++)
        c.Direction[slot] = c.ActionOne[slot] = c.ActionTwo[slot] = 0;
    c.KeyCharacter = 0;
}
}  // namespace

int VerifyReplayFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadReplayFile(path, bytes, error)) {
        printf("%s\n", error.c_str());
        return 2;
    }
    if (!EnterInstalledDataFolder() || !PrepareReplayCheck(error)) {
        printf("%s\n", error.empty() ? "cannot enter the game's data folder" : error.c_str());
        return 2;
    }
    ReplayVerdict verdict = CheckReplay(bytes);
    printf("%s\n", verdict.Line.c_str());
    return verdict.ExitStatus;
}

int WatchReplayFile(const CommandLineOptions& options) {
    std::string bytes, error;
    Replay replay;
    if (!ReadReplayFile(options.ReplayFile, bytes, error) || !ParseReplay(bytes, replay, error)) {
        fprintf(stderr, "munchor-vesper: %s: %s\n", options.ReplayFile.c_str(), error.c_str());
        return 2;
    }
    if (!EnterInstalledDataFolder()) {
        fprintf(stderr, "munchor-vesper: cannot enter the game's data folder\n");
        return 1;
    }
    WatchReplay(replay);
    return RunGame(options);
}

bool PrepareWatchedGame() {
    const Replay& replay = WatchedReplay();
    if (replay.MazeHash != MazeDataHash()) {
        fprintf(stderr, "munchor-vesper: the replay was played on other maze maps\n");
        return false;
    }
    Game& game = *TheGame;
    game.GameMode = replay.GameMode;
    game.GameSpeed = replay.GameSpeed;
    game.ApplyGameSpeed();
    game.ScreenToDisplay = ScreenId::NewGameScreen;
    game.ScreenIsDrawn = 0;
    Prepared = true;
    return true;
}

void RunWatchedFrame() {
    Game& game = *TheGame;
    Control& c = *TheControl;
    // A browser shows its first page for a frame while the rest of the
    // data still arrives, before the watched game is prepared.
    if (!Prepared) {
        ClearDevicesInput();
        if (ScreenHandler handler = HandlerForScreen(game.ScreenToDisplay)) handler();
        return;
    }
    const Uint8 key = c.KeyCharacter;
    if (key == HoldKey && LastKey != HoldKey) Held = !Held;
    LastKey = key;
    if (c.Direction[AnyDevice] == InputRight) Pace = Pace >= FastestPace ? 1 : Pace * 2;
    ClearDevicesInput();

    if (game.ScreenToDisplay == ScreenId::NewGameScreen) {
        if (++StartPageShown >= StartPageFrames) c.ActionOne[AnyDevice] = 1;
        NewGameScreen();
    } else if (!Held) {
        for (int tick = 0; tick < Pace && GameBeingRecorded(); tick++) {
            const Uint8 screen = game.ScreenToDisplay;
            ReplayInput input;
            WatchedInput(GameFramesSoFar(), input);
            if (screen == ScreenId::PlayingGameScreen) {
                c.Direction[AnyDevice] = input.Direction;
                c.KeyCharacter = input.KeyCharacter;
            }
            if (ScreenHandler handler = HandlerForScreen(screen)) handler();
            RecordGameFrame(screen);
        }
        // The watched game's end says how it came out here, in the words
        // of --verify, so that a replay watched in another build can be
        // held against the same file's check.
        if (!GameBeingRecorded()) {
            printf("watched: %s\n",
                   ReplayOutcomeText(GameOutcomeSoFar(), GameFramesSoFar()).c_str());
            game.QuitGame = 1;
        }
    }
    // The replay's input has already been through the in-game keys' deaf
    // frames; the viewer's keys are never deaf.
    c.InputDelay = 0;
}
