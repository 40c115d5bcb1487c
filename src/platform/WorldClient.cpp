// The world table's client, the part both builds share: when a ticket is
// asked for, which game plays from it, and when and under which name its
// replay is sent.  The network itself is each build's (WorldClient.desktop.cpp,
// WorldClient.browser.cpp).
#include "WorldClient.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Game.h"
#include "Recording.h"
#include "Replay.h"

const char* const WorldFileName = "Munchor5.0.02.world";
const char* const WorldWaitingFileName = "Munchor5.0.02.world.waiting";
const char* const WorldDefaultName = "Player";

namespace {
const char* const ModeNames[GameModeCount] = {"standard", "chasing"};
const char* const SpeedNames[3] = {"slow", "normal", "fast"};

Uint8 ScreenBefore = ScreenId::ThankYouScreen;
// The game running now was started from a ticket.
bool TicketInPlay = false;
// A ticketed game has finished: its replay waits for the end of its pages.
bool ReplayWaiting = false;
std::string WaitingReplay;
Uint8 WaitingMode = 0;

// The pages a finished game passes through before the player is free: its
// last death, the staff roll, and the name entry when it took a row.
bool GameEndPage(Uint8 screen) {
    return screen == ScreenId::PlayingGameScreen || screen == ScreenId::GameOverScreen ||
           screen == ScreenId::StaffScreen || screen == ScreenId::NameInputScreen;
}

// The name typed for the finished game's row, or the default one.
std::string FinishedGameName() {
    const Game& game = *TheGame;
    std::string name;
    if (WaitingMode < GameModeCount && game.NewHighScoreRank < HighScoreRows) {
        const char* row = game.HighScoreNames[WaitingMode][game.NewHighScoreRank];
        name.assign(row, strnlen(row, HighScoreNameSize));
    }
    return name.empty() ? WorldDefaultName : name;
}

void SendWaitingReplay() {
    ReplayWaiting = false;
    const char* mode = WorldModeName(WaitingMode);
    SubmitWorldGame(FinishedGameName(), mode ? mode : "", WaitingReplay);
    WaitingReplay.clear();
}
}  // namespace

const char* WorldModeName(Uint8 mode) { return mode < GameModeCount ? ModeNames[mode] : nullptr; }

const char* WorldSpeedName(Uint8 speed) { return speed < 3 ? SpeedNames[speed] : nullptr; }

std::string WorldRankLine(unsigned rank, unsigned of, const std::string& mode) {
    // 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st, 101st, 111th.
    const char* suffix = "th";
    if (rank % 100 < 11 || rank % 100 > 13) {
        if (rank % 10 == 1) suffix = "st";
        else if (rank % 10 == 2) suffix = "nd";
        else if (rank % 10 == 3) suffix = "rd";
    }
    std::string line = "World table: " + std::to_string(rank) + suffix;
    if (of) line += " of " + std::to_string(of);
    std::string shown = mode;
    if (!shown.empty()) shown[0] = char(toupper(shown[0]));
    return line + ", " + shown;
}

void StartWorldClient(const std::string& commandLineAddress) {
    StartWorldTransport(commandLineAddress);
}

void StartingWorldGame() {
    if (!WorldTableConfigured()) return;
    // A game left unfinished (back to the title) lost its ticket.
    ReplayWaiting = false;
    WaitingReplay.clear();
    unsigned seed = 0;
    // A replay being watched is no game of the player's.
    TicketInPlay = !WatchingReplay() && TakeWorldTicket(TheGame->GameMode, TheGame->GameSpeed, seed);
    if (TicketInPlay) UseSeedForNextGame(seed);
}

void KeepWorldClientInStep() {
    // The page may learn of its table after the game has started.  A
    // replay being watched asks for nothing.
    if (!WorldTableConfigured() || WatchingReplay()) return;
    const Game& game = *TheGame;
    Uint8 screen = game.ScreenToDisplay;
    if (screen == ScreenId::NewGameScreen && ScreenBefore != ScreenId::NewGameScreen &&
        WorldModeName(game.GameMode) && WorldSpeedName(game.GameSpeed))
        AskForWorldTicket(game.GameMode, game.GameSpeed);
    if (TicketInPlay && LastReplayFinished()) {
        TicketInPlay = false;
        const Replay& replay = LastReplay();
        WaitingReplay = FormatReplay(replay);
        WaitingMode = replay.GameMode;
        ReplayWaiting = true;
    }
    if (ReplayWaiting && !GameEndPage(screen)) SendWaitingReplay();
    ScreenBefore = screen;
    ShowWorldAnswers();
}

void StopWorldClient() {
    if (!WorldTableConfigured()) return;
    // A run ended during the name entry: the game goes under what was typed.
    if (ReplayWaiting) SendWaitingReplay();
    StopWorldTransport();
}
