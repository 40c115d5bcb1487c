// Admission: the checks a submission passes before it is queued for a
// re-play — all cheap, all about the ticket it came with.
#pragma once
#include <cstdint>
#include <string>

#include "Replay.h"
#include "Tickets.h"

struct Refusal {
    int Status = 0;       // HTTP status; 0 when admitted
    std::string Line;
};

// The replay must be played from the ticket's seed, in its mode and speed,
// without debug mode, and no faster than the game's own frames allow since
// the ticket was issued (less toleranceMs).
Refusal AdmissionRefusal(const Ticket& ticket, const Replay& replay, int64_t nowMs, int64_t toleranceMs);

// The shortest wall-clock time a game of this many frames at this speed takes.
int64_t PlayingTimeMs(size_t frames, Uint8 speed);
