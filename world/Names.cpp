// Names: modes, speeds and players' names as the API writes them.
#include "Names.h"

#include "Control.h"
#include "FrontEnd.h"

namespace {
// A word's position is the mode or speed number it stands for: "chasing" is mode 1.
const char* const ModeWords[] = {"standard", "chasing"};
const char* const SpeedWords[] = {"slow", "normal", "fast"};

// A linear search; N comes from the array's own type.
template <size_t N>
bool WordIndex(const char* const (&words)[N], const std::string& word, Uint8& index) {
    for (size_t i = 0; i < N; i++)
        if (word == words[i]) {
            // On false, index is left as it was.
            index = Uint8(i);
            return true;
        }
    return false;
}
}  // namespace

bool GameModeFromWord(const std::string& word, Uint8& mode) { return WordIndex(ModeWords, word, mode); }
bool GameSpeedFromWord(const std::string& word, Uint8& speed) { return WordIndex(SpeedWords, word, speed); }
// The bounds 2 and 3 match the lengths of ModeWords and SpeedWords; any larger number gives
// "unknown" instead of reading past the array.
const char* GameModeWord(Uint8 mode) { return mode < 2 ? ModeWords[mode] : "unknown"; }
const char* GameSpeedWord(Uint8 speed) { return speed < 3 ? SpeedWords[speed] : "unknown"; }

bool PlayerNameAllowed(const std::string& name, std::string& error) {
    // The length is counted in chars, not in displayed characters.
    if (name.empty() || name.size() > NameLength) {
        error = "name must have 1 to " + std::to_string(NameLength) + " characters";
        return false;
    }
    // Each char is cast to Uint8 first, so bytes above 127 are not passed as negative values.
    for (char c : name)
        if (!NameCharacter(Uint8(c))) {
            error = "name may hold only letters, digits, spaces and +";
            return false;
        }
    return true;
}
