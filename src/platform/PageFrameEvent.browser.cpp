// The page's frame event: a "munchor-report" event on the window.
#include "PageFrameEvent.h"

#include <emscripten.h>

// web/surfaces.js: puts the frame presented last on the page's canvas, if
// it is not there yet; whoever hears of a frame may look at it.
extern "C" void ShowPresentedFrame();

void TellPageOfFrame(const char* line) {
    ShowPresentedFrame();
    EM_ASM({
        var text = UTF8ToString($0);
        var screen = text.slice(text.indexOf(' ') + 1);
        if (screen !== 'exit') Module.munchorScreen = screen;
        window.dispatchEvent(new CustomEvent('munchor-report', { detail: text }));
    }, line);
}
