// The page's pause flag: Module.munchorPaused.
#include "PagePauseFlag.h"

#include <emscripten.h>

void ShowPageGamePaused(bool paused) {
    EM_ASM({ Module.munchorPaused = !!$0; }, paused ? 1 : 0);
}
