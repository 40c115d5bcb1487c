// The window in the browser: the page's canvas, which the page enlarges
// and shows in its full-screen view, and which is seen when the browser
// paints it.
#include "WindowShown.h"

#include <emscripten.h>

const bool PageOwnsWindow = true;

// web/frames.js: returns once the browser has painted the canvas.
extern "C" void WaitForBrowserPaint();

void AskPageForFullScreen() {
    EM_ASM({ if (window.munchorPage) window.munchorPage.toggleFullScreen(); });
}

void WaitUntilPresentedSeen() { WaitForBrowserPaint(); }
