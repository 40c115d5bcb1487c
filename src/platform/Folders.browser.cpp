// Folders in the browser: the saved files live in the page's own file
// system, one folder of it, kept in the browser's IndexedDB by
// web/saves.js.  All three folders are that one; a browser has no folder
// shared by the machine's players.
#include "Folders.h"

#include <emscripten.h>

const char* SharedGamesFolder = nullptr;

namespace {
const char* const WebSaveFolder = "/munchor-vesper/";

EM_ASYNC_JS(int, OpenWebSaves, (const char* folder), {
    if (typeof MunchorSaves === 'undefined') return 0;
    return await MunchorSaves.open(UTF8ToString(folder));
});

bool FindWebSaveFolder(std::string& folder) {
    static bool opened = OpenWebSaves(WebSaveFolder) != 0;
    if (!opened) return false;
    folder = WebSaveFolder;
    return true;
}
}  // namespace

bool FindSettingsFolder(std::string& folder) { return FindWebSaveFolder(folder); }
bool FindHighScoreFolder(std::string& folder) { return FindWebSaveFolder(folder); }
bool FindPlayersHighScoreFolder(std::string& folder) { return FindWebSaveFolder(folder); }

void OpenSavedFilesStore() {
    std::string folder;
    FindWebSaveFolder(folder);
}
