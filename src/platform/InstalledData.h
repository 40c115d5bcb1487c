// InstalledData: the game's data folder (pictures, fonts, sounds, music,
// maze maps) and which of its files may be opened at all.
#pragma once
#include <string>

// True when a data file (picture, font, sound, music, maze map, icon) is a
// regular file once links are followed; anything else (missing, a folder, a
// pipe or a device, which could hang the game when opened) counts as
// missing.
bool IsRegularDataFile(const char* path);

// Reads a whole data file (a maze map) into bytes; only a regular file is
// read, and no more than MostDataBytes of it.  False when it cannot be read.
bool ReadDataFile(const char* path, std::string& bytes);

// An installed game keeps its data/ folder in a fixed place relative to its
// program (set when the game is configured).  When that folder is there,
// the working folder becomes the one holding it, so that the game starts
// from any folder; otherwise (a build tree, the tests, the browser) the
// working folder stays as it is.  Returns false only when changing folder
// failed.
bool EnterInstalledDataFolder();
