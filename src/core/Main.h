// The program's spine: start-up, one frame of the loop, shutdown.
#pragma once
#include "SDL.h"

#include "CommandLine.h"

// Start-up: SDL, the seven records, the window, the fonts, the pictures and
// buttons, the sound, the joysticks, the playfield's pictures and maze maps,
// the saved files and the frame counter, in this order.  0 when the game is
// ready, -1 after a failure line.
int StartUp(const CommandLineOptions& options = CommandLineOptions());

// Start-up's stages, each writing its progress line; those that can fail
// return false after writing their failure line.
bool StartSdl();           // every subsystem, or all but sound
void CreateRecords();      // the seven records behind TheVisuals, TheGame, ...
// Caption, icon, and the window as remembered or as the command line asks.
bool SetUpWindow(const CommandLineOptions& options = CommandLineOptions());
bool OpenFonts();          // the text library and both fonts into TheVisuals
bool LoadPicturesAndButtons();
void StartSound();         // the mixer, then the music and sounds; silent without a device
void OpenJoysticks();      // up to two
bool PreparePlayfield();   // the dimmed background, tile pictures, both maze maps checked
void StartFrameCounter();  // the frames-per-second ring, empty
// One frame: input, the current screen, music, pacing, statistics, flip,
// and the frame's end told to the platform (FrameEnded: the report, and in
// the browser the page, the saves of what changed and the browser's turn).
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
// The screen's name as in ScreenId ("TitleScreen"), or "NoScreen".
const char* NameForScreen(Uint8 screen);
