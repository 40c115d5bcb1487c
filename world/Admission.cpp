// Admission: a ticket's promises checked against the replay it came with.
#include "Admission.h"

#include <cstring>

#include "Game.h"
#include "Names.h"
#include "RandomDraws.h"

namespace {
// Two generator states match only when the whole table and both the front and rear positions are
// equal, so the replay must start from exactly the state the ticket's seed gives.
bool SameState(const RandomState& a, const RandomState& b) {
    return memcmp(a.Table, b.Table, sizeof a.Table) == 0 && a.Front == b.Front && a.Rear == b.Rear;
}
}  // namespace

// A speed byte of 3 or more is read as DefaultGameSpeed, so only speeds below 3 index
// FrameDelayForSpeed directly; the result is frames times that speed's frame delay, e.g. 1000
// frames at a 20 ms delay need 20000 ms.
int64_t PlayingTimeMs(size_t frames, Uint8 speed) {
    return int64_t(frames) * int64_t(FrameDelayForSpeed[speed < 3 ? speed : DefaultGameSpeed]);
}

// Checks run in order and the first failure is the answer; a Refusal with Status 0 means admitted.
Refusal AdmissionRefusal(const Ticket& ticket, const Replay& replay, int64_t nowMs, int64_t toleranceMs) {
    if (replay.GameMode != ticket.GameMode)
        return {422, std::string("replay is a ") + GameModeWord(replay.GameMode) + " game, the ticket is for " +
                         GameModeWord(ticket.GameMode)};
    if (replay.GameSpeed != ticket.GameSpeed)
        return {422, std::string("replay was played at ") + GameSpeedWord(replay.GameSpeed) +
                         " speed, the ticket is for " + GameSpeedWord(ticket.GameSpeed)};
    if (!SameState(replay.Generator, RandomStateForSeed(ticket.Seed)))
        return {422, "replay was not played from the ticket's seed"};
    if (replay.DebugUsed) return {422, "replay used debug mode"};
    if (replay.Frames.empty()) return {422, "replay holds no frames"};
    int64_t needed = PlayingTimeMs(replay.Frames.size(), replay.GameSpeed);
    int64_t taken = nowMs - ticket.IssuedMs;
    // With needed 60000 ms and tolerance 2000 ms, a ticket 57000 ms old is refused and one 58500
    // ms old passes; the empty-frames check above keeps needed above zero.
    if (taken < needed - toleranceMs)
        return {422, "game came in too fast: " + std::to_string(replay.Frames.size()) + " frames take " +
                         std::to_string(needed / 1000) + " s to play, the ticket is " + std::to_string(taken / 1000) +
                         " s old"};
    return {};
}
