// CommandLine: the few options the game takes when it starts — help,
// version, the window's scale and the full-screen view.  Parsing is plain
// text work; the entry prints what it asks for.
#pragma once
#include <string>

const int SmallestWindowScale = 1;
const int LargestWindowScale = 4;

struct CommandLineOptions {
    bool ShowHelp = false;
    bool ShowVersion = false;
    // 0 when --scale was not given: the remembered scale (or 1) holds.
    int WindowScale = 0;
    // -1 when neither --fullscreen nor --window was given.
    int FullScreen = -1;
};

// Reads the arguments after the program's name.  False for an unknown
// option or a bad value, with one line in error saying which.
bool ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                      std::string& error);

// The usage text of --help, ending with a newline.
const char* UsageText();

// "munchor-vesper 5.0", the answer to --version.
const char* VersionText();
