// The game's data in the browser: web/loader.js brings it in parts.
#include "GameData.h"

#include <emscripten.h>

const bool DataArrivesLate = true;

namespace {
// The loader's promise of the data the game needs beyond its first page.
EM_ASYNC_JS(void, WaitForBrowserData, (), {
    if (Module.munchorGameData) await Module.munchorGameData;
});
}  // namespace

void WaitForGameData() { WaitForBrowserData(); }
