// The random draws on the desktop: the C library's own generator.
#include "RandomDraws.h"

#include <cstdlib>

void SeedRandomDraws(unsigned seed) { srand(seed); }
int RandomDraw() { return rand(); }
