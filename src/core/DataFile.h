// Opening the game's data files: pictures, fonts, sounds, music, maze maps
// and the icon.  Only a regular file opens; anything else (missing, a
// folder, a pipe that would hang the open, a device) reads as a missing
// file, with SDL's error saying that it could not be opened.
#pragma once
#include "SDL.h"

// How the error names the path: as the loader that reads the file by name
// would (the mixer quotes it for music).
enum class PathInError { Bare, Quoted };

// True when the file may be opened; otherwise false, with SDL's error set
// to "Couldn't open <path>" (or "Couldn't open '<path>'").
bool DataFileOpens(const char* path, PathInError style = PathInError::Bare);

// The file opened for reading, or nullptr with SDL's error set.
SDL_RWops* OpenDataFile(const char* path);
