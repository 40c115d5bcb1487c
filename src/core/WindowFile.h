// WindowFile: the remembered window — its scale and whether the view filled
// the desktop — in a small file of its own beside the settings file, read
// at start-up before the window opens and written at a normal exit.
#pragma once
#include <string>

extern const char* const WindowFileName;

// The file's text: the scale (1 to 4) and the full-screen flag (0 or 1),
// one a line.  A text that is not exactly that gives false and leaves the
// values alone.
bool ParseWindowText(const std::string& text, int& scale, int& fullScreen);
std::string FormatWindowText(int scale, int fullScreen);

// Into and out of Visuals' WindowScale and FullScreen, through the
// settings folder.
void LoadWindowChoice();
void SaveWindowChoice();
