// CommandLine: turns the program's arguments into CommandLineOptions.
// Without arguments the game starts as it always has.
#include "CommandLine.h"

#include <cstring>

namespace {
const char* const Usage =
    "Usage: munchor-vesper [OPTION]...\n"
    "A maze-chase arcade game: eat the pellets, dodge eight ghosts, then eat them.\n"
    "\n"
    "  --scale N      show the 640x640 game N times larger (N from 1 to 4)\n"
    "  --fullscreen   fill the desktop with the game (F11 toggles it)\n"
    "  --window       start in a window, whatever was remembered\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Keys: arrows or a joystick steer and move through the menus; Z or Enter\n"
    "presses a button; Space pauses; P changes the music; F11 toggles the\n"
    "full-screen view; Esc quits (options and scores are saved).\n";

// A whole number from SmallestWindowScale to LargestWindowScale, nothing else.
bool ReadScale(const char* text, int& scale) {
    if (!text || std::strlen(text) != 1 || text[0] < '0' + SmallestWindowScale ||
        text[0] > '0' + LargestWindowScale)
        return false;
    scale = text[0] - '0';
    return true;
}
}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                      std::string& error) {
    for (int at = 1; at < argc; at++) {
        const char* argument = argv[at];
        if (!std::strcmp(argument, "--help") || !std::strcmp(argument, "-h")) {
            options.ShowHelp = true;
        } else if (!std::strcmp(argument, "--version")) {
            options.ShowVersion = true;
        } else if (!std::strcmp(argument, "--fullscreen")) {
            options.FullScreen = 1;
        } else if (!std::strcmp(argument, "--window")) {
            options.FullScreen = 0;
        } else if (!std::strcmp(argument, "--scale") || !std::strncmp(argument, "--scale=", 8)) {
            const char* value = argument[7] == '=' ? argument + 8 : (at + 1 < argc ? argv[++at] : nullptr);
            if (!ReadScale(value, options.WindowScale)) {
                error = std::string("munchor-vesper: --scale takes a whole number from 1 to 4") +
                        (value ? std::string(", not '") + value + "'" : std::string());
                return false;
            }
        } else {
            error = std::string("munchor-vesper: unknown option '") + argument + "'";
            return false;
        }
    }
    return true;
}

const char* UsageText() { return Usage; }

const char* VersionText() { return "munchor-vesper 5.0"; }
