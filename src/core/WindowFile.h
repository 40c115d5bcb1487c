// WindowFile: the remembered window — its scale (a fraction once the
// player has resized it) and whether the view filled the desktop — in a
// small file of its own beside the settings file, read at start-up before
// the window opens and written at a normal exit.
#pragma once
#include <string>

extern const char* const WindowFileName;

// The file's text: the scale (1 to 4, whole or a fraction such as 1.5, as
// ReadScaleText takes it) and the full-screen flag (0 or 1), one a line.  A
// whole scale is written without a point ("2").  A text that is not exactly
// that gives false and leaves the values alone.
bool ParseWindowText(const std::string& text, double& scale, int& fullScreen);
std::string FormatWindowText(double scale, int fullScreen);

// Into and out of Visuals' WindowScale and FullScreen, through the
// settings folder.
void LoadWindowChoice();
void SaveWindowChoice();
