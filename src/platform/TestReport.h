// TestReport: the report that automated tests read instead of watching the
// clock, one line for each frame the game has run.
#pragma once
#include <string>

// When the environment names a file in MUNCHOR_REPORT, the game appends one
// line to it after every frame of the loop: "<frame> <screen>", the frame's
// number counted from 1 and the name of the screen the next frame shows,
// and "<frame> exit" once the files are saved at the end.  Players never
// set it.  In the browser the page sets it (its address asks with
// report=1) and each line is pushed onto the page's window.munchorReports
// instead of a file.
void OpenTestReport();
void WriteTestReport(const char* line);

// A line of the report: "<frame> <what>".
inline std::string ReportLine(unsigned frame, const char* what) {
    return std::to_string(frame) + " " + what;
}
