// UserFolders: finds, once at start-up, the folder of the high-score file
// (shared by the machine's players when it can be) and the player's own
// folder for the settings file.  A folder that cannot be had stays empty,
// and its file is then neither read nor written.
#include "UserFolders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Folders.h"

UserFolders* TheUserFolders = nullptr;
const char* const SettingsFileName = "Munchor5.0.02.config";
const char* const HighScoreFileName = "Munchor5.0.02.HishScores";
const char* const WaitingRowsFileName = "Munchor5.0.02.HishScores.waiting";
const char* const UnreadCopySuffix = ".unread";
const char* const MovingMarkSuffix = ".moving";
const char* const ReplaysFolderName = "replays/";
const char* const LastReplayFileName = "last.replay";

namespace {
char* CopyOf(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
}  // namespace

UserFolders::UserFolders() {
    std::string folder;
    if (!FindHighScoreFolder(folder)) {
        printf("error getting the common documents folder\n");
        folder.clear();
    }
    SharedDocumentsFolder = CopyOf(folder);

    folder.clear();
    if (!FindSettingsFolder(folder)) {
        printf("error getting the application data folder\n");
        folder.clear();
    }
    ApplicationDataFolder = CopyOf(folder);
}

UserFolders::~UserFolders() {
    delete[] SharedDocumentsFolder;
    delete[] ApplicationDataFolder;
}
