// Information pages: how to play and the history of the maze chase, shown
// a page of thirteen lines at a time; and the staff roll between a finished
// game and the high scores, which ends in its first frame and ranks the game.
#include "Audio.h"
#include "Buttons.h"
#include "Colours.h"
#include "Control.h"
#include "FrontEnd.h"
#include "MenuPage.h"
#include "Game.h"
#include "Screens.h"
#include "Visuals.h"

namespace {
const int FirstSlotY = 56;
const int SlotSpacing = 40;
const int LineX = 10;
const int InfoRuleY = 16;
const Uint8 BackSelection = 1;

const Sint32 StaffEndMarkerStart = -61;
const Sint32 StaffScrollStep = 2;
const Sint32 StaffRollStartY = 650;  // just below the screen
const int StaffEndMarker = StaffLineCount - 1;

void DrawPage(const InfoBook& book) {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    visuals.DrawMenuBackground();
    DrawPageHeading(book.Title, InfoRuleY);
    if (game.MenuSelection == BackSelection) DrawButtonMarks(FootButtonY);
    int lines[InfoSlotCount];
    int shown = LinesOnPage(book, game.InfoFirstLine, lines);
    for (int slot = 0; slot < shown; slot++) {
        const TextLine& line = book.Lines[lines[slot]];
        DrawGameText(line.Text, line.Ink, LineX, FirstSlotY + SlotSpacing * slot,
                     line.Justification);
    }
    DrawPageFoot(BackButton, BackSelection);
    visuals.PresentFrame();
    game.ScreenIsDrawn = 1;
}

void InfoPageFrame(const InfoBook& book) {
    Game& game = *TheGame;
    if (game.ScreenIsDrawn == 0) DrawPage(book);

    Uint8 direction = TheControl->Direction[AnyDevice];
    if (direction == InputUp || direction == InputDown) {
        StepInfoPage(book, direction);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    BackToTitleWhenPressed();
}

void DrawStaffRoll(bool erase) {
    for (int i = 0; i < StaffRollLineCount; i++) {
        const TextLine& line = StaffRollLines[i];
        const Colour& ink = erase ? Black : line.Ink;
        TheVisuals->DrawPlainTextOntoScreenBuffer(GameFont, line.Text, ink.Red, ink.Green,
                                                  ink.Blue, 0, TheGame->StaffLineY[i],
                                                  line.Justification);
    }
}
}  // namespace

void HowToPlayScreen() { InfoPageFrame(HowToPlayBook); }

void HistoryScreen() { InfoPageFrame(HistoryBook); }

void StaffScreen() {
    Game& game = *TheGame;
    game.StaffLineY[StaffEndMarker] = StaffEndMarkerStart;
    if (game.StaffLineY[0] == StaffRollStartY)
        TheVisuals->ClearScreenBufferWithColor(Black.Red, Black.Green, Black.Blue);
    DrawStaffRoll(true);
    for (Sint32& y : game.StaffLineY) y -= StaffScrollStep;
    DrawStaffRoll(false);
    TheVisuals->PresentFrame();

    // The end marker stands above -60 only before the first scroll, so the
    // roll ends in this very frame and the game is ranked once.
    if (game.StaffLineY[StaffEndMarker] < -60) {
        InsertHighScore();
        game.ScreenToDisplay = game.NewHighScoreRank < HighScoreRows ? ScreenId::NameInputScreen
                                                                      : ScreenId::HighScoresScreen;
        game.MenuSelection = 1;
    }
}
