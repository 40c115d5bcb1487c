// Files: reading and replacing the saved files safely (the same code in
// the browser, whose file system the page keeps in IndexedDB).
#include "Files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const mode_t SharedFileMode = 0664;   // the games group may replace it too
const mode_t PrivateFileMode = 0644;
// The saved files are a few hundred bytes; nothing beyond this is ever read.
const size_t MostBytesRead = 64 * 1024;
const char* const SaveFilePrefix = ".munchor-save-";
// A temporary file untouched this long belongs to a save that was cut off;
// a live save finishes in well under a second.
const time_t AbandonedSaveFileSeconds = 60 * 60;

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

// An existing regular file is replaced only when the player could have
// opened it for writing; a new file, or a link or other entry that the
// rename replaces rather than writes through, may always be written.  A
// path that cannot be looked at for another reason than the player's
// rights (too long, say) gives the reason.
bool MayReplace(const std::string& path, std::string& why) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        if (errno != EACCES) why = FileFailure(path, errno);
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
        failure = FileFailure(path, errno);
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
        failure = FileFailure(path, errno);
        if (haveOld && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old))
            if (ftruncate(fd, off_t(old.size())) == 0) fsync(fd);
    }
    close(fd);
    return ok;
}
}  // namespace

std::string FileFailure(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

bool ReadWholeFile(const std::string& path, bool refuseLinks, std::string& text,
                   std::string* failure) {
    return ReadFileUpTo(path, refuseLinks, MostBytesRead, text, failure);
}

bool ReadFileUpTo(const std::string& path, bool refuseLinks, size_t mostBytes, std::string& text,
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
            why = FileFailure(path, errno);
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
    while (text.size() < mostBytes) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = FileFailure(path, errno);
            close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(chunk, size_t(got));
    }
    if (text.size() > mostBytes) text.resize(mostBytes);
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
        if (errno != EACCES && errno != EPERM && errno != EROFS) why = FileFailure(path, errno);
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
        why = FileFailure(path, error);
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        if (error == EPERM || error == EACCES) return RewriteInPlace(path, text, shared, why);
        why = FileFailure(path, error);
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
