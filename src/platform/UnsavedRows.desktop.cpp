// UnsavedRows on the desktop: every ending saves the files (ProgramEnd), so
// nothing is kept here.
#include "UnsavedRows.h"

void KeepUnsavedRows(const std::string&, const std::vector<std::string>&) {}

std::vector<UnsavedRowsOfAPage> TakeUnsavedRows(const std::string&) { return {}; }

bool UnsavedRowsStoredElsewhere() { return false; }
