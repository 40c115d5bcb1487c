// The test report in the browser: a list in the page, window.munchorReports.
#include "TestReport.h"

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
// it is not there yet; whoever reads a report line may look at it.
extern "C" void ShowPresentedFrame();

void WriteTestReport(const char* line) {
    if (!TestReportWanted) return;
    ShowPresentedFrame();
    EM_ASM({
        if (!window.munchorReports) window.munchorReports = [];
        window.munchorReports.push(UTF8ToString($0));
    }, line);
}
