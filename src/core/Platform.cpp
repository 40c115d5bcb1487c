// Platform: the game's only conversation with the operating system about
// folders and files — where the installed data lives, where the settings
// and the high scores live (the XDG folders of the player, or the machine's
// shared games folder), reading and replacing the two files safely, the
// folder lock that several copies of the game share, and which data files
// may be opened.
#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef MUNCHOR_SHARED_FOLDER
#define MUNCHOR_SHARED_FOLDER "/var/games/munchor-vesper/"
#endif
const char* SharedGamesFolder = MUNCHOR_SHARED_FOLDER;

// The installed data folder as seen from the program's own folder, e.g.
// "../share/games/munchor-vesper" for /usr/games/munchor-vesper.
#ifndef MUNCHOR_DATA_FROM_PROGRAM
#define MUNCHOR_DATA_FROM_PROGRAM "../share/munchor-vesper"
#endif

namespace {
const char* const GameFolderName = "munchor-vesper/";
const char* const DataFromProgram = MUNCHOR_DATA_FROM_PROGRAM;
const char* const DataFolderName = "/data";
const mode_t FolderMode = 0755;
const mode_t SharedFileMode = 0664;   // the games group may replace it too
const mode_t PrivateFileMode = 0644;
// The saved files are a few hundred bytes; nothing beyond this is ever read.
const size_t MostBytesRead = 64 * 1024;
const char* const SaveFilePrefix = ".munchor-save-";
// A temporary file untouched this long belongs to a save that was cut off;
// a live save finishes in well under a second.
const time_t AbandonedSaveFileSeconds = 60 * 60;
// The lock file of a folder; no saved file or temporary file is named so.
const char* const LockFileName = ".munchor-lock";
const mode_t SharedLockFileMode = 0660;   // the games group only
const mode_t PrivateLockFileMode = 0600;
const mode_t AnybodysLockFileMode = 0666;  // in a folder anybody may write
// Another copy of the game holds a folder's lock only while it saves, a few
// milliseconds, or a few seconds on a slow disk.
const int UsualLockWaitMilliseconds = 10000;
// Reading a table takes no risk without the lock (a save replaces it whole),
// so the start of the game waits less for it.
const int ReadLockWaitMilliseconds = 2000;
const useconds_t LockTryMicroseconds = 10000;

// An XDG variable counts only when it holds an absolute path.
bool UsableBase(const char* value) { return value && value[0] == '/'; }

std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (UsableBase(home)) return home;
    if (const passwd* entry = getpwuid(getuid()))
        if (UsableBase(entry->pw_dir)) return entry->pw_dir;
    return "";
}

// mkdir -p: each missing folder along the path is made.
bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), FolderMode) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The per-user folder below $variable, or below ~/fallback when it is unset.
bool FindUserFolder(const char* variable, const char* fallback, std::string& folder) {
    std::string base;
    const char* value = getenv(variable);
    if (UsableBase(value)) {
        base = value;
    } else {
        std::string home = HomeFolder();
        if (home.empty()) return false;
        base = home + "/" + fallback;
    }
    if (base.back() != '/') base += '/';
    std::string candidate = base + GameFolderName;
    if (!MakeFolders(candidate)) return false;
    folder = candidate;
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

// Over a file size limit the kernel sends SIGXFSZ, which would end the game
// in the middle of its save.  Ignored while a save runs, the write fails
// with EFBIG instead and the save fails like any other.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore;
        std::memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        Saved = sigaction(SIGXFSZ, &ignore, &Previous) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (Saved) sigaction(SIGXFSZ, &Previous, nullptr);
    }

private:
    struct sigaction Previous;
    bool Saved;
};

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string Reason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// An existing regular file is replaced only when the player could have
// opened it for writing; a new file, or a link or other entry that the
// rename replaces rather than writes through, may always be written.  A
// path that cannot be looked at for another reason than the player's
// rights (too long, say) gives the reason.
bool MayReplace(const std::string& path, std::string& why) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        if (errno != EACCES) why = Reason(path, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) return true;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Where a sticky folder keeps the player from renaming over another
// player's file, the file is rewritten in place (under the folder's lock).
// Should that write fail half-way, the old contents are put back.
bool RewriteInPlace(const std::string& path, const std::string& text, bool shared,
                    std::string& failure) {
    std::string old;
    bool haveOld = ReadWholeFile(path, shared, old);
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = Reason(path, errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (shared && info.st_nlink != 1)) {
        close(fd);
        failure = path + ": not a plain file";
        return false;
    }
    // New text first, then the old tail cut off: the reader takes its lines
    // from the top, so even before the cut the file reads as the new one.
    bool ok = WriteAll(fd, text) && ftruncate(fd, off_t(text.size())) == 0 && fsync(fd) == 0;
    if (!ok) {
        failure = Reason(path, errno);
        if (haveOld && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old))
            if (ftruncate(fd, off_t(old.size())) == 0) fsync(fd);
    }
    close(fd);
    return ok;
}
}  // namespace

#ifndef __EMSCRIPTEN__
bool FindSettingsFolder(std::string& folder) {
    return FindUserFolder("XDG_CONFIG_HOME", ".config", folder);
}

bool FindPlayersHighScoreFolder(std::string& folder) {
    return FindUserFolder("XDG_DATA_HOME", ".local/share", folder);
}

bool FindHighScoreFolder(std::string& folder) {
    struct stat info;
    // The effective identity counts: a program installed set-group-id games
    // writes there as the games group.
    if (SharedGamesFolder && stat(SharedGamesFolder, &info) == 0 && S_ISDIR(info.st_mode) &&
        faccessat(AT_FDCWD, SharedGamesFolder, W_OK, AT_EACCESS) == 0) {
        folder = SharedGamesFolder;
        return true;
    }
    return FindPlayersHighScoreFolder(folder);
}

const bool SavesEveryChange = false;
#endif

bool FolderIsShared(const std::string& folder) {
    return SharedGamesFolder && folder == SharedGamesFolder;
}

bool ReadWholeFile(const std::string& path, bool refuseLinks, std::string& text,
                   std::string* failure) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    why.clear();
    // Non-blocking open, so that a pipe planted in the file's place cannot
    // hang the game; only a regular file is read.  A second name for the
    // file (a hard link) would let a player publish another file of theirs.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (refuseLinks ? O_NOFOLLOW : 0);
    int fd = open(path.c_str(), flags);
    if (fd < 0) {
        if (refuseLinks && errno == ELOOP)
            why = path + ": a symbolic link";
        else if (errno != ENOENT)
            why = Reason(path, errno);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = path + ": not a plain file";
        close(fd);
        return false;
    }
    if (refuseLinks && info.st_nlink != 1) {
        why = path + ": a file with " + std::to_string(info.st_nlink) + " names (hard links)";
        close(fd);
        return false;
    }
    text.clear();
    char chunk[4096];
    while (text.size() < MostBytesRead) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = Reason(path, errno);
            close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(chunk, size_t(got));
    }
    if (text.size() > MostBytesRead) text.resize(MostBytesRead);
    close(fd);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text, bool shared,
                    std::string* failure) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    why.clear();
    if (!MayReplace(path, why)) return false;
    FileSizeSignalIgnored noSignal;
    std::string folder = FolderOf(path);
    std::string temporary = folder + SaveFilePrefix + "XXXXXX";
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        // A folder the player may not write in is no failure to report.
        if (errno != EACCES && errno != EPERM && errno != EROFS) why = Reason(path, errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0 &&
              fchmod(fd, shared ? SharedFileMode : PrivateFileMode) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        why = Reason(path, error);
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        if (error == EPERM || error == EACCES) return RewriteInPlace(path, text, shared, why);
        why = Reason(path, error);
        return false;
    }
    // Make the rename itself last through a crash.
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

#ifndef __EMSCRIPTEN__
namespace {
long MillisecondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The same file as the one the path names now (not one removed meanwhile).
bool IsFileAt(int fd, const std::string& path) {
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

mode_t LockFileModeFor(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) == 0 && (info.st_mode & S_IWOTH)) return AnybodysLockFileMode;
    return FolderIsShared(folder) ? SharedLockFileMode : PrivateLockFileMode;
}

// Opens the folder's lock file, making it when missing: never through a
// link, and only a regular file with one name counts.  -1 when it cannot be
// had; why then says so, or stays empty when the player may not write in
// the folder.
int OpenLockFile(const std::string& folder, const std::string& path, std::string& why) {
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; attempt++) {
        fd = open(path.c_str(), flags);
        if (fd >= 0 || errno != ENOENT) break;
        mode_t mode = LockFileModeFor(folder);
        fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            fchmod(fd, mode);  // whatever the umask took away
        } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return -1;  // a folder the player may not write in
        } else if (errno != EEXIST) {
            break;
        }  // else another copy made it first: open that one
    }
    if (fd < 0) {
        why = errno == ELOOP ? path + ": a symbolic link" : Reason(path, errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        close(fd);
        why = path + ": not a plain file with one name";
        return -1;
    }
    return fd;
}
}  // namespace

int FolderLockWaitMilliseconds = UsualLockWaitMilliseconds;

FolderLock::FolderLock(const std::string& folder, bool exclusive, std::string* failure)
    : Descriptor(-1), Path(folder + LockFileName) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    why.clear();
    if (folder.empty()) return;
    int wait = FolderLockWaitMilliseconds;
    if (!exclusive && wait > ReadLockWaitMilliseconds) wait = ReadLockWaitMilliseconds;
    const long deadline = MillisecondsNow() + wait;
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        int fd = OpenLockFile(folder, Path, why);
        if (fd < 0) return;
        bool locked;
        while (!(locked = flock(fd, operation) == 0)) {
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (MillisecondsNow() >= deadline) break;
            usleep(LockTryMicroseconds);
        }
        if (locked && IsFileAt(fd, Path)) {
            Descriptor = fd;
            return;
        }
        int error = errno;
        close(fd);
        if (!locked) {
            why = error == EWOULDBLOCK
                      ? Path + ": held by another copy of the game for " +
                            (wait % 1000 ? std::to_string(wait) + " ms"
                                         : std::to_string(wait / 1000) + " s")
                      : Reason(Path, error);
            return;
        }
        // Its last holder removed the file while this copy waited: the lock
        // is now the file in its place.
        if (MillisecondsNow() >= deadline) {
            why = Path + ": replaced again and again";
            return;
        }
    }
}

FolderLock::~FolderLock() {
    if (Descriptor < 0) return;
    // When nobody else holds the lock (nor takes it meanwhile), the file
    // goes, so that a folder keeps only the saved files.  A copy that waits
    // for it then finds it gone and makes a new one.
    if (flock(Descriptor, LOCK_EX | LOCK_NB) == 0 && IsFileAt(Descriptor, Path))
        unlink(Path.c_str());
    close(Descriptor);  // closing lets the lock go
}
#endif

void RemoveStaleSaveFiles(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const size_t prefixLength = std::strlen(SaveFilePrefix);
    const time_t abandoned = time(nullptr) - AbandonedSaveFileSeconds;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, SaveFilePrefix, prefixLength) != 0) continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_mtime < abandoned)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

void SetWindowCentring(bool centred) {
    if (centred)
        setenv("SDL_VIDEO_CENTERED", "center", 1);
    else
        unsetenv("SDL_VIDEO_CENTERED");
}

bool IsRegularDataFile(const char* path) {
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadDataFile(const char* path, std::string& bytes) {
    // A map is 27 x 27 pixels; a picture of up to 1024 pixels a side at 32
    // bits, with its headers, is the most a map file may hold.
    const size_t MostDataBytes = 4 * 1024 * 1024 + 64 * 1024;
    if (!IsRegularDataFile(path)) return false;
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    bytes.clear();
    char chunk[4096];
    size_t got;
    while (bytes.size() < MostDataBytes && (got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool ok = !ferror(file);
    fclose(file);
    if (bytes.size() > MostDataBytes) bytes.resize(MostDataBytes);
    return ok;
}

bool EnterInstalledDataFolder() {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return true;
    program[length] = '\0';
    std::string folder(program);
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return true;
    folder = folder.substr(0, slash + 1) + DataFromProgram;
    struct stat info;
    std::string data = folder + DataFolderName;
    if (stat(data.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return true;
    return chdir(folder.c_str()) == 0;
}

#ifdef __EMSCRIPTEN__
const bool DataArrivesLate = true;

// web/loader.js: the promise of the data the game needs beyond its first page.
EM_ASYNC_JS(void, WaitForBrowserData, (), {
    if (Module.munchorGameData) await Module.munchorGameData;
});

void WaitForGameData() { WaitForBrowserData(); }
#else
const bool DataArrivesLate = false;

void WaitForGameData() {}
#endif

int FinishProgram(int status) {
#ifdef __EMSCRIPTEN__
    fflush(stdout);
    EM_ASM({ if (window.munchorPage) window.munchorPage.gameEnded($0); }, status);
#endif
    return status;
}

#ifdef __EMSCRIPTEN__
// The browser has no file to append to: the page that asked for the report
// (with report=1 in its address) keeps the lines in window.munchorReports.
namespace {
bool TestReportWanted = false;
}

void OpenTestReport() {
    const char* wanted = getenv("MUNCHOR_REPORT");
    TestReportWanted = wanted && *wanted;
}

// Whether asked for or not, the page hears which screen shows: each line
// is a "munchor-report" event on the window, and Module.munchorScreen holds
// the last frame's screen (the touch layer brings up the device's keyboard
// for the name entry).
void WriteTestReport(const char* line) {
    EM_ASM({
        var text = UTF8ToString($0);
        var screen = text.slice(text.indexOf(' ') + 1);
        if (screen !== 'exit') Module.munchorScreen = screen;
        if ($1) {
            if (!window.munchorReports) window.munchorReports = [];
            window.munchorReports.push(text);
        }
        window.dispatchEvent(new CustomEvent('munchor-report', { detail: text }));
    }, line, TestReportWanted ? 1 : 0);
}

// web/frames.js: returns at once after a frame that slept, unless the page
// holds the game for a test.
extern "C" void EndBrowserFrame(unsigned frame);

void EndFrame(unsigned frame) { EndBrowserFrame(frame); }
#else
namespace {
int TestReportDescriptor = -1;
}

void OpenTestReport() {
    const char* path = getenv("MUNCHOR_REPORT");
    if (!path || !*path || TestReportDescriptor >= 0) return;
    TestReportDescriptor = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (TestReportDescriptor < 0)
        fprintf(stderr, "Could not open the test report %s: %s\n", path, strerror(errno));
}

void WriteTestReport(const char* line) {
    if (TestReportDescriptor < 0) return;
    // One write a line, so that a reader never sees half of one.  A lost
    // line only makes the waiting test fail, so its failure is not handled.
    std::string text = std::string(line) + "\n";
    ssize_t written = write(TestReportDescriptor, text.data(), text.size());
    (void)written;
}

void EndFrame(unsigned) {}
#endif

namespace {
const char* const SeedVariable = "MUNCHOR_SEED";
// The table's first filling: x -> 16807 x mod (2^31 - 1), done without
// overflow by splitting x at 127773 = (2^31 - 1) / 16807.
const int64_t FillMultiplier = 16807;
const int64_t FillModulus = 2147483647;
const int64_t FillQuotient = 127773;
const int64_t FillRemainder = 2836;
const int StirDraws = 310;
const unsigned long LargestSeed = 0xFFFFFFFFul;
}  // namespace

void AdditiveRandom::Seed(unsigned seed) {
    if (seed == 0) seed = 1;
    // The library reads the seed as a signed 32-bit number.
    int64_t word = int32_t(seed);
    Table[0] = seed;
    for (int i = 1; i < Lag; i++) {
        int64_t high = word / FillQuotient, low = word % FillQuotient;
        word = FillMultiplier * low - FillRemainder * high;
        if (word < 0) word += FillModulus;
        Table[i] = uint32_t(word);
    }
    Front = 3;
    Rear = 0;
    for (int i = 0; i < StirDraws; i++) Draw();
}

int AdditiveRandom::Draw() {
    Table[Front] += Table[Rear];
    int result = int(Table[Front] >> 1);
    Front = Front + 1 == Lag ? 0 : Front + 1;
    Rear = Rear + 1 == Lag ? 0 : Rear + 1;
    return result;
}

unsigned RandomSeed() {
    const char* text = getenv(SeedVariable);
    if (text && *text) {
        char* end = nullptr;
        errno = 0;
        unsigned long seed = strtoul(text, &end, 10);
        if (*end == '\0' && errno == 0 && text[0] != '-' && seed <= LargestSeed)
            return unsigned(seed);
        fprintf(stderr, "%s is not a number: %s\n", SeedVariable, text);
    }
    return unsigned(time(nullptr));
}

#ifdef __EMSCRIPTEN__
namespace {
AdditiveRandom BrowserRandom;
}
void SeedRandomDraws(unsigned seed) { BrowserRandom.Seed(seed); }
int RandomDraw() { return BrowserRandom.Draw(); }
#else
void SeedRandomDraws(unsigned seed) { srand(seed); }
int RandomDraw() { return rand(); }
#endif

#ifdef __EMSCRIPTEN__
// In a browser the saved files live in the page's own file system, kept in
// the browser's IndexedDB by web/saves.js: the folders are one folder of
// that store, the lock is the browser's lock shared by the game's tabs, and
// a lock taken brings in what other tabs saved and a lock let go stores
// what this one wrote.  The game waits for each step without blocking the
// page.

const bool SavesEveryChange = true;

namespace {
const char* const WebSaveFolder = "/munchor-vesper/";

EM_ASYNC_JS(int, OpenWebSaves, (const char* folder), {
    if (typeof MunchorSaves === 'undefined') return 0;
    return await MunchorSaves.open(UTF8ToString(folder));
});
EM_ASYNC_JS(int, TakeWebLock, (const char* folder, int exclusive, int wait), {
    if (typeof MunchorSaves === 'undefined') return -1;
    return await MunchorSaves.lock(UTF8ToString(folder), exclusive != 0, wait);
});
EM_JS(void, LetWebLockGo, (int lock), {
    if (typeof MunchorSaves !== 'undefined') MunchorSaves.release(lock);
});
EM_ASYNC_JS(void, BringInWebSaves, (), {
    if (typeof MunchorSaves !== 'undefined') await MunchorSaves.pull();
});
EM_ASYNC_JS(void, StoreWebSaves, (), {
    if (typeof MunchorSaves !== 'undefined') await MunchorSaves.push();
});

bool FindWebSaveFolder(std::string& folder) {
    static bool opened = OpenWebSaves(WebSaveFolder) != 0;
    if (!opened) return false;
    folder = WebSaveFolder;
    return true;
}
}  // namespace

bool FindSettingsFolder(std::string& folder) { return FindWebSaveFolder(folder); }
bool FindHighScoreFolder(std::string& folder) { return FindWebSaveFolder(folder); }
bool FindPlayersHighScoreFolder(std::string& folder) { return FindWebSaveFolder(folder); }

// As long as the desktop waits for another copy's lock.
int FolderLockWaitMilliseconds = UsualLockWaitMilliseconds;

FolderLock::FolderLock(const std::string& folder, bool exclusive, std::string* failure)
    : Descriptor(TakeWebLock(folder.c_str(), exclusive, FolderLockWaitMilliseconds)),
      Path(folder) {
    if (failure) failure->clear();
    if (Descriptor < 0) {
        if (failure) *failure = folder + ": another tab of the game holds it";
        return;
    }
    BringInWebSaves();
}

FolderLock::~FolderLock() {
    if (Descriptor < 0) return;
    StoreWebSaves();
    LetWebLockGo(Descriptor);
}
#endif
