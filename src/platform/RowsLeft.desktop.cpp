// RowsLeft on the desktop: every ending saves the files (ProgramEnd), so
// nothing is kept here.
#include "RowsLeft.h"

void KeepRowsIfLeft(const std::string&, const std::vector<std::string>&) {}

std::vector<KeptRows> TakeRowsLeft(const std::string&) { return {}; }

bool RowsKeptWereTaken() { return false; }
