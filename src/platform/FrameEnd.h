// FrameEnd: the one call the frame loop makes to the platform after each
// frame it has run, and the one after the files are saved at the end.
#pragma once

// What a frame's end tells the platform.
struct FrameEnd {
    unsigned Frame;              // frames run so far, counted from 1
    const char* Screen;          // the name of the screen the next frame shows
    bool Paused;                 // play is held in the game's own pause
    unsigned FrameMilliseconds;  // the length the game keeps its frames to
    bool WatchingReplay;         // a replay is watched: nothing is saved
};

// On the desktop the frame's line of the test report (TestReport.h), and
// nothing else.  In the browser, in this order: the page's pause flag
// (PagePauseFlag.h), the report's line and the page's frame event
// (PageFrameEvent.h), the save of the files that changed (a tab may be
// closed at any moment without the game's exit; SaveChangedFiles), then the
// browser's turn (BrowserTurn.h).
void FrameEnded(const FrameEnd& end);

// Once the files are saved at the end: "<frame> exit" to the test report,
// and in the browser to the page's frame event too.
void GameExited(unsigned framesRun);
