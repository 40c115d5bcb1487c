// Feeds arbitrary bytes to the replay reader, as they come and with their
// checksum made right (so that the fields behind it are reached); a replay
// it takes is re-played by the check, on the maps of data/boards below
// the working folder when they are there.  Neither may crash, hang or
// allocate beyond the caps.
#include <string>

#include "Recording.h"
#include "Replay.h"
#include "ReplayCheck.h"

namespace {
const size_t ChecksumBytes = 8;
const size_t LongestChecked = 20000;  // frames: keeps each run short
bool MapsReady = false;

std::string WithChecksum(std::string bytes) {
    if (bytes.size() < ChecksumBytes) return bytes;
    Uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i + ChecksumBytes < bytes.size(); i++) {
        hash ^= Uint8(bytes[i]);
        hash *= 1099511628211ull;
    }
    for (size_t i = 0; i < ChecksumBytes; i++)
        bytes[bytes.size() - ChecksumBytes + i] = char((hash >> (8 * i)) & 0xFF);
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        std::string error;
        MapsReady = PrepareReplayCheck(error);
        ready = true;
    }
    if (size > LargestReplayBytes + 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    ParseReplay(bytes, replay, error);
    if (!ParseReplay(WithChecksum(bytes), replay, error)) return 0;
    if (!MapsReady || replay.Frames.size() > LongestChecked) return 0;
    replay.MazeHash = MazeDataHash();
    CheckReplay(FormatReplay(replay));
    return 0;
}
