// The pieces the menu pages share (see MenuPage.h).
#include "MenuPage.h"

#include "Buttons.h"
#include "Game.h"
#include "Texts.h"
#include "Visuals.h"

void DrawPageHeading(const char* title, int ruleY) {
    TheVisuals->DrawTextOntoScreenBuffer(1, title, 255, 255, 0, 0, 2, JustifyCentre);
    TheVisuals->DrawTextOntoScreenBuffer(1, LongRule, 255, 255, 0, 0, ruleY, JustifyCentre);
}

void DrawButtonMarks(int y) {
    TheVisuals->DrawTextOntoScreenBuffer(1, "=>", 255, 255, 0, 150, y, JustifyLeft);
    TheVisuals->DrawTextOntoScreenBuffer(1, "<=", 255, 255, 0, 150, y, JustifyRight);
}

void DrawPageFoot(Uint8 button, Uint8 selection) {
    TheVisuals->DrawTextOntoScreenBuffer(1, LongRule, 255, 255, 0, 0, FootRuleY, JustifyCentre);
    TheButtons->CreateButton(button, selection, 0, FootButtonY, FootButtonAlpha, 1);
}

bool BackToTitleWhenPressed() {
    if (TheButtons->ProcessButtonPress(BackButton) != 1) return false;
    TheGame->ScreenIsDrawn = 0;
    TheVisuals->FadeScreenOut();
    TheButtons->ResetAllButtons();
    TheGame->ScreenToDisplay = ScreenId::TitleScreen;
    TheGame->MenuSelection = 0;
    return true;
}
