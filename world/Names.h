// Names: the words the world table's API uses for game modes and speeds, and
// the rule for a player's name (the game's own name entry: its letters, its
// length).
#pragma once
#include <string>

#include "SDL_types.h"

// "standard" and "chasing" for game modes 0 and 1; "slow", "normal", "fast"
// for speeds 0..2.  False for any other word.
bool GameModeFromWord(const std::string& word, Uint8& mode);
bool GameSpeedFromWord(const std::string& word, Uint8& speed);
const char* GameModeWord(Uint8 mode);
const char* GameSpeedWord(Uint8 speed);

// A name the game's name entry could have typed: 1 to NameLength of the
// characters its keys type.  Otherwise false with one line saying why.
bool PlayerNameAllowed(const std::string& name, std::string& error);
