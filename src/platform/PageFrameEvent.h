// PageFrameEvent (browser only): the page hears of every frame the game
// has run, whether a test asked for the report or not.
#pragma once

// A "munchor-report" event on the window with the report's line ("<frame>
// <screen>", or "<frame> exit"), and Module.munchorScreen set to the
// screen the next frame shows (the touch layer brings up the device's
// keyboard for the name entry).
void TellPageOfFrame(const char* line);
