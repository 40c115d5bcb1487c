// The program's end on the desktop: main's return is all it takes.
#include "ProgramEnd.h"

int FinishProgram(int status) { return status; }
