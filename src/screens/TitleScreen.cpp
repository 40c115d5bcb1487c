// Title screen and main menu: logo, version, the best score of the current
// game mode and six picture buttons leading to a game, the options, the
// high scores, the two information pages, or out of the program.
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
struct TitleButton {
    Uint8 Target;         // the screen a completed press leads to
    Uint8 SelectionAfter; // MenuSelection on that screen
};
// By ButtonId; Exit (5) leads nowhere, it ends the program.
const TitleButton TitleMenu[TitleButtonCount] = {
    {ScreenId::NewGameScreen, 0},   {ScreenId::OptionsScreen, 0},
    {ScreenId::HighScoresScreen, 1}, {ScreenId::HowToPlayScreen, 1},
    {ScreenId::HistoryScreen, 1},   {0, 0},
};
const Sint16 FirstButtonY = 230;
const Sint16 ButtonSpacing = 50;
const Uint8 TitleButtonAlpha = 170;

void DrawTitle() {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    // The title shows the pizza at full strength, not the dimmed background.
    if (game.DisplayBackground == 1)
        visuals.DrawSpriteOntoScreenBuffer(Pizza, 0, 0, 255);
    else
        visuals.ClearScreenBufferWithColor(Black.Red, Black.Green, Black.Blue);
    DrawTitleHeader();

    for (int b = 0; b < TitleButtonCount; b++)
        TheButtons->CreateButton(Uint8(b), Uint8(b), 0, Sint16(FirstButtonY + ButtonSpacing * b),
                                 TitleButtonAlpha, 1);

    if (game.MenuSelection < TitleButtonCount)
        DrawButtonMarks(FirstButtonY + ButtonSpacing * game.MenuSelection);

    DrawPlacedTexts(TitleFooter, TitleFooterCount);
    visuals.PresentFrame();
    game.ScreenIsDrawn = 1;
}
}  // namespace

void TitleScreen() {
    Game& game = *TheGame;
    if (game.ScreenIsDrawn == 0) DrawTitle();

    Uint8 direction = TheControl->Direction[AnyDevice];
    if (direction == InputUp || direction == InputDown) {
        game.MenuSelection = NextTitleSelection(game.MenuSelection, direction);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    for (int b = 0; b < TitleButtonCount; b++) {
        if (TheButtons->ProcessButtonPress(Uint8(b)) != 1) continue;
        if (b == ExitButton) {
            game.QuitGame = 1;
            return;
        }
        // The information pages open at their first page.
        if (b == HowToPlayButton || b == HistoryButton) {
            game.InfoFirstLine = 0;
            game.InfoPage = 0;
        }
        LeaveScreenFor(TitleMenu[b].Target, TitleMenu[b].SelectionAfter);
        return;
    }
}
