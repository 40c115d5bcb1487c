// The game's data on the desktop: every file is there from the start.
#include "GameDataArrival.h"

const bool DataArrivesLate = false;

void WaitForFirstPageData() {}
void WaitForGameData() {}
