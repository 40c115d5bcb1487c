// WindowFile: reads and writes the remembered scale and full-screen view.
// The file is the game's own and small, so it is read strictly: anything but
// two known numbers leaves the plain 640 x 640 window.
#include "WindowFile.h"

#include <cstdio>

#include "CommandLine.h"
#include "Platform.h"
#include "UserFolders.h"
#include "Visuals.h"

const char* const WindowFileName = "Munchor5.0.02.window";

namespace {
// One line of digits only (a file edited on Windows may end it with "\r").
bool NextNumber(const std::string& text, size_t& at, int& value) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.size() > 2) return false;
    value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
}  // namespace

bool ParseWindowText(const std::string& text, int& scale, int& fullScreen) {
    size_t at = 0;
    int readScale = 0, readFullScreen = 0;
    if (!NextNumber(text, at, readScale) || !NextNumber(text, at, readFullScreen)) return false;
    if (at < text.size()) return false;  // more than two lines
    if (readScale < SmallestWindowScale || readScale > LargestWindowScale) return false;
    if (readFullScreen != 0 && readFullScreen != 1) return false;
    scale = readScale;
    fullScreen = readFullScreen;
    return true;
}

std::string FormatWindowText(int scale, int fullScreen) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%d\n%d\n", scale, fullScreen ? 1 : 0);
    return buffer;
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
