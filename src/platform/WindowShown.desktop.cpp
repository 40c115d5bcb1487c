// The window on the desktop: the game's own, shown as soon as presented.
#include "WindowShown.h"

const bool PageOwnsWindow = false;

void AskPageForFullScreen() {}

void WaitUntilPresentedSeen() {}
