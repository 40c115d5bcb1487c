// The death sequence: the caught player's pictures over the still maze,
// then either play again with one spare life fewer or "GAME OVER" and on to
// the staff roll.  The maze is drawn without its actors, the blink going on.
// Its rules (the countdown, the resume, the hand-over) run apart from its
// drawing, so that a replay's check runs them alone.
#include "Colours.h"
#include "Game.h"
#include "PlayRules.h"
#include "Screens.h"
#include "Texts.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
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

bool CountDownDeath(PlayfieldPlan& caught) {
    const Tiles& t = *TheTiles;
    Visuals& v = *TheVisuals;
    if (v.DeathCountdown > 0) v.DeathCountdown--;
    if (t.PlayerDirection < MoveUp || t.PlayerDirection > MoveRight) return false;
    TheTiles->PlanPlayfieldFrame(0, caught);
    return true;
}

bool EndDeathSequence(PlayfieldPlan& gameOver) {
    Visuals& v = *TheVisuals;
    if (v.DeathCountdown > DeathResumeCountdown) return false;
    if (TheTiles->ResumeAfterDeath()) return false;
    TheTiles->PlanPlayfieldFrame(0, gameOver);
    if (v.DeathCountdown == 0) TheGame->ScreenToDisplay = ScreenId::StaffScreen;
    return true;
}

void GameOverTick() {
    PlayfieldPlan plan;
    CountDownDeath(plan);
    EndDeathSequence(plan);
}

// The caught player is drawn before play resumes, over the maze as it was.
void GameOverScreen() {
    Tiles& t = *TheTiles;
    Visuals& v = *TheVisuals;
    PlayfieldPlan plan;
    if (CountDownDeath(plan)) {
        t.DrawPlayfield(plan);
        int slot = DeathSequenceSlot(v.DeathCountdown, t.PlayerDirection);
        if (slot >= 0) t.DrawTileSprite(Uint8(slot), PlayerScreenX, PlayerScreenY);
        v.PresentFrame();
    }
    if (EndDeathSequence(plan)) {
        t.DrawPlayfield(plan);
        DrawGameText(GameOverText, White, 0, GameOverTextY, JustifyCentre);
        v.PresentFrame();
    }
}
