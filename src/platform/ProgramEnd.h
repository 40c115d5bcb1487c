// ProgramEnd: the program's last step.
#pragma once

// Given main's exit status and returning it.  In the browser, where main's
// return goes unseen (the game's own loop runs there through ASYNCIFY), the
// page is told that the game has ended and shows its "play again" cover.
int FinishProgram(int status);

// Ends of a session that skip the game's own quit still save: a hang-up
// (SIGHUP, as at a logout, unless it was not left at its default: nohup)
// becomes a quit like SIGTERM; and where the
// display library ends the program itself (the X server gone: Xlib calls
// exit), `save` runs on the way out, touching no display.  Called once the
// game runs; `save` must do nothing once the game's own shutdown has begun.
// The browser's page saves when it is left instead.
void SaveAtAnyEnd(void (*save)());
