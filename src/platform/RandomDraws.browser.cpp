// The random draws in the browser, whose C library has another generator:
// the copy of the desktop's, so that one seed plays the same game.
#include "RandomDraws.h"

namespace {
AdditiveRandom BrowserRandom;
}

void SeedRandomDraws(unsigned seed) { BrowserRandom.Seed(seed); }
int RandomDraw() { return BrowserRandom.Draw(); }
