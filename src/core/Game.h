// Game: the state that belongs to no single screen — which screen shows,
// the quit and pause flags, frame timing, the menu cursor, the options and
// the two high-score tables.  One instance, reached through TheGame.
#pragma once
#include "SDL.h"

// The screens the main loop dispatches on.  Ids 1 and 7 name no screen.
namespace ScreenId {
enum : Uint8 {
    ThankYouScreen = 0,
    SDLSplashScreen = 2,
    MakerSplashScreen = 3,
    TitleScreen = 4,
    NewGameScreen = 5,
    PlayingGameScreen = 6,
    OptionsScreen = 8,
    HighScoresScreen = 9,
    NameInputScreen = 10,
    StaffScreen = 11,
    HowToPlayScreen = 12,
    HistoryScreen = 13,
    GameOverScreen = 14,
};
}

const int GameModeCount = 2;      // "Standard" and "VozezaVodar A.I. #1"
const int HighScoreRows = 5;
const int HighScoreNameSize = 12; // 11 characters and the terminating zero
const Uint8 NameLength = 10;      // characters a typed name may have
const int StaffLineCount = 33;    // 32 credit lines and the end marker

// Frame length in milliseconds for each game speed: Slow, Normal, Fast.
const Uint32 FrameDelayForSpeed[3] = {53, 25, 15};
const Uint8 DefaultGameSpeed = 1;

class Game {
public:
    Game();
    virtual ~Game();

    // The frame length follows GameSpeed; an unknown speed keeps the last.
    void ApplyGameSpeed();

    SDL_Event Event;            // last event taken from SDL's queue
    Uint8 QuitGame;
    Uint8 GamePaused;
    Uint8 ScreenToDisplay;      // a ScreenId
    Uint16 ScreenDisplayTimer;  // splash countdown in frames
    Uint8 ScreenIsDrawn;
    Uint32 CurrentTicks;
    Uint32 NextFrameTicks;
    Uint32 FrameDelay;
    Uint32 NextSecondTicks;
    Uint16 FramesThisSecond;
    Uint16 FramesPerSecondSamples[10];
    Uint8 FramesPerSecondIndex;
    Uint8 MenuSelection;
    Sint32 StaffLineY[StaffLineCount];
    Sint16 InfoFirstLine;
    Sint16 InfoPage;
    Uint8 GameMode;
    Uint8 GameSpeed;
    Uint8 DisplayPlayfieldMap;
    Uint8 DisplayBackground;
    char HighScoreNames[GameModeCount][HighScoreRows][HighScoreNameSize];
    Uint16 HighScoreLevels[GameModeCount][HighScoreRows];
    Uint32 HighScoreScores[GameModeCount][HighScoreRows];
    // 1 for a row this run added and has not saved yet: a run's rows are
    // told by what it added, never by comparing tables, as a new row may
    // equal an old one row for row.
    Uint8 HighScoreRowAdded[GameModeCount][HighScoreRows];
    Uint8 NewHighScoreRank;     // 0..4, or 5 when the last game took no row
    Uint8 NameInputPosition;
    Uint16 HighScoreBlinkTimer;
};

extern Game* TheGame;

// The ranking rule of every high-score table: a score takes the first row
// whose score it is not below, so a new score goes above an equal one.
// HighScoreRows when it ranks nowhere.
int HighScoreRankFor(const Uint32 scores[HighScoreRows], Uint32 score);
// Makes room at rank: the rows from there move down one, the last drops out;
// the rows' marks of being added move with them.
void OpenHighScoreRow(char names[HighScoreRows][HighScoreNameSize], Uint16 levels[HighScoreRows],
                      Uint32 scores[HighScoreRows], Uint8 added[HighScoreRows], int rank);

// Only modes 0 and 1 have a high-score table.  Any other mode (only a
// hand-edited settings file can hold one) selects no table: the screens show
// no table rows or best score for it and a finished game ranks nowhere.
bool GameModeHasTable(Uint8 mode);
