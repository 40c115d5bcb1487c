// What the menu pages share: the yellow heading with its rule, the marks
// that point at a centred button from both sides or at a line from the
// screen's edges, the rule and button at the foot of the page, the title
// header of the title menu and the game-start page, and leaving a page.
#pragma once
#include "SDL.h"

const Sint16 FootButtonY = 596;
const Uint8 FootButtonAlpha = 200;
const int FootRuleY = 555;

// The page's title at the top, and the long rule under it at ruleY.
void DrawPageHeading(const char* title, int ruleY);
// "=>" at x 150 and "<=" 150 from the right edge, at y.
void DrawButtonMarks(int y);
// "<=" at the left edge and "=>" at the right edge of a line at y.
void DrawLineMarks(int y);
// The rule at the foot and the page's button, centred below it.
void DrawPageFoot(Uint8 button, Uint8 selection);
// The game's logo with its trademark sign, the studio's mark, the version
// and the best score of the current game mode (when it has a table).
void DrawTitleHeader();
// Leaves the current page: fades out, forgets the page's buttons and hands
// over to the next screen at the given menu line.
void LeaveScreenFor(Uint8 screen, Uint8 selection);
// The Back button's press done: fade out and hand over to the title menu.
// True in the frame in which that happened.
bool BackToTitleWhenPressed();
