// Platform: the only place that talks to the operating system about
// folders and files — where the installed data and the saved files live,
// reading and writing them safely, the lock that lets several copies of the
// game share a folder, and which data files may be opened at all.
#pragma once
#include <cstdint>
#include <cstdio>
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
// it elsewhere so that they never touch the real one.
extern const char* SharedGamesFolder;

// True when the folder is one that other users can write into.
bool FolderIsShared(const std::string& folder);

// Reads a whole file into text.  With refuseLinks only a regular file with
// exactly one name is read: neither a symbolic link in the file's place nor
// a hard link to somebody's other file.  False when the file cannot be read;
// failure then stays empty when there is no file at all, and otherwise
// holds one line's worth of why a file that is there was not read.
bool ReadWholeFile(const std::string& path, bool refuseLinks, std::string& text,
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

// True where the game may end at any moment without its exit (a browser
// tab): the saved files are then also written whenever they change.
extern const bool SavesEveryChange;

// An advisory lock on a folder, taken by every copy of the game before it
// reads or rewrites a saved file there, so that two copies never interleave.
// The lock is on a file of its own in the folder, made as carefully as the
// saved files (never through a link) and open to the folder's group only
// (0660 in the shared folder, 0600 in the player's own), so that a player
// outside the group cannot hold it.  Its last holder removes it again.  A
// writer waits FolderLockWaitMilliseconds for a copy that holds it, a
// reader at most 2 s; a lock not had by then is not had, and failure then
// says why ("<lock file>: <reason>"), or stays empty when the player may
// not write in the folder at all.
class FolderLock {
public:
    FolderLock(const std::string& folder, bool exclusive, std::string* failure = nullptr);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return Descriptor >= 0; }

private:
    int Descriptor;
    std::string Path;
};

// How long a save waits for a folder lock held by another copy: long
// enough for a slow but live copy (a slow disk) to finish its own save.
// 10 s; tests shorten it.
extern int FolderLockWaitMilliseconds;

// Removes the game's own temporary files that an earlier, interrupted save
// left in a folder: only regular files named like them, owned by the player
// and untouched for an hour, so that another copy's save in progress keeps
// its file.  Call it while holding the folder's lock.
void RemoveStaleSaveFiles(const std::string& folder);

// Over a file size limit a write then fails (EFBIG) instead of SIGXFSZ
// ending the game; a failed write is handled where it happens.  Called once
// at start-up.
void IgnoreFileSizeSignal();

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
// from any folder; otherwise (a build tree, the tests) the working folder
// stays as it is.  Returns false only when changing folder failed.
bool EnterInstalledDataFolder();

// Whether the next video mode SDL sets puts its window in the middle of the
// desktop (SDL reads SDL_VIDEO_CENTERED each time): a newly opened window is
// centred, one the player is resizing stays where it is.
void SetWindowCentring(bool centred);

// True where the game's data comes over a network while it starts (a
// browser): the fonts and the fade tile come first, for the first page,
// and WaitForGameData returns once the rest of the pictures, the maze maps
// and the sounds are there too.  Music may come later still (web/).  On
// the desktop everything is there from the start.
extern const bool DataArrivesLate;
void WaitForGameData();

// The program's last step, given main's exit status and returning it.  In
// the browser, where main's return goes unseen (the game's own loop runs
// there through ASYNCIFY), the page is told that the game has ended and
// shows its "play again" cover.
int FinishProgram(int status);

// The report that automated tests read instead of watching the clock.  When
// the environment names a file in MUNCHOR_REPORT, the game appends one line
// to it after every frame of the loop: "<frame> <screen>", the frame's number
// counted from 1 and the name of the screen the next frame shows, and
// "<frame> exit" once the files are saved at the end.  Players never set it.
// In the browser the page sets it (its address asks with report=1) and each
// line is pushed onto the page's window.munchorReports instead of a file.
void OpenTestReport();
void WriteTestReport(const char* line);
// After each frame's report.  In the browser a frame that had no time left
// to sleep waits there until the browser has painted it, so that the page
// never freezes, and a browser test may hold the game there until it lets
// the next frame run.  (A desktop test holds the game through the report's
// pipe instead; on the desktop this does nothing.)
void EndFrame(unsigned frame);

// The seed of the ghosts' random draws: the clock in seconds, or the number
// in MUNCHOR_SEED, which tests set to replay the same game in the desktop
// and the browser builds.  Players never set it.
unsigned RandomSeed();

// The ghosts' random draws come from the C library's generator.  The
// browser's C library has another one; there the same numbers come from
// AdditiveRandom, so that one seed plays the same game everywhere.
void SeedRandomDraws(unsigned seed);
int RandomDraw();

// The desktop C library's generator: each number the sum of the ones 3 and
// 31 places back, the table filled from the seed by a multiplicative
// generator and stirred 310 times; a draw is the sum without its lowest bit.
class AdditiveRandom {
public:
    void Seed(unsigned seed);
    int Draw();

private:
    static const int Lag = 31;
    uint32_t Table[Lag];
    int Front = 3;  // the one 3 back is at Front, the one 31 back at Rear
    int Rear = 0;
};
