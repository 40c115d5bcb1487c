// The command line: what each argument list gives, and the one-line errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "CommandLine.h"

namespace {
// One command line and what ParseCommandLine should make of it; refused cases give only Arguments
// and Accepted, and the other members are zero.
struct CommandLineCase {
    std::vector<const char*> Arguments;
    bool Accepted;
    bool ShowHelp;
    bool ShowVersion;
    // 0 when no --scale is given.
    double WindowScale;
    // -1 when neither --fullscreen nor --window is given; with both, the later one wins, as the
    // case {--fullscreen, --window} giving 0 shows.
    int FullScreen;
};

// Feeds CaseName, so case 12 is named 12_arguments_scale_2_5_accepted and case 28 (--scale -1.5)
// is named 28_arguments_scale_minus1_5_refused; an empty argument prints as "empty" so it still
// shows in the name.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << "arguments";
    if (c.Arguments.empty()) *out << " none";
    for (const char* argument : c.Arguments) *out << " " << (*argument ? argument : "empty");
    *out << (c.Accepted ? " accepted" : " refused");
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsTheArguments) {
    const CommandLineCase& c = GetParam();
    // argv[0] is the program's name, as a real start would give it, so the cases list only the
    // arguments after it.
    std::vector<const char*> argv = {"munchor-vesper"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    CommandLineOptions options;
    std::string error;
    EXPECT_EQ(c.Accepted, ParseCommandLine(int(argv.size()), argv.data(), options, error));
    // On refusal only the form of the message is checked, not the options.
    if (!c.Accepted) {
        // find giving 0 means the message starts with the program's name and a colon.
        EXPECT_EQ(0u, error.find("munchor-vesper: ")) << error;
        // No '\n' anywhere means a single line, with no trailing newline either.
        EXPECT_EQ(std::string::npos, error.find('\n')) << "one line: " << error;
        return;
    }
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(c.ShowHelp, options.ShowHelp);
    EXPECT_EQ(c.ShowVersion, options.ShowVersion);
    // Compared exactly: the case's literal and the parsed text must land on the same double.
    EXPECT_EQ(c.WindowScale, options.WindowScale);
    EXPECT_EQ(c.FullScreen, options.FullScreen);
}

// The refused scales mark the rules: from 1 to 4 inclusive (0, 0.99, 4.0000001, 4.5, 5 and 12
// fail), plain digits with at most one point that has digits on both sides, and no sign, exponent,
// comma, slash, space, word or empty value; 1.00000001 is refused though it lies inside the range.
// An unknown argument refuses the whole line, even after --help.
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
        // A fraction: any window size from 1 to 4 times the frame.
        CommandLineCase{{"--scale", "2.5"}, true, false, false, 2.5, -1},
        CommandLineCase{{"--scale", "1.5"}, true, false, false, 1.5, -1},
        CommandLineCase{{"--scale=1.25"}, true, false, false, 1.25, -1},
        CommandLineCase{{"--scale", "4.0"}, true, false, false, 4, -1},
        CommandLineCase{{"--scale", "1.0015625"}, true, false, false, 1.0015625, -1},
        CommandLineCase{{"--scale", "1.5", "--window"}, true, false, false, 1.5, 0},
        CommandLineCase{{"--scale", "4.5"}, false},
        CommandLineCase{{"--scale", "4.0000001"}, false},
        CommandLineCase{{"--scale", "0.99"}, false},
        CommandLineCase{{"--scale", "1."}, false},
        CommandLineCase{{"--scale", ".5"}, false},
        CommandLineCase{{"--scale", "1,5"}, false},
        CommandLineCase{{"--scale", "1.5.0"}, false},
        CommandLineCase{{"--scale", "1.00000001"}, false},
        CommandLineCase{{"--scale", "3/2"}, false},
        CommandLineCase{{"--scale", "1e0"}, false},
        CommandLineCase{{"--scale", "-1.5"}, false},
        CommandLineCase{{"--scale", "+2"}, false},
        CommandLineCase{{"--scale", " 1.5"}, false},
        CommandLineCase{{"--scale", "inf"}, false},
        CommandLineCase{{"--scale", "12"}, false},
        CommandLineCase{{"--scale", ""}, false},
        CommandLineCase{{"--scale"}, false},
        CommandLineCase{{"--scale=x"}, false},
        CommandLineCase{{"--bogus"}, false},
        CommandLineCase{{"play"}, false},
        CommandLineCase{{"--help", "--bogus"}, false}),
    CaseName());

// The world table's address: an http:// or https:// one, or a one-line
// refusal; without --world none.
struct WorldAddressCase {
    std::vector<const char*> Arguments;
    bool Accepted;
    // The expected WorldAddress: empty when --world is absent, unused for refused cases.
    const char* Address;
};

void PrintTo(const WorldAddressCase& c, std::ostream* out) {
    *out << "arguments";
    for (const char* argument : c.Arguments) *out << " " << (*argument ? argument : "empty");
}

class WorldAddresses : public ::testing::TestWithParam<WorldAddressCase> {};

TEST_P(WorldAddresses, TakesOnlyAWebAddress) {
    const WorldAddressCase& c = GetParam();
    std::vector<const char*> argv = {"munchor-vesper"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    CommandLineOptions options;
    std::string error;
    // ASSERT, not EXPECT: after a wrong verdict the branch below would check the wrong thing.
    ASSERT_EQ(c.Accepted, ParseCommandLine(int(argv.size()), argv.data(), options, error));
    if (c.Accepted) {
        EXPECT_EQ(c.Address, options.WorldAddress);
    } else {
        // The refusal only has to name --world somewhere in the message, not at its start.
        EXPECT_NE(std::string::npos, error.find("--world")) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << "one line: " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WorldAddresses,
    ::testing::Values(WorldAddressCase{{"--scale", "2"}, true, ""},
                      WorldAddressCase{{"--world", "http://127.0.0.1:8088"}, true, "http://127.0.0.1:8088"},
                      WorldAddressCase{{"--world=https://world.example/"}, true, "https://world.example/"},
                      WorldAddressCase{{"--world", "https://a.example", "--window"}, true, "https://a.example"},
                      WorldAddressCase{{"--world"}, false, ""},
                      WorldAddressCase{{"--world", "world.example"}, false, ""},
                      WorldAddressCase{{"--world", "file:///etc/passwd"}, false, ""},
                      WorldAddressCase{{"--world="}, false, ""}),
    CaseName());

// The shortest text of a scale, as the window file and the messages write
// it, and what it reads back as.
struct ScaleTextCase {
    double Scale;
    const char* Text;
};

void PrintTo(const ScaleTextCase& c, std::ostream* out) { *out << "scale written " << c.Text; }

class ScaleTexts : public ::testing::TestWithParam<ScaleTextCase> {};

// Both ways: ScaleText must give exactly Text, and reading Text back must give the very same
// double, not a near one.
TEST_P(ScaleTexts, ShortestTextReadsBackTheSame) {
    const ScaleTextCase& c = GetParam();
    EXPECT_EQ(c.Text, ScaleText(c.Scale));
    double read = 0;
    ASSERT_TRUE(ReadScaleText(c.Text, read));
    EXPECT_EQ(c.Scale, read);
}

// 641/640 and 2559/640, one pixel above 640 and one below 2560, need all seven decimals; 1.6875 is
// a 1080-pixel side.
INSTANTIATE_TEST_SUITE_P(Scales, ScaleTexts,
                         ::testing::Values(ScaleTextCase{1, "1"}, ScaleTextCase{4, "4"},
                                           ScaleTextCase{1.5, "1.5"}, ScaleTextCase{2.25, "2.25"},
                                           ScaleTextCase{1.6875, "1.6875"},
                                           ScaleTextCase{641.0 / 640, "1.0015625"},
                                           ScaleTextCase{2559.0 / 640, "3.9984375"}),
                         CaseName());

// side/640 equals side × 15625 / 10^7, so each scale from 1 to 4 in steps of 1/640 has an exact
// decimal of at most seven places, and each must make the round trip bit for bit; ASSERT stops at
// the first side that fails.
TEST(ScaleTexts, EveryWindowSideInWholePixelsReadsBackExactly) {
    for (int side = 640; side <= 2560; side++) {
        double scale = double(side) / 640, read = 0;
        ASSERT_TRUE(ReadScaleText(ScaleText(scale), read)) << side;
        ASSERT_EQ(scale, read) << side << " as " << ScaleText(scale);
    }
}

// The replay file options: a file to check or to watch, never both, never
// without the file.
struct ReplayOptionCase {
    std::vector<const char*> Arguments;
    bool Accepted;
    // The expected file names, "" where that option is absent.
    const char* VerifyFile;
    const char* ReplayFile;
};

void PrintTo(const ReplayOptionCase& c, std::ostream* out) {
    *out << "arguments";
    for (const char* argument : c.Arguments) *out << " " << (*argument ? argument : "empty");
}

class ReplayOptionTest : public ::testing::TestWithParam<ReplayOptionCase> {};

TEST_P(ReplayOptionTest, TakesOneFile) {
    const ReplayOptionCase& c = GetParam();
    std::vector<const char*> argv = {"munchor-vesper"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    CommandLineOptions options;
    std::string error;
    // The error is printed on a wrong verdict, to show why a line was refused.
    ASSERT_EQ(c.Accepted, ParseCommandLine(int(argv.size()), argv.data(), options, error)) << error;
    if (!c.Accepted) {
        EXPECT_EQ(0u, error.find("munchor-vesper: ")) << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << "one line: " << error;
        return;
    }
    EXPECT_EQ(c.VerifyFile, options.VerifyFile);
    EXPECT_EQ(c.ReplayFile, options.ReplayFile);
}

// The word after --replay is taken as the file even when it looks like an option (--help);
// --replayx is not the option, and --verify without a file, an empty --replay= and both options
// together are refused.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReplayOptionTest,
    ::testing::Values(ReplayOptionCase{{"--verify", "game.mvr"}, true, "game.mvr", ""},
                      ReplayOptionCase{{"--verify=a b.mvr"}, true, "a b.mvr", ""},
                      ReplayOptionCase{{"--replay", "--help"}, true, "", "--help"},
                      ReplayOptionCase{{"--scale", "2", "--replay=g"}, true, "", "g"},
                      ReplayOptionCase{{"--verify"}, false},
                      ReplayOptionCase{{"--replay="}, false},
                      ReplayOptionCase{{"--replayx", "g"}, false},
                      ReplayOptionCase{{"--verify", "a", "--replay", "b"}, false}),
    CaseName());

// Usage must show each option with its argument word and end in a newline.
TEST(CommandLineText, UsageNamesEveryOptionAndVersionIsTheGames) {
    std::string usage = UsageText();
    for (const char* option : {"--scale N", "--fullscreen", "--window", "--replay FILE",
                               "--verify FILE", "--world URL", "--help", "--version"})
        EXPECT_NE(std::string::npos, usage.find(option)) << option;
    EXPECT_EQ('\n', usage.back());
    // The version text is compared whole, with no trailing newline, unlike the usage.
    EXPECT_STREQ("munchor-vesper 5.0", VersionText());
}
}  // namespace
