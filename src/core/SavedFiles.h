// SavedFiles: the text of the settings file and of the high-score file —
// reading it into Game and Audio, and writing it from them.  Pure: the file
// work itself goes through Platform.
#pragma once
#include <string>

// The settings file: game mode, game speed, playfield map, background,
// music volume, sound volume, one number a line.
void ParseSettingsText(const std::string& text);
std::string FormatSettingsText();

// The high-score file: for mode 0 then mode 1, five rows of name, level
// and score, one a line.
void ParseHighScoresText(const std::string& text);
std::string FormatHighScoresText();

// A number as the files hold it: leading white space, an optional sign and
// digits up to the first other character; no digits give 0.  A number
// beyond the range of int gives INT_MAX or INT_MIN.
int ReadSavedNumber(const char* text);
