// The folder lock on the desktop: flock on a lock file of the folder's own.
#include "FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "Files.h"
#include "Folders.h"

namespace {
// The lock file of a folder; no saved file or temporary file is named so.
const char* const LockFileName = ".munchor-lock";
const mode_t SharedLockFileMode = 0660;   // the games group only
const mode_t PrivateLockFileMode = 0600;
const mode_t AnybodysLockFileMode = 0666;  // in a folder anybody may write
// Reading a table takes no risk without the lock (a save replaces it whole),
// so the start of the game waits less for it.
const int ReadLockWaitMilliseconds = 2000;
const useconds_t LockTryMicroseconds = 10000;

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
int OpenOrMakeLockFile(const std::string& folder, const std::string& path, std::string& why) {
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
        why = errno == ELOOP ? path + ": a symbolic link" : FileFailure(path, errno);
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

bool IsInGroup(uid_t user, gid_t folderGroup) {
    const passwd* account = getpwuid(user);
    if (!account) return false;
    if (account->pw_gid == folderGroup) return true;
    const struct group* members = getgrgid(folderGroup);
    for (char* const* name = members ? members->gr_mem : nullptr; name && *name; name++)
        if (std::string(*name) == account->pw_name) return true;
    return false;
}

// How a user outside the folder's group could hold the lock: a lock file
// open to every user, or owned by an outsider (who may open it up at will).
// Empty when none could, and always in a folder that anybody may write,
// where the lock is anybody's.
std::string HowAnOutsiderCouldHold(const std::string& folder, int fd) {
    struct stat folderInfo, info;
    if (stat(folder.c_str(), &folderInfo) != 0 || (folderInfo.st_mode & S_IWOTH)) return "";
    if (fstat(fd, &info) != 0) return "";
    char mode[8];
    snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
    if (info.st_mode & S_IRWXO) return std::string("open to every user (mode ") + mode + ")";
    if (info.st_uid != geteuid() && info.st_uid != 0 && !IsInGroup(info.st_uid, folderInfo.st_gid))
        return "owned by user " + std::to_string(info.st_uid) + ", who is outside the folder's group";
    return "";
}

// The folder's lock file, checked: one that a user outside the folder's
// group could hold is taken away and made again when nobody holds it (a
// copy that waits for it then finds it gone, as when its last holder
// removes it), and refused while somebody does; either says so on one line.
int OpenLockFile(const std::string& folder, const std::string& path, std::string& why) {
    for (int remade = 0; remade < 2; remade++) {
        int fd = OpenOrMakeLockFile(folder, path, why);
        if (fd < 0) return -1;
        std::string how = HowAnOutsiderCouldHold(folder, fd);
        if (how.empty()) return fd;
        bool removed = flock(fd, LOCK_EX | LOCK_NB) == 0 && IsFileAt(fd, path) &&
                       unlink(path.c_str()) == 0;
        close(fd);
        if (!removed) {
            why = path + ": " + how + ", so the game does not take it";
            return -1;
        }
        fprintf(stderr, "%s: %s; the game made it again\n", path.c_str(), how.c_str());
    }
    why = path + ": made again and again";
    return -1;
}
}  // namespace

FolderLock::FolderLock(const std::string& folder, LockFor use, std::string* failure)
    : Handle(-1), Path(folder + LockFileName) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    why.clear();
    if (folder.empty()) return;
    int wait = FolderLockWaitMilliseconds;
    if (use == LockFor::Reading && wait > ReadLockWaitMilliseconds) wait = ReadLockWaitMilliseconds;
    const long deadline = MillisecondsNow() + wait;
    const int operation = (use == LockFor::Writing ? LOCK_EX : LOCK_SH) | LOCK_NB;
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
            Handle = fd;
            return;
        }
        int error = errno;
        close(fd);
        if (!locked) {
            why = error == EWOULDBLOCK
                      ? Path + ": held by another copy of the game for " +
                            (wait % 1000 ? std::to_string(wait) + " ms"
                                         : std::to_string(wait / 1000) + " s")
                      : FileFailure(Path, error);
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

bool FolderLock::Held() const { return Handle >= 0; }

FolderLock::~FolderLock() {
    if (Handle < 0) return;
    // When nobody else holds the lock (nor takes it meanwhile), the file
    // goes, so that a folder keeps only the saved files.  A copy that waits
    // for it then finds it gone and makes a new one.
    if (flock(Handle, LOCK_EX | LOCK_NB) == 0 && IsFileAt(Handle, Path))
        unlink(Path.c_str());
    close(Handle);  // closing lets the lock go
}

bool FolderLockWasLost() { return false; }
