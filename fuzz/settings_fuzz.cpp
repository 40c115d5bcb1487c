// Feeds arbitrary bytes to the settings file's reader.  Whatever it reads,
// writing it out and reading that back must give the same text again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Audio.h"
#include "Game.h"
#include "SavedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!TheGame) TheGame = new Game();
    if (!TheAudio) TheAudio = new Audio();
    ParseSettingsText(std::string(reinterpret_cast<const char*>(data), size));
    std::string written = FormatSettingsText();
    ParseSettingsText(written);
    if (FormatSettingsText() != written) abort();
    return 0;
}
