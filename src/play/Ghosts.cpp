// PLACEHOLDER: Ghosts: choices at tile centres, sight, eyes going home.
#include "Tiles.h"

void Tiles::MoveGhosts() {}
