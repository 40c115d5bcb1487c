// PLACEHOLDER: Tiles: the record, its pictures and the maze maps.
#include "Tiles.h"

Tiles* TheTiles = nullptr;
Tiles::Tiles() {}
Tiles::~Tiles() {}
int Tiles::LoadTileImages() { return 1; }
void Tiles::UnloadTileImages() {}
void Tiles::LoadMazeMaps() {}
Uint32 GetPixelValue(SDL_Surface*, int, int) { return 0; }
