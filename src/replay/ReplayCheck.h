// ReplayCheck: re-plays a replay by the rules alone — no window, sound
// device or frame clock — and tells whether it comes to what it claims.
#pragma once
#include <string>

#include "Replay.h"

struct ReplayVerdict {
    int ExitStatus;    // 0 matches its claim, 1 plays to another outcome, 2 unreadable/refused
    std::string Line;  // "verified: score S, level L, F frames", the first difference, or the reader's line
    ReplayOutcome Played;
    Uint32 FramesPlayed;
};

// Loads the maze maps from data/boards below the working folder (or the
// installed data folder) once and makes the records the rules need,
// headless.  False with a one-line error.
bool PrepareReplayCheck(std::string& error);
ReplayVerdict CheckReplay(const std::string& bytes);
// Of the two maze maps as loaded at start-up.
Uint64 MazeDataHash();
// "score S, level L, F frames": how a game came out, as the check and a
// watched replay's end both say it.
std::string ReplayOutcomeText(const ReplayOutcome& outcome, Uint32 frames);
