// The frame report in the browser: the test report is a list in the page,
// the page hears of every frame, and the browser paints it before the next
// one runs.
#include "FrameReport.h"

#include <cstdlib>

#include <emscripten.h>

namespace {
// Whether the page asked for the report (with report=1 in its address).
bool TestReportWanted = false;
}  // namespace

void OpenTestReport() {
    const char* wanted = getenv("MUNCHOR_REPORT");
    TestReportWanted = wanted && *wanted;
}

// web/surfaces.js: puts the frame presented last on the page's canvas, if
// it is not there yet; whoever hears of a frame may look at it.
extern "C" void ShowPresentedFrame();

void WriteTestReport(const char* line) {
    if (!TestReportWanted) return;
    ShowPresentedFrame();
    EM_ASM({
        if (!window.munchorReports) window.munchorReports = [];
        window.munchorReports.push(UTF8ToString($0));
    }, line);
}

void TellPageOfFrame(const char* line) {
    ShowPresentedFrame();
    EM_ASM({
        var text = UTF8ToString($0);
        var screen = text.slice(text.indexOf(' ') + 1);
        if (screen !== 'exit') Module.munchorScreen = screen;
        window.dispatchEvent(new CustomEvent('munchor-report', { detail: text }));
    }, line);
}

void ShowPageGamePaused(bool paused) {
    EM_ASM({ Module.munchorPaused = !!$0; }, paused ? 1 : 0);
}

// web/frames.js: returns at once after a frame that slept, unless the page
// holds the game for a test.
extern "C" void EndBrowserFrame(unsigned frame, unsigned frameMilliseconds);

void YieldToBrowser(unsigned frame, unsigned frameMilliseconds) {
    EndBrowserFrame(frame, frameMilliseconds);
}
