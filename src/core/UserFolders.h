// UserFolders: the two folders where the saved files live — the folder
// shared by all players for the high scores and the player's own folder for
// the settings — and the high-score file as this run read it at start-up,
// which tells at exit which rows the run added.  Each path ends with a
// separator.  One instance, reached through TheUserFolders; the folders are
// found when it is made.
#pragma once
#include <string>

class UserFolders {
public:
    UserFolders();
    ~UserFolders();

    char* SharedDocumentsFolder;
    char* ApplicationDataFolder;
    bool HighScoreFileWasRead;
    std::string HighScoreTextAtStartUp;
    // The settings as last read or saved, which tells a change from none
    // where the files are saved whenever they change.
    std::string SettingsTextSaved;
};

extern UserFolders* TheUserFolders;

extern const char* const SettingsFileName;
extern const char* const HighScoreFileName;
