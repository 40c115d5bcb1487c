// A frame's end on the desktop: its line of the test report.  There is no
// page to tell and no browser to wait for, and the files are saved at exit.
#include "FrameEnd.h"

#include "TestReport.h"

void FrameEnded(const FrameEnd& end) { WriteTestReport(ReportLine(end.Frame, end.Screen).c_str()); }

void GameExited(unsigned framesRun) { WriteTestReport(ReportLine(framesRun, "exit").c_str()); }
