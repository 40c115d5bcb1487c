// Feeds arbitrary bytes to the high-score file's reader.  Every name must
// stay terminated within its field, and writing the tables out and reading
// them back must give the same text again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Game.h"
#include "SavedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!TheGame) TheGame = new Game();
    ParseHighScoresText(std::string(reinterpret_cast<const char*>(data), size));
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = 0; row < HighScoreRows; row++)
            if (!memchr(TheGame->HighScoreNames[mode][row], 0, HighScoreNameSize)) abort();
    std::string written = FormatHighScoresText();
    ParseHighScoresText(written);
    if (FormatHighScoresText() != written) abort();
    return 0;
}
