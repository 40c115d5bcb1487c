// High scores: the table screen with the last game's row blinking, and the
// name entry for a row that a game has just won (the ranking itself is one
// of the menus' rules).  Only modes 0 and 1 have tables; any other mode
// shows no table.
#include <cstdio>

#include "Audio.h"
#include "Buttons.h"
#include "Colours.h"
#include "Control.h"
#include "FrontEnd.h"
#include "MenuPage.h"
#include "Game.h"
#include "Screens.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
// The timer climbs by one each frame and wraps from 20 to 0, so one blink cycle lasts 21 frames.
const Uint16 BlinkCycleEnd = 20;   // the timer runs 0..20
const Uint16 BlinkRedFrom = 11;    // pictures drawn at 11..20 show the row red
const Uint16 TypingDelay = 10;
const Uint8 DoneSelection = 1;     // the name entry's one button, always selected
const int HeadingRuleY = 10;
const int TableTitleY = 60;
const int ColumnHeadY = 120;
const int NameY = 330;

// Rows stand 80 apart from y 170, so the fifth row (index 4) is drawn at y 490.
const int FirstRowY = 170;
const int RowSpacing = 80;
const char* const RowNumbers[HighScoreRows] = {"1.", "2.", "3.", "4.", "5."};
const int NumberX = 5, NameX = 40, LevelX = 270, ScoreX = 430;

// The level and score are each formatted into the shared TextBuffer and drawn before the next
// snprintf overwrites it; callers pass a row only when the current mode has a table.
void DrawRow(int row, const Colour& colour) {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    int y = FirstRowY + RowSpacing * row;
    DrawGameText(RowNumbers[row], colour, NumberX, y, JustifyLeft);
    DrawGameText(game.HighScoreNames[game.GameMode][row], colour, NameX, y, JustifyLeft);
    snprintf(visuals.TextBuffer, sizeof visuals.TextBuffer, "%d",
             int(game.HighScoreLevels[game.GameMode][row]));
    DrawGameText(visuals.TextBuffer, colour, LevelX, y, JustifyLeft);
    snprintf(visuals.TextBuffer, sizeof visuals.TextBuffer, "%d",
             int(game.HighScoreScores[game.GameMode][row]));
    DrawGameText(visuals.TextBuffer, colour, ScoreX, y, JustifyLeft);
}

// The column heads are drawn even without a table; the last game's row is drawn again in red over
// its yellow copy during the red part of the blink.
void DrawHighScores() {
    Game& game = *TheGame;
    TheVisuals->DrawMenuBackground();
    DrawPageHeading(HighScoresTitle, HeadingRuleY);
    bool hasTable = GameModeHasTable(game.GameMode);
    if (hasTable)
        DrawGameText(HighScoreTableTitles[game.GameMode], Yellow, 0, TableTitleY, JustifyCentre);
    const int columns[3] = {NameX, LevelX, ScoreX};
    for (int c = 0; c < 3; c++)
        DrawGameText(HighScoreColumnHeads[c], Yellow, columns[c], ColumnHeadY, JustifyLeft);
    if (hasTable)
        for (int row = 0; row < HighScoreRows; row++) DrawRow(row, Yellow);

    int lastGame = LastGameRow();
    if (game.HighScoreBlinkTimer >= BlinkRedFrom && lastGame >= 0) DrawRow(lastGame, Red);

    if (game.MenuSelection == TableTitleLine)
        DrawLineMarks(TableTitleY);
    else if (game.MenuSelection == HighScoresBackLine)
        DrawButtonMarks(FootButtonY);
    DrawPageFoot(BackButton, HighScoresBackLine);
    TheVisuals->PresentFrame();
    game.ScreenIsDrawn = 1;
}

void DrawNameInput() {
    Game& game = *TheGame;
    TheVisuals->DrawMenuBackground();
    DrawPlacedTexts(NameInputTexts, NameInputTextCount);
    if (const char* name = NewRowName()) DrawGameText(name, Yellow, 0, NameY, JustifyCentre);
    // Set on every draw, so the foot button is always drawn as the selected one.
    game.MenuSelection = DoneSelection;
    DrawButtonMarks(FootButtonY);
    // The done button wears the Exit pictures.
    DrawPageFoot(ExitButton, DoneSelection);
    TheVisuals->PresentFrame();
    game.ScreenIsDrawn = 1;
}
}  // namespace

// A redraw is asked for only at timer 0 and 11, where the blinking row changes colour, or when
// input changes the selection or the table; from 20 the timer wraps to 0 and the yellow picture is
// drawn on the next frame.
void HighScoresScreen() {
    Game& game = *TheGame;
    Control& control = *TheControl;
    if (game.ScreenIsDrawn == 0) DrawHighScores();

    game.HighScoreBlinkTimer++;
    if (game.HighScoreBlinkTimer > BlinkCycleEnd) game.HighScoreBlinkTimer = 0;
    if (game.HighScoreBlinkTimer == 0 || game.HighScoreBlinkTimer == BlinkRedFrom)
        game.ScreenIsDrawn = 0;

    if (StepHighScoresScreen(control.Direction[AnyDevice])) {
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    Uint8 direction;
    // A fresh left click in the table title's band selects that line and changes the table just as
    // left or right on the keyboard would.
    if (control.ActionOne[MouseDevice] == 1 &&
        TableTitleClickTarget(control.MouseX, control.MouseY, direction)) {
        game.MenuSelection = TableTitleLine;
        StepTableMode(direction);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    BackToTitleWhenPressed();
}

// A key that changes the name redraws it and sets a short input delay; the done button hands over
// to the table with Back selected and title music playing.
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
        LeaveScreenFor(ScreenId::HighScoresScreen, HighScoresBackLine);
        TheAudio->PlayMusic(TitleMusic);
    }
}
