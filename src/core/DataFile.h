// Opening the game's data files: pictures, fonts, sounds, music, maze maps
// and the icon.  Only a regular file opens; anything else (missing, a
// folder, a pipe that would hang the open, a device) reads as a missing
// file, with SDL's error saying that it could not be opened.
#pragma once
#include "SDL.h"

// True when the file may be opened; otherwise false, with SDL's error set
// to "Couldn't open <path>" ('<path>' in quotes where the loader that reads
// it by name quotes it, as the mixer does for music).
bool DataFileOpens(const char* path, bool quoted = false);

// The file opened for reading, or nullptr with SDL's error set.
SDL_RWops* OpenDataFile(const char* path);
