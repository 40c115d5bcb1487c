// The program's end on the desktop: main's return, and the saves of ends
// that skip it.
#include "ProgramEnd.h"

#include <csignal>
#include <cstdlib>

namespace {
void (*SaveOnTheWayOut)() = nullptr;

void RunSaveOnTheWayOut() {
    if (SaveOnTheWayOut) SaveOnTheWayOut();
}
}  // namespace

int FinishProgram(int status) { return status; }

void SaveAtAnyEnd(void (*save)()) {
    static const bool Registered = atexit(RunSaveOnTheWayOut) == 0;
    (void)Registered;
    SaveOnTheWayOut = save;
    // SDL's own handler turns SIGTERM into a quit event; SIGHUP gets the same,
    // unless whoever started the game chose otherwise for it (nohup ignores
    // it, so that the game outlives the terminal).
    struct sigaction terminate, hangUp;
    if (sigaction(SIGTERM, nullptr, &terminate) == 0 && terminate.sa_handler != SIG_DFL &&
        terminate.sa_handler != SIG_IGN && sigaction(SIGHUP, nullptr, &hangUp) == 0 &&
        !(hangUp.sa_flags & SA_SIGINFO) && hangUp.sa_handler == SIG_DFL)
        sigaction(SIGHUP, &terminate, nullptr);
}
