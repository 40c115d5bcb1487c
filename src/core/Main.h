// The program's spine: start-up, one frame of the loop, shutdown.
#pragma once
#include "SDL.h"

#include "CommandLine.h"

// Start-up steps 1 to 20; 0 when the game is ready, -1 after a failure line.
int StartUp(const CommandLineOptions& options = CommandLineOptions());
// One frame: input, the current screen, music, pacing, statistics, flip.
void RunFrame();
// Save the files and take everything down; returns the exit code 0.
int ShutDown();
// The whole program.
int RunGame(const CommandLineOptions& options = CommandLineOptions());

// The frame-rate average of the last ten one-second samples.
Uint16 AverageFramesPerSecond();

// Where the frame loop reads the clock and sleeps.  The game uses SDL;
// a test drives the loop with its own clock.
struct FrameClock {
    Uint32 (*GetTicks)();
    void (*Delay)(Uint32 milliseconds);
};
extern const FrameClock* ClockFrom;

// The screen handler for a ScreenId, or null for ids without a screen.
typedef void (*ScreenHandler)();
ScreenHandler HandlerForScreen(Uint8 screen);
