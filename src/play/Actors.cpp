// PLACEHOLDER: Actors: placing and moving the player and ghosts.
#include "Tiles.h"

void Tiles::ResetActors(Uint8) {}
void Tiles::MovePlayer() {}
void Tiles::SteerPlayer(Uint8) {}
void Tiles::TurnPlayer() {}
