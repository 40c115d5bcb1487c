// The game's data in the browser: web/loader.js brings it in parts.
#include "GameDataArrival.h"

#include <emscripten.h>

const bool DataArrivesLate = true;

namespace {
// The loader's promises of the data the first page needs, and of the data
// the game needs beyond it.
EM_ASYNC_JS(void, WaitForFirstPageFiles, (), {
    if (Module.munchorFirstPage) await Module.munchorFirstPage;
});
EM_ASYNC_JS(void, WaitForBrowserData, (), {
    if (Module.munchorGameData) await Module.munchorGameData;
});
}  // namespace

void WaitForFirstPageData() { WaitForFirstPageFiles(); }
void WaitForGameData() { WaitForBrowserData(); }
