// Platform: the game's only conversation with the operating system about
// folders and files — where the installed data lives, where the settings
// and the high scores live (the XDG folders of the player, or the machine's
// shared games folder), and reading and replacing the two files safely.
#include "Platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

const char* SharedGamesFolder = "/var/games/munchor-vesper/";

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
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}
}  // namespace

bool FindSettingsFolder(std::string& folder) {
    return FindUserFolder("XDG_CONFIG_HOME", ".config", folder);
}

bool FindHighScoreFolder(std::string& folder) {
    struct stat info;
    if (SharedGamesFolder && stat(SharedGamesFolder, &info) == 0 && S_ISDIR(info.st_mode) &&
        access(SharedGamesFolder, W_OK) == 0) {
        folder = SharedGamesFolder;
        return true;
    }
    return FindUserFolder("XDG_DATA_HOME", ".local/share", folder);
}

bool FolderIsShared(const std::string& folder) {
    return SharedGamesFolder && folder == SharedGamesFolder;
}

bool ReadWholeFile(const std::string& path, bool refuseLinks, std::string& text) {
    // Non-blocking open, so that a pipe planted in the file's place cannot
    // hang the game; only a regular file is read.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (refuseLinks ? O_NOFOLLOW : 0);
    int fd = open(path.c_str(), flags);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    text.clear();
    char chunk[4096];
    while (text.size() < MostBytesRead) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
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

bool WriteWholeFile(const std::string& path, const std::string& text, bool shared) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    std::string temporary = folder + ".munchor-save-XXXXXX";
    int fd = mkstemp(&temporary[0]);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && fsync(fd) == 0 &&
              fchmod(fd, shared ? SharedFileMode : PrivateFileMode) == 0;
    if (close(fd) != 0) ok = false;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(temporary.c_str());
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
