// Replay: one finished game as its file keeps it — the generator's state at
// the game's first frame, the mode, speed and maze, each frame's input the
// play screens read, and the outcome the game claims.  Writing and reading
// the file's bytes; no SDL here beyond its integer types.
#pragma once
#include <string>
#include <vector>

#include "SDL_stdinc.h"

#include "RandomDraws.h"

const Uint16 ReplayFormatVersion = 1;
const size_t LargestReplayBytes = 1 << 20;  // 1 MB
const Uint32 LargestReplayFrames = 200000;
// The game version a replay written here names.
const char* const ReplayGameVersion = "5.0";

// What the play screens read in one frame: the any-device direction (an
// InputDirection) and the key character.
struct ReplayInput {
    Uint8 Direction;
    Uint8 KeyCharacter;
};

// A frame whose play changed the score, and the score after it.
struct ReplayScoreChange {
    Uint32 Frame;
    Uint32 Score;
};

struct ReplayOutcome {
    Uint32 Score;
    Uint8 Level;
    Uint8 Lives;
    Uint32 PelletsEaten;
    std::vector<Uint32> DeathFrames;  // frame index of each death
    // Every change of the score on its way there, so that a check names
    // the very frame where a game stops playing as claimed.
    std::vector<ReplayScoreChange> ScoreChanges;
};

struct Replay {
    Uint16 Version;           // ReplayFormatVersion when written here
    std::string GameVersion;  // "5.0"
    RandomState Generator;    // the ghosts' generator at the game's first frame
    Uint8 GameMode, GameSpeed;
    Uint64 MazeHash;          // MazeDataHash() of the two maze maps the game was played on
    Uint8 DebugUsed;          // 1 when debug mode (no lives lost) was on at any frame
    std::vector<ReplayInput> Frames;
    ReplayOutcome Outcome;    // what the game claims it came to
};

// The file's bytes.
std::string FormatReplay(const Replay& replay);
// Reads a file's bytes; false with one line in error (the replay then
// holds nothing to rely on).  Never allocates more than the caps allow.
bool ParseReplay(const std::string& bytes, Replay& replay, std::string& error);
