// The program's entry: the command line first, then everything else starts
// in RunGame.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Main.h"

int main(int argc, char** argv) {
    CommandLineOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        fprintf(stderr, "%s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.ShowHelp) {
        fputs(UsageText(), stdout);
        return 0;
    }
    if (options.ShowVersion) {
        printf("%s\n", VersionText());
        return 0;
    }
    return RunGame(options);
}
