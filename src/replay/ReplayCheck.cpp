// ReplayCheck: a replay re-played by the play screens' own rule ticks, with
// no window, sound device or frame clock, and its outcome compared with
// its claim, frame by frame where the claim says something (each death)
// and at its last frame for the rest.
#include "ReplayCheck.h"

#include <cstdio>

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "PlayRules.h"
#include "Recording.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
const Uint64 HashStart = 14695981039346656037ull;  // FNV-1a, 64 bits
const Uint64 HashPrime = 1099511628211ull;

// Set only by PrepareReplayCheck once the maze maps are readable; until then CheckReplay refuses
// every parsed replay with status 2.
bool Prepared = false;

// Hashes the cells row by row and each value a byte at a time from the lowest: every byte is xored
// in and then multiplied by the prime, so moving a value to another cell changes the result.
void HashValues(Uint64& hash, const Uint32 values[MazeSize][MazeSize]) {
    for (int y = 0; y < MazeSize; y++)
        for (int x = 0; x < MazeSize; x++)
            for (int byte = 0; byte < 4; byte++) {
                hash ^= (values[y][x] >> (8 * byte)) & 0xFF;
                hash *= HashPrime;
            }
}

// 18233 -> "18,233", as the lines write frame numbers and scores.
std::string Grouped(Uint64 number) {
    std::string digits = std::to_string(number), out;
    // A comma goes before each digit that starts a group of three counted from the right: for
    // 1234567 (size 7) commas fall before i = 1 and i = 4, and the i > 0 test keeps 123456 from
    // starting with one.
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string HashText(Uint64 hash) {
    char text[17];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The first of the outcome's figures that differs from the claim, as its
// line; empty when all agree.
std::string OutcomeDifference(const Replay& replay, const ReplayOutcome& played, Uint8 debugUsed,
                              Uint32 lastFrame) {
    // The figures are compared in table order and only the first that differs is reported;
    // widening each to Uint64 lets one struct hold them all.
    const ReplayOutcome& claim = replay.Outcome;
    struct Figure {
        const char* Name;
        Uint64 Claimed, Played;
    };
    const Figure figures[] = {
        {"score", claim.Score, played.Score},
        {"level", claim.Level, played.Level},
        {"lives", claim.Lives, played.Lives},
        {"pellets eaten", claim.PelletsEaten, played.PelletsEaten},
        {"debug mode used", replay.DebugUsed, debugUsed},
    };
    for (const Figure& figure : figures)
        if (figure.Claimed != figure.Played)
            return std::string("claims ") + figure.Name + " " + std::to_string(figure.Claimed) +
                   ", plays to " + std::to_string(figure.Played) + " at frame " + Grouped(lastFrame);
    return "";
}

// Sets the records for the check and puts them back after it: no sound,
// the mazes as hashed, the game's pause and the watched replay.
class CheckSetting {
public:
    // Keeps the two flags it overrides, then plays at the replay's game mode and speed, unpaused
    // and with no death countdown running.
    explicit CheckSetting(const Replay& replay)
        : SoundsOff(TheAudio->SoundsOff), MazesKept(TheTiles->MazesFromStartUpMaps) {
        TheAudio->SoundsOff = 1;
        TheTiles->MazesFromStartUpMaps = 1;
        Game& game = *TheGame;
        game.GameMode = replay.GameMode;
        game.GameSpeed = replay.GameSpeed;
        game.GamePaused = 0;
        TheVisuals->DeathCountdown = 0;
        WatchReplay(replay);
    }
    ~CheckSetting() {
        StopWatchingReplay();
        TheAudio->SoundsOff = SoundsOff;
        TheTiles->MazesFromStartUpMaps = MazesKept;
    }

private:
    Uint8 SoundsOff, MazesKept;
};
}  // namespace

Uint64 MazeDataHash() {
    // Without a Tiles record the start value comes back as it is; the tile values are hashed
    // before the return values, and a replay's MazeHash must match in that order.
    Uint64 hash = HashStart;
    if (!TheTiles) return hash;
    HashValues(hash, TheTiles->StartUpTileValues);
    HashValues(hash, TheTiles->StartUpReturnValues);
    return hash;
}

bool PrepareReplayCheck(std::string& error) {
    // Records are made only when missing; the maps are read only when not already kept, and any
    // result but 1 from CheckMazeMaps fails, leaving Prepared as it was.
    if (!TheGame) TheGame = new Game();
    if (!TheControl) TheControl = new Control();
    if (!TheAudio) TheAudio = new Audio();
    if (!TheVisuals) TheVisuals = new Visuals();
    if (!TheTiles) TheTiles = new Tiles();
    if (!TheTiles->StartUpMapsKept && TheTiles->CheckMazeMaps() != 1) {
        error = "cannot check replays: the maze maps in data/boards cannot be read";
        return false;
    }
    Prepared = true;
    return true;
}

ReplayVerdict CheckReplay(const std::string& bytes) {
    // Refused (status 2) until shown otherwise: a parse failure, an unprepared check and a maze
    // hash mismatch all return before any record changes.
    ReplayVerdict verdict = {2, "", ReplayOutcome(), 0};
    Replay replay;
    std::string error;
    if (!ParseReplay(bytes, replay, error)) {
        verdict.Line = error;
        return verdict;
    }
    if (!Prepared) {
        verdict.Line = "cannot check replays: the maze maps are not loaded";
        return verdict;
    }
    if (replay.MazeHash != MazeDataHash()) {
        verdict.Line = "played on other maze maps (maze hash " + HashText(replay.MazeHash) +
                       ", these maps " + HashText(MazeDataHash()) + ")";
        return verdict;
    }

    CheckSetting setting(replay);
    Game& game = *TheGame;
    Control& control = *TheControl;
    PlayfieldPlan plan;
    StartGame(plan);

    const std::vector<Uint32>& claimedDeaths = replay.Outcome.DeathFrames;
    const Uint32 frameCount = Uint32(replay.Frames.size());
    const std::vector<ReplayScoreChange>& claimedScores = replay.Outcome.ScoreChanges;
    size_t deaths = 0, scoreChanges = 0;
    Uint32 claimedScore = 0;
    Uint8 debugUsed = 0;
    std::string difference;
    Uint32 frame = 0;
    // Each frame feeds its direction and key to the playing tick, or runs the game-over tick
    // without input, then records the frame, until the frames or the recorded game run out.
    while (frame < frameCount && GameBeingRecorded()) {
        // Read before the tick, so a death shows as the playing screen becoming the game-over
        // screen within this one frame.
        const Uint8 screen = game.ScreenToDisplay;
        if (screen == ScreenId::PlayingGameScreen) {
            control.Direction[AnyDevice] = replay.Frames[frame].Direction;
            control.KeyCharacter = replay.Frames[frame].KeyCharacter;
            PlayingGameTick(plan);
        } else {
            GameOverTick();
        }
        RecordGameFrame(screen);
        if (TheTiles->DebugMode != 0) debugUsed = 1;
        const bool died = screen == ScreenId::PlayingGameScreen &&
                          game.ScreenToDisplay == ScreenId::GameOverScreen;
        // Only the next unmatched claimed death is compared: with claims at 100 and 250, a death
        // must come exactly at frame 100 before 250 is awaited.
        const bool claimed = deaths < claimedDeaths.size() && claimedDeaths[deaths] == frame;
        if (died && !claimed)
            difference = "claims no death at frame " + Grouped(frame) + ", the player is caught there";
        else if (claimed && !died)
            difference = "claims a death at frame " + Grouped(frame) + ", plays on there";
        if (!difference.empty()) break;
        if (died) deaths++;
        // The claimed score holds from each listed change to the next: with changes to 10 at frame
        // 40 and to 60 at frame 90, frames 0 to 39 must show 0 and frames 40 to 89 must show 10.
        if (scoreChanges < claimedScores.size() && claimedScores[scoreChanges].Frame == frame)
            claimedScore = claimedScores[scoreChanges++].Score;
        if (TheTiles->Score != claimedScore) {
            difference = "claims score " + std::to_string(claimedScore) + ", plays to " +
                         std::to_string(TheTiles->Score) + " at frame " + Grouped(frame);
            break;
        }
        frame++;
    }
    verdict.Played = GameOutcomeSoFar();
    verdict.FramesPlayed = frame;

    // A game still being recorded after the last frame, or one over before it, is a difference;
    // only a game that ended exactly at the last frame has its final figures compared.
    if (difference.empty()) {
        const Uint32 last = frameCount - 1;
        if (GameBeingRecorded())
            difference = "claims the game ends at frame " + Grouped(last) + ", plays on there";
        else if (frame < frameCount)
            difference = "claims " + Grouped(frameCount) + " frames, the game ends after " +
                         Grouped(frame);
        else
            difference = OutcomeDifference(replay, verdict.Played, debugUsed, last);
    }
    if (!difference.empty()) {
        verdict.ExitStatus = 1;
        verdict.Line = difference;
        return verdict;
    }
    verdict.ExitStatus = 0;
    verdict.Line = "verified: " + ReplayOutcomeText(verdict.Played, frameCount);
    return verdict;
}

std::string ReplayOutcomeText(const ReplayOutcome& outcome, Uint32 frames) {
    return "score " + std::to_string(outcome.Score) + ", level " + std::to_string(outcome.Level) +
           ", " + std::to_string(frames) + " frames";
}
