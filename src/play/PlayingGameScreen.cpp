// PLACEHOLDER: The play screen and the rules of play.
#include "Tiles.h"
#include "Screens.h"

void PlayingGameScreen() {}
