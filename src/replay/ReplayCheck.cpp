// ReplayCheck: a replay re-played by the play screens' own rule ticks, with
// no window, sound device or frame clock, and its outcome compared with
// its claim.
#include "ReplayCheck.h"

#include "Tiles.h"

namespace {
const Uint64 HashStart = 14695981039346656037ull;  // FNV-1a, 64 bits
const Uint64 HashPrime = 1099511628211ull;

void HashValues(Uint64& hash, const Uint32 values[MazeSize][MazeSize]) {
    for (int y = 0; y < MazeSize; y++)
        for (int x = 0; x < MazeSize; x++)
            for (int byte = 0; byte < 4; byte++) {
                hash ^= (values[y][x] >> (8 * byte)) & 0xFF;
                hash *= HashPrime;
            }
}
}  // namespace

Uint64 MazeDataHash() {
    Uint64 hash = HashStart;
    if (!TheTiles) return hash;
    HashValues(hash, TheTiles->StartUpTileValues);
    HashValues(hash, TheTiles->StartUpReturnValues);
    return hash;
}

bool PrepareReplayCheck(std::string& error) {
    error = "not built yet";
    return false;
}

ReplayVerdict CheckReplay(const std::string&) {
    ReplayVerdict verdict;
    verdict.ExitStatus = 2;
    verdict.Line = "not built yet";
    verdict.Played = ReplayOutcome();
    verdict.FramesPlayed = 0;
    return verdict;
}
