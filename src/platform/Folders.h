// Folders: where the saved files live.  On the desktop those are the
// player's XDG folders and the machine's shared games folder; in the
// browser one folder of the page's own file system, kept in IndexedDB.
#pragma once
#include <string>

// The player's own settings folder ($XDG_CONFIG_HOME/munchor-vesper/ or
// ~/.config/munchor-vesper/), created when missing.  Ends with '/'.
// Returns false when no folder can be had.
bool FindSettingsFolder(std::string& folder);

// The high-score folder: the machine's shared games folder when it exists
// and the player may write there (shared by all players of the machine),
// else $XDG_DATA_HOME/munchor-vesper/ or ~/.local/share/munchor-vesper/,
// created when missing.  Ends with '/'.  Returns false when no folder can
// be had.
bool FindHighScoreFolder(std::string& folder);

// The player's own high-score folder, $XDG_DATA_HOME/munchor-vesper/ or
// ~/.local/share/munchor-vesper/, created when missing, whether or not the
// shared folder is used: the rows of a run go there when the shared table
// refuses them.  Ends with '/'.  Returns false when no folder can be had.
bool FindPlayersHighScoreFolder(std::string& folder);

// The machine's games folder shared by all players, chosen when the game is
// built ("/var/games/munchor-vesper/" unless told otherwise).  Tests point
// it elsewhere so that they never touch the real one.  A browser has none.
extern const char* SharedGamesFolder;

// True when the folder is one that other users can write into.
inline bool FolderIsShared(const std::string& folder) {
    return SharedGamesFolder && folder == SharedGamesFolder;
}

// Where the saved files live in a store of their own (the browser's
// IndexedDB), opens it and brings its files into the folder, returning once
// they are there; the game's data keeps arriving meanwhile.  Nothing on the
// desktop, whose folders hold their files already.
void OpenSavedFilesStore();
