// High scores: ranking a finished game into the table of its game mode, the
// table screen with the last game's row blinking, and the name entry for a
// row that a game has just won.  Only modes 0 and 1 have tables; any other
// mode ranks nowhere and shows no table.
#include <cstdio>
#include <cstring>

#include "Audio.h"
#include "Buttons.h"
#include "Control.h"
#include "FrontEnd.h"
#include "MenuPage.h"
#include "Game.h"
#include "Screens.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
const Uint16 BlinkCycleEnd = 20;   // the timer runs 0..20
const Uint16 BlinkRedFrom = 11;    // pictures drawn at 11..20 show the row red
const Uint8 TableTitleSelection = 0;
const Uint8 BackSelection = 1;
const Uint8 NameLength = 10;       // characters a typed name may have
const Uint16 TypingDelay = 10;
const int HeadingRuleY = 10;

const int FirstRowY = 170;
const int RowSpacing = 80;
const char* const RowNumbers[HighScoreRows] = {"1.", "2.", "3.", "4.", "5."};
const int NumberX = 5, NameX = 40, LevelX = 270, ScoreX = 430;
// Clicks on the table title change the shown table.
const int TitleBandTop = 50, TitleBandBottom = 114, MiddleColumn = 320;

void DrawRow(int row, Uint8 red, Uint8 green, Uint8 blue) {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    int y = FirstRowY + RowSpacing * row;
    visuals.DrawTextOntoScreenBuffer(1, RowNumbers[row], red, green, blue, NumberX, y,
                                     JustifyLeft);
    visuals.DrawTextOntoScreenBuffer(1, game.HighScoreNames[game.GameMode][row], red, green,
                                     blue, NameX, y, JustifyLeft);
    snprintf(visuals.TextBuffer, sizeof visuals.TextBuffer, "%d",
             int(game.HighScoreLevels[game.GameMode][row]));
    visuals.DrawTextOntoScreenBuffer(1, visuals.TextBuffer, red, green, blue, LevelX, y,
                                     JustifyLeft);
    snprintf(visuals.TextBuffer, sizeof visuals.TextBuffer, "%d",
             int(game.HighScoreScores[game.GameMode][row]));
    visuals.DrawTextOntoScreenBuffer(1, visuals.TextBuffer, red, green, blue, ScoreX, y,
                                     JustifyLeft);
}

void DrawHighScores() {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    visuals.DrawMenuBackground();
    DrawPageHeading("HIGH SCORES", HeadingRuleY);
    bool hasTable = GameModeHasTable(game.GameMode);
    if (hasTable)
        visuals.DrawTextOntoScreenBuffer(1, HighScoreTableTitles[game.GameMode], 255, 255, 0, 0,
                                         60, JustifyCentre);
    visuals.DrawTextOntoScreenBuffer(1, "Name", 255, 255, 0, NameX, 120, JustifyLeft);
    visuals.DrawTextOntoScreenBuffer(1, "Level", 255, 255, 0, LevelX, 120, JustifyLeft);
    visuals.DrawTextOntoScreenBuffer(1, "Score", 255, 255, 0, ScoreX, 120, JustifyLeft);
    if (hasTable)
        for (int row = 0; row < HighScoreRows; row++) DrawRow(row, 255, 255, 0);

    int lastGame = LastGameRow();
    if (game.HighScoreBlinkTimer >= BlinkRedFrom && lastGame >= 0) DrawRow(lastGame, 255, 0, 0);

    if (game.MenuSelection == TableTitleSelection) {
        visuals.DrawTextOntoScreenBuffer(1, "<=", 255, 255, 0, 1, 60, JustifyLeft);
        visuals.DrawTextOntoScreenBuffer(1, "=>", 255, 255, 0, 1, 60, JustifyRight);
    } else if (game.MenuSelection == BackSelection) {
        DrawButtonMarks(FootButtonY);
    }
    DrawPageFoot(BackButton, BackSelection);
    visuals.PresentFrame();
    game.ScreenIsDrawn = 1;
}

void DrawNameInput() {
    Game& game = *TheGame;
    TheVisuals->DrawMenuBackground();
    DrawPlacedTexts(NameInputTexts, NameInputTextCount);
    if (const char* name = NewRowName())
        TheVisuals->DrawTextOntoScreenBuffer(1, name, 255, 255, 0, 0, 330, JustifyCentre);
    game.MenuSelection = 1;
    DrawButtonMarks(FootButtonY);
    // The done button wears the Exit pictures.
    DrawPageFoot(ExitButton, BackSelection);
    TheVisuals->PresentFrame();
    game.ScreenIsDrawn = 1;
}
}  // namespace

void InsertHighScore() {
    Game& game = *TheGame;
    Uint32 score = TheTiles->Score;
    if (!GameModeHasTable(game.GameMode)) {
        game.NewHighScoreRank = HighScoreRows;
        return;
    }
    Uint8 mode = game.GameMode;
    int rank = 0;
    while (rank < HighScoreRows && game.HighScoreScores[mode][rank] > score) rank++;
    game.NewHighScoreRank = Uint8(rank);
    if (rank == HighScoreRows) return;

    for (int i = HighScoreRows - 1; i > rank; i--) {
        std::memcpy(game.HighScoreNames[mode][i], game.HighScoreNames[mode][i - 1],
                    HighScoreNameSize);
        game.HighScoreLevels[mode][i] = game.HighScoreLevels[mode][i - 1];
        game.HighScoreScores[mode][i] = game.HighScoreScores[mode][i - 1];
    }
    std::memset(game.HighScoreNames[mode][rank], 0, HighScoreNameSize);
    game.HighScoreLevels[mode][rank] = TheTiles->Level;
    game.HighScoreScores[mode][rank] = score;
    game.NameInputPosition = 0;
}

int LastGameRow() {
    const Game& game = *TheGame;
    if (!GameModeHasTable(game.GameMode)) return -1;
    for (int row = 0; row < HighScoreRows; row++)
        if (game.HighScoreScores[game.GameMode][row] == TheTiles->Score &&
            game.HighScoreLevels[game.GameMode][row] == TheTiles->Level)
            return row;
    return -1;
}

void StepTableMode(Uint8 direction) {
    Uint8& mode = TheGame->GameMode;
    if (direction == InputLeft) mode = mode == 0 ? 1 : mode - 1;
    if (direction == InputRight) mode = mode == 0 ? 1 : 0;
}

char* NewRowName() {
    Game& game = *TheGame;
    if (!GameModeHasTable(game.GameMode) || game.NewHighScoreRank >= HighScoreRows)
        return nullptr;
    return game.HighScoreNames[game.GameMode][game.NewHighScoreRank];
}

bool TypeNameKey(Uint8 key) {
    Game& game = *TheGame;
    char* name = NewRowName();
    Uint8& position = game.NameInputPosition;
    if (key == '<') {
        if (name && position <= NameLength) {
            name[position] = 0;
            if (position > 0) {
                position--;
                name[position] = 0;
            }
        }
        return true;
    }
    if (key == 0 || key == '>') return false;
    if (!name || position >= NameLength) return false;
    name[position] = char(key);
    position++;
    return true;
}

void HighScoresScreen() {
    Game& game = *TheGame;
    Control& control = *TheControl;
    if (game.ScreenIsDrawn == 0) DrawHighScores();

    game.HighScoreBlinkTimer++;
    if (game.HighScoreBlinkTimer > BlinkCycleEnd) game.HighScoreBlinkTimer = 0;
    if (game.HighScoreBlinkTimer == 0 || game.HighScoreBlinkTimer == BlinkRedFrom)
        game.ScreenIsDrawn = 0;

    bool moved = false;
    switch (control.Direction[AnyDevice]) {
    case InputUp:
        game.MenuSelection = game.MenuSelection == 0 ? 1 : game.MenuSelection - 1;
        moved = true;
        break;
    case InputDown:
        game.MenuSelection = game.MenuSelection == 0 ? 1 : 0;
        moved = true;
        break;
    case InputLeft:
    case InputRight:
        if (game.MenuSelection == TableTitleSelection) {
            StepTableMode(control.Direction[AnyDevice]);
            moved = true;
        }
        break;
    default: break;
    }
    if (moved) {
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    int x = control.MouseX, y = control.MouseY;
    if (control.ActionOne[MouseDevice] == 1 && y >= TitleBandTop && y <= TitleBandBottom &&
        x != MiddleColumn) {
        game.MenuSelection = TableTitleSelection;
        StepTableMode(x < MiddleColumn ? InputLeft : InputRight);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    BackToTitleWhenPressed();
}

void NameInputScreen() {
    Game& game = *TheGame;
    if (game.ScreenIsDrawn == 0) DrawNameInput();

    if (TypeNameKey(TheControl->KeyCharacter)) {
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
        TheControl->InputDelay = TypingDelay;
    }

    if (TheButtons->ProcessButtonPress(ExitButton) == 1) {
        TheControl->InputDelay = TypingDelay;
        game.ScreenIsDrawn = 0;
        TheVisuals->FadeScreenOut();
        TheButtons->ResetAllButtons();
        TheAudio->PlayMusic(TitleMusic);
        game.ScreenToDisplay = ScreenId::HighScoresScreen;
        game.MenuSelection = 1;
    }
}
