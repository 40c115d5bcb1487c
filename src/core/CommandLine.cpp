// CommandLine: turns the program's arguments into CommandLineOptions.
// Without arguments the remembered window and view hold.
#include "CommandLine.h"

#include <cstdio>
#include <cstring>

namespace {
// The help text that --help prints; its option list matches what ParseCommandLine accepts, so a
// new option belongs in both places.
const char* const Usage =
    "Usage: munchor-vesper [OPTION]...\n"
    "A maze-chase arcade game: eat the pellets, dodge eight ghosts, then eat them.\n"
    "\n"
    "  --scale N      show the 640x640 game N times larger (N from 1 to 4,\n"
    "                 a whole number or a fraction such as 1.5)\n"
    "  --fullscreen   fill the desktop with the game (F11 toggles it)\n"
    "  --window       start in a window, whatever was remembered\n"
    "  --replay FILE  watch the game kept in a replay file, then exit (Space\n"
    "                 pauses, the right arrow doubles the pace up to 8 times\n"
    "                 then back to 1, Esc ends); nothing is saved\n"
    "  --verify FILE  re-play a replay file without a window and check the\n"
    "                 score it claims: exit 0 when it plays to its claim,\n"
    "                 1 when it plays to another, 2 when it cannot be read\n"
    "  --world URL    play for the world table at URL (http:// or https://)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Keys: arrows or a joystick steer and move through the menus; Z or Enter\n"
    "presses a button; Space pauses; P changes the music; F11 toggles the\n"
    "full-screen view; Esc quits (options and scores are saved).\n";
}  // namespace

// Fills options in place, one argument at a time from argv[1]. A later flag overrides an earlier
// one (for example, "--fullscreen --window" leaves FullScreen at 0). The first bad argument
// returns false and leaves whatever was already filled in.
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
        } else if (!std::strncmp(argument, "--verify", 8) || !std::strncmp(argument, "--replay", 8)) {
            bool verify = argument[2] == 'v';
            // The value is the text after '=', or else the next argument, which is consumed even
            // if it looks like an option. Anything else yields no value.
            const char* value = argument[8] == '=' ? argument + 9
                                : argument[8] == '\0' && at + 1 < argc ? argv[++at]
                                                                       : nullptr;
            // This catches a longer word such as "--verifyall", where the ninth character is
            // neither '=' nor the end.
            if (argument[8] != '=' && argument[8] != '\0') {
                error = std::string("munchor-vesper: unknown option '") + argument + "'";
                return false;
            }
            // Both a missing value ("--replay" given last) and an empty one ("--replay=") are
            // refused.
            if (!value || !*value) {
                error = std::string("munchor-vesper: ") + (verify ? "--verify" : "--replay") +
                        " takes a replay file";
                return false;
            }
            (verify ? options.VerifyFile : options.ReplayFile) = value;
        } else if (!std::strcmp(argument, "--scale") || !std::strncmp(argument, "--scale=", 8)) {
            // For "--scale=2", argument[7] is '=' and the value is "2". For "--scale 2", the next
            // argument is consumed.
            const char* value = argument[7] == '=' ? argument + 8 : (at + 1 < argc ? argv[++at] : nullptr);
            if (!value || !ReadScaleText(value, options.WindowScale)) {
                error = std::string("munchor-vesper: --scale takes a number from 1 to 4 "
                                    "such as 2 or 1.5") +
                        (value ? std::string(", not '") + value + "'" : std::string());
                return false;
            }
        } else if (!std::strcmp(argument, "--world") || !std::strncmp(argument, "--world=", 8)) {
            const char* value = argument[7] == '=' ? argument + 8 : (at + 1 < argc ? argv[++at] : nullptr);
            // Only the scheme is checked here; the rest of the address is taken as given.
            if (!value || (std::strncmp(value, "http://", 7) && std::strncmp(value, "https://", 8))) {
                error = std::string("munchor-vesper: --world takes an http:// or https:// address") +
                        (value ? std::string(", not '") + value + "'" : std::string());
                return false;
            }
            options.WorldAddress = value;
        } else {
            error = std::string("munchor-vesper: unknown option '") + argument + "'";
            return false;
        }
    }
    // This runs after the loop, so the clash is caught whichever of the two comes first.
    if (!options.VerifyFile.empty() && !options.ReplayFile.empty()) {
        error = "munchor-vesper: --verify and --replay cannot go together";
        return false;
    }
    return true;
}

// Example: "1.5" has point 1, one whole digit and one decimal, which gives units 15 and unit 10.
// Since 15 lies between 10 and 40, the scale becomes 1.5. Example: "4.5" gives units 45, which is
// above 40, so it is refused.
bool ReadScaleText(const std::string& text, double& scale) {
    size_t point = text.find('.');
    size_t wholeDigits = point == std::string::npos ? text.size() : point;
    size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    // This refuses "", ".5" and three-digit text. Two digits allow "01" to "04".
    if (wholeDigits < 1 || wholeDigits > 2) return false;
    if (point != std::string::npos && (decimals < 1 || decimals > size_t(LargestScaleDecimals)))
        return false;
    // The digits as one whole number of 10^-decimals: exact, whatever the
    // locale's decimal point.
    long long units = 0, unit = 1;
    for (size_t at = 0; at < text.size(); at++) {
        if (at == point) continue;
        char c = text[at];
        // A second point, a sign or a space fails here because only the first point is skipped.
        if (c < '0' || c > '9') return false;
        // At most nine digits reach this line, so units cannot overflow.
        units = units * 10 + (c - '0');
    }
    for (size_t d = 0; d < decimals; d++) unit *= 10;
    if (units < SmallestWindowScale * unit || units > LargestWindowScale * unit) return false;
    scale = double(units) / double(unit);
    return true;
}

std::string ScaleText(double scale) {
    char buffer[32];
    // Example: 2 prints "2.0000000", which trims to "2." and then "2". 1.5 prints "1.5000000",
    // which trims to "1.5".
    snprintf(buffer, sizeof buffer, "%.*f", LargestScaleDecimals, scale);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Both texts are string literals, so callers must not free them.
const char* UsageText() { return Usage; }

const char* VersionText() { return "munchor-vesper 5.0"; }
