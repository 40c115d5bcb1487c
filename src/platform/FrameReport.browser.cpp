// The frame report in the browser: the page hears of every frame, and the
// browser paints it before the next one runs.
#include "FrameReport.h"

#include <cstdlib>

#include <emscripten.h>

// The browser has no file to append to: the page that asked for the report
// (with report=1 in its address) keeps the lines in window.munchorReports.
namespace {
bool TestReportWanted = false;
}

void OpenTestReport() {
    const char* wanted = getenv("MUNCHOR_REPORT");
    TestReportWanted = wanted && *wanted;
}

// Whether asked for or not, the page hears which screen shows: each line
// is a "munchor-report" event on the window, and Module.munchorScreen holds
// the last frame's screen (the touch layer brings up the device's keyboard
// for the name entry).
void WriteTestReport(const char* line) {
    EM_ASM({
        var text = UTF8ToString($0);
        var screen = text.slice(text.indexOf(' ') + 1);
        if (screen !== 'exit') Module.munchorScreen = screen;
        if ($1) {
            if (!window.munchorReports) window.munchorReports = [];
            window.munchorReports.push(text);
        }
        window.dispatchEvent(new CustomEvent('munchor-report', { detail: text }));
    }, line, TestReportWanted ? 1 : 0);
}

// web/frames.js: returns at once after a frame that slept, unless the page
// holds the game for a test.
extern "C" void EndBrowserFrame(unsigned frame);

void EndFrame(unsigned frame) { EndBrowserFrame(frame); }
