// The program's end in the browser: the page shows its "play again" cover.
#include "ProgramEnd.h"

#include <cstdio>

#include <emscripten.h>

int FinishProgram(int status) {
    fflush(stdout);
    EM_ASM({ if (window.munchorPage) window.munchorPage.gameEnded($0); }, status);
    return status;
}
