// The death sequence: the caught player's pictures over the still maze,
// then either play again with one spare life fewer or "GAME OVER" and on to
// the staff roll.  The maze is drawn without its actors, the blink going on.
#include "Colours.h"
#include "Game.h"
#include "PlayRules.h"
#include "Screens.h"
#include "Texts.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
void DrawStillMaze() {
    PlayfieldPlan plan;
    TheTiles->PlanPlayfieldFrame(0, plan);
    TheTiles->DrawPlayfield(plan);
}

struct DeathFrame {
    Uint16 From, To;  // DeathCountdown range, inclusive
    int Frame;        // -1 the whole player; 1..5 the direction's frames; 6 "Player_Die"
};
const DeathFrame DeathFrames[] = {
    {391, 399, -1}, {381, 390, 1}, {371, 380, 2}, {361, 370, 3},
    {351, 360, 4},  {341, 350, 5}, {331, 340, 6},
};
const int GameOverTextY = 298;
}  // namespace

int DeathSequenceSlot(Uint16 countdown, Uint8 direction) {
    if (direction < MoveUp || direction > MoveRight) return -1;
    for (const DeathFrame& row : DeathFrames) {
        if (countdown < row.From || countdown > row.To) continue;
        return row.Frame == -1 ? PlayerWholeSprite : 6 * (direction - 1) + row.Frame;
    }
    return -1;
}

void GameOverScreen() {
    Tiles& t = *TheTiles;
    Visuals& v = *TheVisuals;
    if (v.DeathCountdown > 0) v.DeathCountdown--;

    if (t.PlayerDirection >= MoveUp && t.PlayerDirection <= MoveRight) {
        DrawStillMaze();
        int slot = DeathSequenceSlot(v.DeathCountdown, t.PlayerDirection);
        if (slot >= 0) t.DrawTileSprite(Uint8(slot), PlayerScreenX, PlayerScreenY);
        v.PresentFrame();
    }

    if (v.DeathCountdown <= DeathResumeCountdown) {
        if (t.ResumeAfterDeath()) return;
        DrawStillMaze();
        DrawGameText(GameOverText, White, 0, GameOverTextY, JustifyCentre);
        v.PresentFrame();
    }

    if (v.DeathCountdown == 0) TheGame->ScreenToDisplay = ScreenId::StaffScreen;
}
