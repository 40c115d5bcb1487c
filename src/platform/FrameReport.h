// FrameReport: what the game tells about each frame it has run, to the
// automated tests and to the page, and the browser's turn after the frame.
#pragma once

// The report that automated tests read instead of watching the clock.  When
// the environment names a file in MUNCHOR_REPORT, the game appends one line
// to it after every frame of the loop: "<frame> <screen>", the frame's number
// counted from 1 and the name of the screen the next frame shows, and
// "<frame> exit" once the files are saved at the end.  Players never set it.
// In the browser the page sets it (its address asks with report=1) and each
// line is pushed onto the page's window.munchorReports instead of a file.
void OpenTestReport();
void WriteTestReport(const char* line);

// The same line for the page, whether a test asked for the report or not:
// in the browser a "munchor-report" event on the window, with
// Module.munchorScreen set to the screen the next frame shows (the touch
// layer brings up the device's keyboard for the name entry).  Nothing on
// the desktop.
void TellPageOfFrame(const char* line);

// After each frame, whether play is held in the game's own pause.  In the
// browser the page hears it (Module.munchorPaused): a page that is hidden
// or loses the focus pauses a running game with the game's own pause key,
// and never presses it on a game already paused.  Nothing on the desktop.
void ShowPageGamePaused(bool paused);

// After each frame's report, the browser's turn: a frame that had no time
// left to sleep waits until the browser has painted it, so that the page
// never freezes, and a browser test may hold the game there until it lets
// the next frame run.  The browser times the next frame's sleep to keep
// frames `frameMilliseconds` long on average.  (A desktop test holds the
// game through the report's pipe instead; on the desktop this does
// nothing.)
void YieldToBrowser(unsigned frame, unsigned frameMilliseconds);
