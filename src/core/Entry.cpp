// The program's entry: everything else starts in RunGame.
#include "Main.h"

int main(int, char**) { return RunGame(); }
