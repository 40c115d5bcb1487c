// PLACEHOLDER: UserFolders: finding the two folders.
#include "UserFolders.h"

UserFolders* TheUserFolders = nullptr;
const char* const SettingsFileName = "Munchor5.0.02.config";
const char* const HighScoreFileName = "Munchor5.0.02.HishScores";
UserFolders::UserFolders() : SharedDocumentsFolder(nullptr), ApplicationDataFolder(nullptr) {}
UserFolders::~UserFolders() {}
