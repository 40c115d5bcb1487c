// ProgramEnd: the program's last step.
#pragma once

// Given main's exit status and returning it.  In the browser, where main's
// return goes unseen (the game's own loop runs there through ASYNCIFY), the
// page is told that the game has ended and shows its "play again" cover.
int FinishProgram(int status);
