// The program's entry: the command line first, then the installed data
// folder when there is one, then everything else starts in RunGame.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "InstalledData.h"
#include "Main.h"
#include "ProgramEnd.h"
#include "ReplayOptions.h"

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
    if (!options.VerifyFile.empty()) return VerifyReplayFile(options.VerifyFile);
    if (!options.ReplayFile.empty()) return FinishProgram(WatchReplayFile(options));
    if (!EnterInstalledDataFolder()) {
        fprintf(stderr, "munchor-vesper: cannot enter the game's data folder\n");
        return 1;
    }
    return FinishProgram(RunGame(options));
}
