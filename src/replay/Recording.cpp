// Recording: the game in progress kept frame by frame, the last finished
// one, the seed asked for the next game, and the replay being watched.
// Reads the records after each frame's screen ran; no SDL calls.
#include "Recording.h"

#include "Control.h"
#include "Game.h"
#include "ReplayCheck.h"
#include "Tiles.h"

namespace {
Replay Current;          // the game in progress
bool GameGoing = false;  // from the start press to the hand-over
bool Keeping = false;    // Current.Frames is being filled (not watching)
Uint32 FramesDone = 0;

Replay Last;
bool LastFinished = false;

bool SeedWaiting = false;
unsigned WaitingSeed = 0;

Replay Watched;
bool Watching = false;

// A game's frames are kept in one block from its start: the vector never
// grows during play below this many frames (an hour at "Normal").
const size_t FramesReserved = 150000;

ReplayOutcome OutcomeNow() {
    const Tiles& t = *TheTiles;
    ReplayOutcome outcome = Current.Outcome;
    outcome.Score = t.Score;
    outcome.Level = t.Level;
    outcome.Lives = t.Lives;
    outcome.PelletsEaten = t.PelletsEaten;
    return outcome;
}
}  // namespace

void (*ReplayFinishedHook)(const Replay&) = nullptr;

void UseSeedForNextGame(unsigned seed) {
    SeedWaiting = true;
    WaitingSeed = seed;
}

const Replay& LastReplay() { return Last; }
bool LastReplayFinished() { return LastFinished; }

void BeginRecordedGame() {
    if (Watching) {
        RestoreRandomDraws(Watched.Generator);
    } else if (SeedWaiting) {
        SeedRandomDraws(WaitingSeed);
        SeedWaiting = false;
    }
    if (!Watching) {
        Last = Replay();
        LastFinished = false;
    }
    Current = Replay();
    Current.Version = ReplayFormatVersion;
    Current.GameVersion = ReplayGameVersion;
    Current.Generator = SavedRandomDraws();
    Current.GameMode = TheGame->GameMode;
    Current.GameSpeed = TheGame->GameSpeed;
    Current.MazeHash = MazeDataHash();
    Current.DebugUsed = 0;
    Keeping = !Watching;
    if (Keeping) Current.Frames.reserve(FramesReserved);
    // A game's score changes at most at each pellet and ghost: a few
    // thousand in a long game.
    Current.Outcome.ScoreChanges.reserve(4096);
    GameGoing = true;
    FramesDone = 0;
}

void RecordGameFrame(Uint8 screenBefore) {
    if (!GameGoing) return;
    const Uint8 screen = TheGame->ScreenToDisplay;
    const bool playing = screenBefore == ScreenId::PlayingGameScreen;
    if (!playing && screenBefore != ScreenId::GameOverScreen) {
        // The start press's own frame; any other screen ends the game
        // unkept.
        if (screenBefore != ScreenId::NewGameScreen) GameGoing = false;
        return;
    }
    if (Keeping) {
        if (Current.Frames.size() >= LargestReplayFrames) {
            Keeping = false;  // longer than a replay holds: not kept
            Current.Frames = std::vector<ReplayInput>();
        } else {
            const Control& c = *TheControl;
            // The death sequence reads no input.
            ReplayInput input = {0, 0};
            if (playing) input = {c.Direction[AnyDevice], c.KeyCharacter};
            Current.Frames.push_back(input);
        }
    }
    if (TheTiles->DebugMode != 0) Current.DebugUsed = 1;
    if (playing && screen == ScreenId::GameOverScreen) Current.Outcome.DeathFrames.push_back(FramesDone);
    std::vector<ReplayScoreChange>& changes = Current.Outcome.ScoreChanges;
    const Uint32 score = TheTiles->Score;
    if (score != (changes.empty() ? 0 : changes.back().Score)) changes.push_back({FramesDone, score});
    FramesDone++;
    if (screenBefore == ScreenId::GameOverScreen && screen == ScreenId::StaffScreen) {
        GameGoing = false;
        Current.Outcome = OutcomeNow();
        if (!Keeping) return;
        Keeping = false;
        Last = Current;
        Current = Replay();
        LastFinished = true;
        if (ReplayFinishedHook) ReplayFinishedHook(Last);
    }
}

void WatchReplay(const Replay& replay) {
    Watched = replay;
    Watching = true;
}

void StopWatchingReplay() {
    Watching = false;
    Watched = Replay();
}

bool WatchingReplay() { return Watching; }
const Replay& WatchedReplay() { return Watched; }

bool WatchedInput(Uint32 frame, ReplayInput& input) {
    if (!Watching || frame >= Watched.Frames.size()) {
        input = {0, 0};
        return false;
    }
    input = Watched.Frames[frame];
    return true;
}

Uint32 GameFramesSoFar() { return FramesDone; }

bool GameBeingRecorded() { return GameGoing; }

ReplayOutcome GameOutcomeSoFar() { return OutcomeNow(); }
