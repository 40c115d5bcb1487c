// Game: construction with the defaults every new run starts from.
#include "Game.h"
#include <cstring>

Game* TheGame = nullptr;

namespace {
struct DefaultRow {
    const char* Name;
    Uint16 Level;
    Uint32 Score;
};
// Both tables start with these five rows, best first.
const DefaultRow DefaultHighScores[HighScoreRows] = {
    {"Zub+Ora", 10, 5000},
    {"quorquorle", 9, 4000},
    {"S.D.L.", 8, 3000},
    {"Yib", 7, 2000},
    {"You!", 6, 1000},
};
}  // namespace

Game::Game() {
    // Start from all zeros: the event record then never reads as a key or
    // quit event before SDL has handed us one, and every counter is defined.
    std::memset(&Event, 0, sizeof Event);
    QuitGame = 0;
    GamePaused = 0;
    ScreenToDisplay = ScreenId::ThankYouScreen;
    ScreenDisplayTimer = 0;
    ScreenIsDrawn = 0;
    CurrentTicks = NextFrameTicks = NextSecondTicks = 0;
    FrameDelay = FrameDelayForSpeed[DefaultGameSpeed];
    FramesThisSecond = 0;
    std::memset(FramesPerSecondSamples, 0, sizeof FramesPerSecondSamples);
    FramesPerSecondIndex = 0;
    MenuSelection = 0;
    // The staff roll starts just below the screen, a line every 40 pixels.
    for (int i = 0; i < StaffLineCount; i++) StaffLineY[i] = 650 + 40 * i;
    InfoFirstLine = 0;
    InfoPage = 0;
    GameMode = 1;
    GameSpeed = DefaultGameSpeed;
    DisplayPlayfieldMap = 1;
    DisplayBackground = 1;
    std::memset(HighScoreNames, 0, sizeof HighScoreNames);
    for (int mode = 0; mode < GameModeCount; mode++) {
        for (int row = 0; row < HighScoreRows; row++) {
            std::strcpy(HighScoreNames[mode][row], DefaultHighScores[row].Name);
            HighScoreLevels[mode][row] = DefaultHighScores[row].Level;
            HighScoreScores[mode][row] = DefaultHighScores[row].Score;
        }
    }
    std::memset(HighScoreRowAdded, 0, sizeof HighScoreRowAdded);
    NewHighScoreRank = HighScoreRows;
    NameInputPosition = 0;
    HighScoreBlinkTimer = 0;
}

Game::~Game() {}

void Game::ApplyGameSpeed() {
    if (GameSpeed < 3) FrameDelay = FrameDelayForSpeed[GameSpeed];
}

bool GameModeHasTable(Uint8 mode) { return mode < GameModeCount; }

int HighScoreRankFor(const Uint32 scores[HighScoreRows], Uint32 score) {
    int rank = 0;
    while (rank < HighScoreRows && scores[rank] > score) rank++;
    return rank;
}

void OpenHighScoreRow(char names[HighScoreRows][HighScoreNameSize], Uint16 levels[HighScoreRows],
                      Uint32 scores[HighScoreRows], Uint8 added[HighScoreRows], int rank) {
    for (int i = HighScoreRows - 1; i > rank; i--) {
        std::memcpy(names[i], names[i - 1], HighScoreNameSize);
        levels[i] = levels[i - 1];
        scores[i] = scores[i - 1];
        added[i] = added[i - 1];
    }
}
