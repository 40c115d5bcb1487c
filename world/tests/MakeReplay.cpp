// world_test_replay SEED MODE SPEED FRAMES [debug|claim-more]: a genuine
// replay for the server's tests, made through the game's own re-play: a
// scripted player (a turn every so often) from the ticket's seed, its
// outcome whatever the game's rules make of it.  "debug" marks it played in
// debug mode, "claim-more" makes it claim 10 points more than it makes.
// Writes the replay file to standard output, "frames F score S" to standard
// error.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Control.h"
#include "ReplayCheck.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: world_test_replay SEED MODE SPEED FRAMES [debug|claim-more]\n");
        return 2;
    }
    std::string error;
    if (!PrepareReplayCheck(error)) {
        fprintf(stderr, "world_test_replay: %s\n", error.c_str());
        return 2;
    }
    Replay replay{};
    replay.Version = ReplayFormatVersion;
    replay.GameVersion = "5.0";
    replay.Generator = RandomStateForSeed(unsigned(strtoul(argv[1], nullptr, 10)));
    replay.GameMode = Uint8(atoi(argv[2]));
    replay.GameSpeed = Uint8(atoi(argv[3]));
    replay.MazeHash = MazeDataHash();
    std::string change = argc > 5 ? argv[5] : "";
    const Uint8 turns[] = {InputLeft, InputUp, InputRight, InputDown};
    replay.Frames.resize(size_t(atol(argv[4])));
    for (size_t frame = 0; frame < replay.Frames.size(); frame++)
        replay.Frames[frame] = {frame % 37 == 0 ? turns[(frame / 37) % 4] : Uint8(InputNone), 0};
    // The first re-play tells what the game comes to; the replay then claims it.
    ReplayVerdict played = CheckReplay(FormatReplay(replay));
    replay.Outcome = played.Played;
    if (played.FramesPlayed > 0 && played.FramesPlayed < replay.Frames.size()) replay.Frames.resize(played.FramesPlayed);
    std::string bytes = FormatReplay(replay);
    ReplayVerdict verdict = CheckReplay(bytes);
    if (change == "debug") replay.DebugUsed = 1;
    if (change == "claim-more") replay.Outcome.Score += 10;
    bytes = FormatReplay(replay);
    fprintf(stderr, "frames %zu score %u\n", replay.Frames.size(), unsigned(played.Played.Score));
    if (verdict.ExitStatus != 0) {
        fprintf(stderr, "world_test_replay: %s\n", verdict.Line.c_str());
        return 1;
    }
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
