// PLACEHOLDER: The music-choice screen that starts a game.
#include "Tiles.h"
#include "Screens.h"

void Tiles::ResetPlaySession() {}
void NewGameScreen() {}
