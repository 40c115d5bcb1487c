// FolderLock: the lock that several copies of the game (or several tabs of
// the page) take on a folder before they read or rewrite a saved file there.
#pragma once
#include <string>

// An advisory lock on a folder, taken by every copy of the game before it
// reads or rewrites a saved file there, so that two copies never interleave.
// On the desktop the lock is on a file of its own in the folder, made as
// carefully as the saved files (never through a link) and open to the
// folder's group only (0660 in the shared folder, 0600 in the player's
// own), so that a player outside the group cannot hold it.  Its last holder
// removes it again.  A writer waits FolderLockWaitMilliseconds for a copy
// that holds it, a reader at most 2 s; a lock not had by then is not had,
// and failure then says why ("<lock file>: <reason>"), or stays empty when
// the player may not write in the folder at all.  In the browser it is the
// browser's lock shared by the game's tabs: taking it brings in what other
// tabs saved, letting it go stores what this one wrote.
// A reader shares the lock with other readers; a writer holds it alone.
enum class LockFor { Reading, Writing };

class FolderLock {
public:
    FolderLock(const std::string& folder, LockFor use, std::string* failure = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const;

private:
    // The lock held, -1 when none: on the desktop the open lock file, in
    // the browser the lock's number as web/saves.js counts them.
    int Handle;
    std::string Path;  // the lock file on the desktop; the browser has none
};

// How long a save waits for a folder lock held by another copy: long
// enough for a slow but live copy (a slow disk) to finish its own save.
// Tests shorten it.
inline int FolderLockWaitMilliseconds = 10000;

// True once after a save found that the folder's lock it held had been
// taken by another copy (a browser tab frozen past its lock's lease): what
// it wrote was not kept, and the save is to be made again at once, reading
// the table anew.  Never on the desktop, whose lock cannot be lost.
bool FolderLockWasLost();
