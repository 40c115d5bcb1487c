// WindowFile: reads and writes the remembered scale and full-screen view.
// The file is the game's own and small, so it is read strictly: anything but
// a known scale and view leaves the plain 640 x 640 window.
#include "WindowFile.h"

#include <cstdio>

#include "CommandLine.h"
#include "Files.h"
#include "UserFolders.h"
#include "Visuals.h"

const char* const WindowFileName = "Munchor5.0.02.window";

namespace {
// The next line, without its end (a file edited on Windows may end it with
// "\r").  False past the end of the text.
bool NextLine(const std::string& text, size_t& at, std::string& line) {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}
}  // namespace

bool ParseWindowText(const std::string& text, double& scale, int& fullScreen) {
    size_t at = 0;
    std::string scaleLine, viewLine;
    double readScale = 0;
    if (!NextLine(text, at, scaleLine) || !NextLine(text, at, viewLine)) return false;
    if (at < text.size()) return false;  // more than two lines
    if (!ReadScaleText(scaleLine, readScale)) return false;
    // The view: one or two digits, worth 0 or 1 ("01" reads as "1").
    if (viewLine.size() == 2 && viewLine[0] == '0') viewLine.erase(0, 1);
    if (viewLine != "0" && viewLine != "1") return false;
    scale = readScale;
    fullScreen = viewLine == "1" ? 1 : 0;
    return true;
}

std::string FormatWindowText(double scale, int fullScreen) {
    return ScaleText(scale) + "\n" + (fullScreen ? "1" : "0") + "\n";
}

void LoadWindowChoice() {
    if (!TheUserFolders || !TheVisuals) return;
    std::string folder = TheUserFolders->ApplicationDataFolder;
    std::string text;
    if (!folder.empty() && ReadWholeFile(folder + WindowFileName, false, text))
        ParseWindowText(text, TheVisuals->WindowScale, TheVisuals->FullScreen);
}

void SaveWindowChoice() {
    if (!TheUserFolders || !TheVisuals) return;
    std::string folder = TheUserFolders->ApplicationDataFolder;
    std::string failure;
    if (!folder.empty() &&
        !WriteWholeFile(folder + WindowFileName,
                        FormatWindowText(TheVisuals->WindowScale, TheVisuals->FullScreen), false,
                        &failure) &&
        !failure.empty())
        fprintf(stderr, "Could not save the window size: %s\n", failure.c_str());
}
