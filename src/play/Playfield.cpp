// PLACEHOLDER: Playfield: drawing the maze window, actors, mini map, score.
#include "Tiles.h"

void Tiles::DrawMazeTile(Uint8, Sint16, Sint16) {}
void Tiles::DrawTileSprite(Uint8, Sint16, Sint16) {}
void Tiles::DrawPlayfield(Uint8) {}
