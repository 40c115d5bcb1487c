// PagePauseFlag (browser only): whether play is held in the game's own
// pause, for the page.
#pragma once

// Set after each frame as Module.munchorPaused: a page that is hidden or
// loses the focus pauses a running game with the game's own pause key, and
// never presses it on a game already paused.
void ShowPageGamePaused(bool paused);
