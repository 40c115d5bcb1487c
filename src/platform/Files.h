// Files: reading and replacing the saved files safely, whatever a player
// or a crash leaves in their place.
#pragma once
#include <string>

// Reads a whole file into text.  With refuseLinks only a regular file with
// exactly one name is read: neither a symbolic link in the file's place nor
// a hard link to somebody's other file.  False when the file cannot be read;
// failure then stays empty when there is no file at all, and otherwise
// holds one line's worth of why a file that is there was not read.
bool ReadWholeFile(const std::string& path, bool refuseLinks, std::string& text,
                   std::string* failure = nullptr);
// The same for a file that may be larger (a replay from anywhere): at most
// mostBytes are read, so a reader asking one more byte than it takes sees
// a file too large without reading all of it.
bool ReadFileUpTo(const std::string& path, bool refuseLinks, size_t mostBytes, std::string& text,
                  std::string* failure = nullptr);

// Replaces a file with new contents so that a crash, a full disk or a file
// size limit leaves either the old file or the new one, whole: write a
// temporary file in the same folder, flush it to disk, rename it over the
// old one.  The rename replaces a symbolic link rather than writing through
// it.  An existing file that the player could not open for writing is left
// alone.  Where the folder's sticky bit forbids replacing another player's
// file, that file is rewritten in place when the player may write to it.
// On failure returns false; failure then holds one line's worth of reason
// when a save was truly attempted and failed, and stays empty when the
// player simply may not write the file.
bool WriteWholeFile(const std::string& path, const std::string& text, bool shared,
                    std::string* failure = nullptr);

// Removes the game's own temporary files that an earlier, interrupted save
// left in a folder: only regular files named like them, owned by the player
// and untouched for an hour, so that another copy's save in progress keeps
// its file.  Call it while holding the folder's lock.
void RemoveStaleSaveFiles(const std::string& folder);

// Over a file size limit a write then fails (EFBIG) instead of SIGXFSZ
// ending the game; a failed write is handled where it happens.  Called once
// at start-up.
void IgnoreFileSizeSignal();

// One line naming the file and the system's reason, "<path>: <reason>".
std::string FileFailure(const std::string& path, int error);
