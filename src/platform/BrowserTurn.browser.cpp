// The browser's turn after a frame, given by web/frames.js.
#include "BrowserTurn.h"

// web/frames.js: returns at once after a frame that slept, unless the page
// holds the game for a test.
extern "C" void EndBrowserFrame(unsigned frame, unsigned frameMilliseconds);

void YieldToBrowser(unsigned frame, unsigned frameMilliseconds) {
    EndBrowserFrame(frame, frameMilliseconds);
}
