// The pieces the menu pages share (see MenuPage.h).
#include "MenuPage.h"

#include <cstdio>

#include "Buttons.h"
#include "Colours.h"
#include "Game.h"
#include "Texts.h"
#include "Visuals.h"

namespace {
const int ButtonMarkMargin = 150;
const int LineMarkMargin = 1;
}  // namespace

void DrawPageHeading(const char* title, int ruleY) {
    DrawGameText(title, Yellow, 0, 2, JustifyCentre);
    DrawGameText(LongRule, Yellow, 0, ruleY, JustifyCentre);
}

void DrawButtonMarks(int y) {
    DrawGameText(RightMark, Yellow, ButtonMarkMargin, y, JustifyLeft);
    DrawGameText(LeftMark, Yellow, ButtonMarkMargin, y, JustifyRight);
}

void DrawLineMarks(int y) {
    DrawGameText(LeftMark, Yellow, LineMarkMargin, y, JustifyLeft);
    DrawGameText(RightMark, Yellow, LineMarkMargin, y, JustifyRight);
}

void DrawPageFoot(Uint8 button, Uint8 selection) {
    DrawGameText(LongRule, Yellow, 0, FootRuleY, JustifyCentre);
    TheButtons->CreateButton(button, selection, 0, FootButtonY, FootButtonAlpha, 1);
}

void DrawTitleHeader() {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    visuals.DrawSpriteOntoScreenBuffer(TitleLogo, 28, 2, 255);
    DrawGameText(TrademarkText, White, 4, 8, JustifyRight);
    visuals.DrawSpriteOntoScreenBuffer(MarkLogo, 464, 138, 255);
    DrawGameText(TitleVersionText, Yellow, 4, 198, JustifyRight);

    if (GameModeHasTable(game.GameMode)) {
        DrawGameText(game.HighScoreNames[game.GameMode][0], White, 0, 140, JustifyCentre);
        snprintf(visuals.TextBuffer, sizeof visuals.TextBuffer, "%d",
                 int(game.HighScoreScores[game.GameMode][0]));
        DrawGameText(visuals.TextBuffer, White, 0, 180, JustifyCentre);
    }
}

void LeaveScreenFor(Uint8 screen, Uint8 selection) {
    TheGame->ScreenIsDrawn = 0;
    TheVisuals->FadeScreenOut();
    TheButtons->ResetAllButtons();
    TheGame->ScreenToDisplay = screen;
    TheGame->MenuSelection = selection;
}

bool BackToTitleWhenPressed() {
    if (TheButtons->ProcessButtonPress(BackButton) != 1) return false;
    LeaveScreenFor(ScreenId::TitleScreen, 0);
    return true;
}
