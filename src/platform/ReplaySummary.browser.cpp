// The page's window onto the game's replay reader: the list of kept
// replays (web/kept-replays.js) hands a file's bytes here and shows what
// the game's own reader (ParseReplay) makes of them, so that the page never
// reads the format itself.  There is no desktop side: only the page lists
// replays.
#include <cstdio>
#include <string>

#include "Replay.h"

// The fields the list shows, as one line of JSON: {"mode":0,"speed":1,
// "debug":false,"score":4520,"level":3,"frames":24000}, mode and speed as
// the file numbers them.  Null for bytes that are not a whole replay this
// game reads: the list leaves those out.  The line lasts until the next
// call.  Exported to the page by web/WebBuild.cmake.
extern "C" const char* ReadReplaySummary(const Uint8* bytes, size_t size) {
    static char summary[160];
    // Refused before the copy below, so that a huge file costs nothing more.
    if (!bytes || size > LargestReplayBytes) return nullptr;
    Replay replay;
    std::string error;
    if (!ParseReplay(std::string(reinterpret_cast<const char*>(bytes), size), replay, error))
        return nullptr;
    snprintf(summary, sizeof summary,
             "{\"mode\":%u,\"speed\":%u,\"debug\":%s,\"score\":%u,\"level\":%u,\"frames\":%u}",
             unsigned(replay.GameMode), unsigned(replay.GameSpeed),
             replay.DebugUsed ? "true" : "false", unsigned(replay.Outcome.Score),
             unsigned(replay.Outcome.Level), unsigned(replay.Frames.size()));
    return summary;
}
