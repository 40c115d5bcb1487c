// PLACEHOLDER: The settings and high-score files.
#include "UserFolders.h"

void LoadSettingsAndHighScores() {}
void SaveSettingsAndHighScores() {}
