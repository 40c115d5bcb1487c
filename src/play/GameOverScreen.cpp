// PLACEHOLDER: The death sequence and game over.
#include "Tiles.h"
#include "Screens.h"

void GameOverScreen() {}
