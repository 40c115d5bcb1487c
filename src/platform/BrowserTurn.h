// BrowserTurn (browser only): the browser's turn after each frame.
#pragma once

// A frame that had no time left to sleep waits until the browser has
// painted it, so that the page never freezes, and a browser test may hold
// the game there until it lets the next frame run.  The browser times the
// next frames' sleeps to keep frames `frameMilliseconds` long on average
// (web/frames.js).  A desktop test holds the game through the report's
// pipe instead.
void YieldToBrowser(unsigned frame, unsigned frameMilliseconds);
