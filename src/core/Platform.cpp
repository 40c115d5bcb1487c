// PLACEHOLDER: Platform: folders and files.
#include "Platform.h"

bool FindSettingsFolder(std::string&) { return false; }
bool FindHighScoreFolder(std::string&) { return false; }
bool FolderIsShared(const std::string&) { return false; }
bool ReadWholeFile(const std::string&, bool, std::string&) { return false; }
bool WriteWholeFile(const std::string&, const std::string&, bool) { return false; }
