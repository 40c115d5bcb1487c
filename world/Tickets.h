// Tickets: a game's permission to enter the world table.  The server picks
// the seed, the player picks mode and speed; the server signs the lot with
// its key (HMAC-SHA256) and reads it back from the submission, so no ticket
// needs to be kept until one is used.
#pragma once
#include <cstdint>
#include <string>

#include "SDL_types.h"

const int64_t TicketLifetimeMs = 60 * 60 * 1000;
const size_t TicketKeyBytes = 32;

struct Ticket {
    std::string Id;      // 32 hex digits, random
    Uint32 Seed;
    Uint8 GameMode, GameSpeed;
    int64_t IssuedMs;    // milliseconds since 1970, the issuing server's clock
};

// A fresh ticket: random id and seed.
Ticket IssueTicket(Uint8 mode, Uint8 speed, int64_t nowMs);
// "payload.signature", both URL-safe base64.
std::string SignTicket(const Ticket& ticket, const std::string& key);
// True for a ticket this key signed, not expired at nowMs; otherwise one line.
bool ReadTicket(const std::string& text, const std::string& key, int64_t nowMs, Ticket& ticket,
                std::string& error);

// The key file: made with mode 0600 and fresh random bytes when missing;
// refused when group or others may read it.  False with one line.
bool LoadTicketKey(const std::string& path, std::string& key, std::string& error);
