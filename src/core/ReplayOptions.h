// ReplayOptions: the program's two ways with a replay file — checking it
// without a window (--verify) and watching it in the window (--replay) —
// and the watched game's frames in the loop.
#pragma once
#include <string>

#include "CommandLine.h"

// Re-plays the file by the rules alone and prints one line: the verdict,
// or why the file cannot be checked.  Returns the exit status (0, 1, 2).
int VerifyReplayFile(const std::string& path);
// Opens the window and plays the file's game from the game-start page to
// the game-over page, then ends.  Saves nothing.  Returns the exit status:
// 2 after one line when the file cannot be watched.
int WatchReplayFile(const CommandLineOptions& options);

// After start-up, while a replay is watched: the game-start page in the
// replay's mode and speed.  False, after one line, when the replay was
// played on other maze maps.
bool PrepareWatchedGame();
// One frame of the loop while a replay is watched, in place of the screen
// dispatch: the viewer's Space holds the game and the right arrow doubles
// its pace (1, 2, 4, 8, then 1 again); nothing else of the devices reaches
// the game, whose play frames read the replay's input.  The start page
// shows for a moment, then starts the game; the hand-over of the game-over
// page ends the program.
void RunWatchedFrame();
