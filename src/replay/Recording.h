// Recording: the game being played kept as a Replay, from the start press
// on the game-start page to the frame the game-over page hands over; the
// last finished game's replay; the seed a world table asks for; and the
// replay being watched, whose input stands in for the devices'.
#pragma once
#include "Replay.h"

// The next game started on the game-start page draws from this seed
// instead of the run's generator (the world table's ticket); cleared when
// that game starts.
void UseSeedForNextGame(unsigned seed);
// The last finished game's replay (empty Frames when none yet this run);
// valid from the frame the game-over page hands over until the next game
// starts.
const Replay& LastReplay();
bool LastReplayFinished();
// Called when a game finishes, with its replay: for keeping it (table rows,
// the world client).  Null by default.
extern void (*ReplayFinishedHook)(const Replay&);

// Driven by the game: the start press begins a game (the generator seeded,
// restored from the watched replay, or as the run left it, then kept),
// and each frame of a game in progress is kept after its screen ran.
void BeginRecordedGame();
void RecordGameFrame(Uint8 screenBefore);

// Watching: the game started next plays this replay's input and generator
// (nothing is recorded meanwhile).  WatchedInput gives frame's input, false
// past the end; WatchingReplay is true while one is set.
void WatchReplay(const Replay& replay);
void StopWatchingReplay();
bool WatchingReplay();
const Replay& WatchedReplay();
bool WatchedInput(Uint32 frame, ReplayInput& input);
// The game in progress (recorded or watched): true from its start press to
// its hand-over; its frames so far; its outcome so far, the deaths as they
// came and the rest as the records hold it now.
bool GameBeingRecorded();
Uint32 GameFramesSoFar();
ReplayOutcome GameOutcomeSoFar();
