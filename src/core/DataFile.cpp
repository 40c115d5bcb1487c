// Opening the game's data files, the one guard against anything that is not
// a regular file.
#include "DataFile.h"

#include "InstalledData.h"

bool DataFileOpens(const char* path, PathInError style) {
    if (IsRegularDataFile(path)) return true;
    SDL_SetError(style == PathInError::Quoted ? "Couldn't open '%s'" : "Couldn't open %s", path ? path : "");
    return false;
}

SDL_RWops* OpenDataFile(const char* path) {
    return DataFileOpens(path) ? SDL_RWFromFile(path, "rb") : nullptr;
}
