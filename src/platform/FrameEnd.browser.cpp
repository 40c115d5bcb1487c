// A frame's end in the browser: the page hears of it, the files that
// changed are saved, and the browser has its turn.
#include "FrameEnd.h"

#include <string>

#include "BrowserTurn.h"
#include "PageFrameEvent.h"
#include "PagePauseFlag.h"
#include "SavedFiles.h"
#include "TestReport.h"

namespace {
void Report(const std::string& line) {
    WriteTestReport(line.c_str());
    TellPageOfFrame(line.c_str());
}
}  // namespace

void FrameEnded(const FrameEnd& end) {
    ShowPageGamePaused(end.Paused);
    Report(ReportLine(end.Frame, end.Screen));
    // A tab may be closed at any moment without the game's exit: what
    // changed is saved now.  A watched replay leaves the files as they are.
    if (!end.WatchingReplay) SaveChangedFiles();
    YieldToBrowser(end.Frame, end.FrameMilliseconds);
}

void GameExited(unsigned framesRun) { Report(ReportLine(framesRun, "exit")); }
