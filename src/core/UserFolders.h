// UserFolders: the two folders where the saved files live — the folder
// shared by all players for the high scores and the player's own folder for
// the settings.  Each path ends with a separator.  One instance, reached
// through TheUserFolders; the folders are found when it is made.
#pragma once

class UserFolders {
public:
    UserFolders();
    ~UserFolders();

    char* SharedDocumentsFolder;
    char* ApplicationDataFolder;
};

extern UserFolders* TheUserFolders;

extern const char* const SettingsFileName;
extern const char* const HighScoreFileName;

// Read both files at start-up; write both at a normal exit.
void LoadSettingsAndHighScores();
void SaveSettingsAndHighScores();
