// The command line: what each argument list gives, and the one-line errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "CommandLine.h"

namespace {
struct CommandLineCase {
    std::vector<const char*> Arguments;
    bool Accepted;
    bool ShowHelp;
    bool ShowVersion;
    int WindowScale;
    int FullScreen;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << "arguments";
    if (c.Arguments.empty()) *out << " none";
    for (const char* argument : c.Arguments) *out << " " << (*argument ? argument : "empty");
    *out << (c.Accepted ? " accepted" : " refused");
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsTheArguments) {
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv = {"munchor-vesper"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    CommandLineOptions options;
    std::string error;
    EXPECT_EQ(c.Accepted, ParseCommandLine(int(argv.size()), argv.data(), options, error));
    if (!c.Accepted) {
        EXPECT_EQ(0u, error.find("munchor-vesper: ")) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << "one line: " << error;
        return;
    }
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(c.ShowHelp, options.ShowHelp);
    EXPECT_EQ(c.ShowVersion, options.ShowVersion);
    EXPECT_EQ(c.WindowScale, options.WindowScale);
    EXPECT_EQ(c.FullScreen, options.FullScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, true, false, false, 0, -1},
        CommandLineCase{{"--help"}, true, true, false, 0, -1},
        CommandLineCase{{"-h"}, true, true, false, 0, -1},
        CommandLineCase{{"--version"}, true, false, true, 0, -1},
        CommandLineCase{{"--scale", "1"}, true, false, false, 1, -1},
        CommandLineCase{{"--scale", "4"}, true, false, false, 4, -1},
        CommandLineCase{{"--scale=3"}, true, false, false, 3, -1},
        CommandLineCase{{"--fullscreen"}, true, false, false, 0, 1},
        CommandLineCase{{"--fullscreen", "--window"}, true, false, false, 0, 0},
        CommandLineCase{{"--scale", "2", "--fullscreen"}, true, false, false, 2, 1},
        CommandLineCase{{"--scale", "0"}, false},
        CommandLineCase{{"--scale", "5"}, false},
        CommandLineCase{{"--scale", "2.5"}, false},
        CommandLineCase{{"--scale", "12"}, false},
        CommandLineCase{{"--scale", ""}, false},
        CommandLineCase{{"--scale"}, false},
        CommandLineCase{{"--scale=x"}, false},
        CommandLineCase{{"--bogus"}, false},
        CommandLineCase{{"play"}, false},
        CommandLineCase{{"--help", "--bogus"}, false}),
    CaseName());

TEST(CommandLineText, UsageNamesEveryOptionAndVersionIsTheGames) {
    std::string usage = UsageText();
    for (const char* option : {"--scale N", "--fullscreen", "--window", "--help", "--version"})
        EXPECT_NE(std::string::npos, usage.find(option)) << option;
    EXPECT_EQ('\n', usage.back());
    EXPECT_STREQ("munchor-vesper 5.0", VersionText());
}
}  // namespace
