// Folders on the desktop: the player's XDG folders for the settings and
// the high scores, and the machine's shared games folder for the high
// scores of all its players.
#include "Folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MUNCHOR_SHARED_FOLDER
#define MUNCHOR_SHARED_FOLDER "/var/games/munchor-vesper/"
#endif
const char* SharedGamesFolder = MUNCHOR_SHARED_FOLDER;

namespace {
const char* const GameFolderName = "munchor-vesper/";
const mode_t FolderMode = 0755;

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
}  // namespace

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

void OpenSavedFilesStore() {}
