// CommandLine: the few options the game takes when it starts — help,
// version, the window's scale and the full-screen view, a replay file to
// watch or to check, and the world table.  Parsing is plain
// text work; the entry prints what it asks for.
#pragma once
#include <string>

const int SmallestWindowScale = 1;
const int LargestWindowScale = 4;
// A fractional scale has at most this many decimals: enough for any window
// side in whole pixels (a pixel is 1/640 = 0.0015625 of the frame).
const int LargestScaleDecimals = 7;

struct CommandLineOptions {
    bool ShowHelp = false;
    bool ShowVersion = false;
    // 0 when --scale was not given: the remembered scale (or 1) holds.
    double WindowScale = 0;
    // -1 when neither --fullscreen nor --window was given.
    int FullScreen = -1;
    // A replay file to re-play without a window and check (--verify), or
    // to watch in the window (--replay); empty when not given.
    std::string VerifyFile;
    std::string ReplayFile;
    // The world table's address from --world; empty when not given (the
    // world file may still name one).
    std::string WorldAddress;
};

// Reads the arguments after the program's name.  False for an unknown
// option or a bad value, with one line in error saying which.
bool ParseCommandLine(int argc, const char* const* argv, CommandLineOptions& options,
                      std::string& error);

// A scale as the command line and the window file write it: a whole number
// of one or two digits from 1 to 4, or one with a point and one to seven
// decimals ("2", "1.5", "1.5625").  Nothing else is taken (false, and the
// scale left alone).
bool ReadScaleText(const std::string& text, double& scale);
// The shortest such text of a scale: "3", "1.5".
std::string ScaleText(double scale);

// The usage text of --help, ending with a newline.
const char* UsageText();

// "munchor-vesper 5.0", the answer to --version.
const char* VersionText();
