// The pieces the menu pages share (see MenuPage.h).
#include "MenuPage.h"

#include <cstdio>

#include "Buttons.h"
#include "Colours.h"
#include "Game.h"
#include "Texts.h"
#include "Visuals.h"

namespace {
const int HeadingY = 2;
const int ButtonMarkMargin = 150;
const int LineMarkMargin = 1;

// The title header: the logo with its trademark sign at the top, the mark
// and the version on the right, the best player and score in the middle.
const Sint16 LogoX = 28, LogoY = 2;
const int TrademarkMargin = 4, TrademarkY = 8;
const Sint16 MarkX = 464, MarkY = 138;
const int VersionMargin = 4, VersionY = 198;
const int BestNameY = 140, BestScoreY = 180;
const Uint8 Opaque = 255;
}  // namespace

// The title always sits at y 2; each page passes the height of its own rule.
void DrawPageHeading(const char* title, int ruleY) {
    DrawGameText(title, Yellow, 0, HeadingY, JustifyCentre);
    DrawGameText(LongRule, Yellow, 0, ruleY, JustifyCentre);
}

// Both marks share the 150 margin, the right-pointing one measured from the left edge and the
// left-pointing one from the right edge.
void DrawButtonMarks(int y) {
    DrawGameText(RightMark, Yellow, ButtonMarkMargin, y, JustifyLeft);
    DrawGameText(LeftMark, Yellow, ButtonMarkMargin, y, JustifyRight);
}

void DrawLineMarks(int y) {
    DrawGameText(LeftMark, Yellow, LineMarkMargin, y, JustifyLeft);
    DrawGameText(RightMark, Yellow, LineMarkMargin, y, JustifyRight);
}

// The button is made at FootButtonY with alpha FootButtonAlpha; selection is handed on to
// CreateButton unchanged.
void DrawPageFoot(Uint8 button, Uint8 selection) {
    DrawGameText(LongRule, Yellow, 0, FootRuleY, JustifyCentre);
    TheButtons->CreateButton(button, selection, 0, FootButtonY, FootButtonAlpha, 1);
}

void DrawTitleHeader() {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    visuals.DrawSpriteOntoScreenBuffer(TitleLogo, LogoX, LogoY, Opaque);
    DrawGameText(TrademarkText, White, TrademarkMargin, TrademarkY, JustifyRight);
    visuals.DrawSpriteOntoScreenBuffer(MarkLogo, MarkX, MarkY, Opaque);
    DrawGameText(TitleVersionText, Yellow, VersionMargin, VersionY, JustifyRight);

    // Row 0 of the mode's table holds the best score; modes without a table show no best player.
    if (GameModeHasTable(game.GameMode)) {
        DrawGameText(game.HighScoreNames[game.GameMode][0], White, 0, BestNameY, JustifyCentre);
        snprintf(visuals.TextBuffer, sizeof visuals.TextBuffer, "%d",
                 int(game.HighScoreScores[game.GameMode][0]));
        DrawGameText(visuals.TextBuffer, White, 0, BestScoreY, JustifyCentre);
    }
}

// Clearing ScreenIsDrawn makes the next screen draw itself on its first frame; the buttons are
// reset before the switch, so the new page starts without this page's buttons.
void LeaveScreenFor(Uint8 screen, Uint8 selection) {
    TheGame->ScreenIsDrawn = 0;
    TheVisuals->FadeScreenOut();
    TheButtons->ResetAllButtons();
    TheGame->ScreenToDisplay = screen;
    TheGame->MenuSelection = selection;
}

// Does nothing unless ProcessButtonPress reports 1; then it returns to the title at its first
// line.
bool BackToTitleWhenPressed() {
    if (TheButtons->ProcessButtonPress(BackButton) != 1) return false;
    LeaveScreenFor(ScreenId::TitleScreen, 0);
    return true;
}
