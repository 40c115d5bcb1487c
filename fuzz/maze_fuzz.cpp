// Feeds arbitrary bytes to the maze-map reader as the tile map and as the
// return map: it must refuse what is not a whole 27 x 27 bitmap and never
// read outside one.
#include "SDL.h"
#include "Tiles.h"

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        TheTiles = new Tiles();
        ready = true;
    }
    if (size > (1 << 20)) return 0;
    TheTiles->LoadMazeMapFromMemory(data, int(size), TileMapKind);
    TheTiles->LoadMazeMapFromMemory(data, int(size), ReturnMapKind);
    return 0;
}
