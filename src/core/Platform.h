// Platform: the only place that talks to the operating system about
// folders and files — where the installed data and the saved files live,
// and reading and writing them safely.
#pragma once
#include <cstdio>
#include <string>

// The player's own settings folder ($XDG_CONFIG_HOME/munchor-vesper/ or
// ~/.config/munchor-vesper/), created when missing.  Ends with '/'.
// Returns false when no folder can be had.
bool FindSettingsFolder(std::string& folder);

// The high-score folder: /var/games/munchor-vesper/ when it exists and the
// player may write there (shared by all players of the machine), else
// $XDG_DATA_HOME/munchor-vesper/ or ~/.local/share/munchor-vesper/, created
// when missing.  Ends with '/'.  Returns false when no folder can be had.
bool FindHighScoreFolder(std::string& folder);

// The machine's games folder shared by all players ("/var/games/munchor-vesper/").
// Tests point it elsewhere so that they never touch the real one.
extern const char* SharedGamesFolder;

// True when the folder is one that other users can write into.
bool FolderIsShared(const std::string& folder);

// Reads a whole file into text.  With refuseLinks a symbolic link in the
// file's place is not followed.  False when the file cannot be read.
bool ReadWholeFile(const std::string& path, bool refuseLinks, std::string& text);

// Replaces a file with new contents so that a crash or a full disk leaves
// either the old file or the new one, whole: write a temporary file in the
// same folder, flush it to disk, rename it over the old one.  The rename
// replaces a symbolic link rather than writing through it.
bool WriteWholeFile(const std::string& path, const std::string& text, bool shared);

// An installed game keeps its data/ folder in a fixed place relative to its
// program (set when the game is configured).  When that folder is there,
// the working folder becomes the one holding it, so that the game starts
// from any folder; otherwise (a build tree, the tests) the working folder
// stays as it is.  Returns false only when changing folder failed.
bool EnterInstalledDataFolder();
