// PlayfieldPlan: what the next playfield frame shows — the power pellets'
// blink, the player's frame by offset, each visible ghost's body and eyes
// in this frame's order — and the ghosts' drawn positions that the next
// frame's touch test reads.  Play logic: no display here.
#include "Tiles.h"

namespace {
const Uint8 BlinkCounterLast = 20;
const Uint8 PowerPelletBigFrom = 10;  // blink counter at which it shows large
const Uint8 AnimationFrameLast = 15;
const Uint8 SecondBodyFrameFrom = 7;
const Uint16 FlashingFrom = 50;  // scared time left at which ghosts flash

// The player's frame by direction and by how far it is from its tile's
// centre along that way: up to 8, 9..16, 17..24, 25..32 pixels.
const Uint8 PlayerFrames[5][4] = {
    {0, 0, 0, 0},      // no direction
    {3, 2, 1, 2},      // up
    {9, 8, 7, 8},      // down
    {15, 14, 13, 14},  // left
    {21, 20, 19, 20},  // right
};
}  // namespace

bool Tiles::TileInView(int x, int y) const {
    return x >= 0 && y >= 0 && x < MazeSize && y < MazeSize && x >= PlayerMapX - ViewBefore &&
           x <= PlayerMapX + ViewAfter && y >= PlayerMapY - ViewBefore &&
           y <= PlayerMapY + ViewAfter;
}

Uint8 Tiles::PlayerSpriteSlot() const {
    if (PlayerDirection < MoveUp || PlayerDirection > MoveRight) return PlayerWholeSprite;
    int offset = PlayerDirection <= MoveDown ? PlayerOffsetY : PlayerOffsetX;
    int along = PlayerDirection == MoveUp || PlayerDirection == MoveLeft ? -offset : offset;
    int band = along <= 8 ? 0 : along <= 16 ? 1 : along <= 24 ? 2 : 3;
    return PlayerFrames[PlayerDirection][band];
}

// Advances the ghosts' animation and drawing order, decides each visible
// ghost's pictures and records where it is drawn for the collision test.
int Tiles::PlanGhostLayer(GhostDrawing drawings[GhostCount]) {
    if (++GhostAnimationFrame > AnimationFrameLast) GhostAnimationFrame = 0;
    if (++GhostDrawOrder > 1) GhostDrawOrder = 0;
    bool descending = GhostDrawOrder == 1;
    int secondFrame = GhostAnimationFrame >= SecondBodyFrameFrom ? 1 : 0;

    int count = 0;
    for (int i = 0; i < GhostCount; i++) {
        int g = descending ? GhostCount - 1 - i : i;
        if (!TileInView(GhostMapX[g], GhostMapY[g])) continue;
        GhostDrawing& d = drawings[count++];
        d.Ghost = Uint8(g);
        d.X = Sint16(TileSize * (GhostMapX[g] - PlayerMapX) + PlayerScreenX - PlayerOffsetX +
                     GhostOffsetX[g]);
        d.Y = Sint16(TileSize * (GhostMapY[g] - PlayerMapY) + PlayerScreenY - PlayerOffsetY +
                     GhostOffsetY[g]);
        Sint16 ownBody = Sint16(GhostBodySprite + 2 * g + secondFrame);
        switch (GhostStatus[g]) {
        case GhostNormal:
            d.Body = ownBody;
            break;
        case GhostScared:
            d.Body = descending && ScaredTimer <= FlashingFrom
                         ? ownBody
                         : Sint16(ScaredGhostSprite + secondFrame);
            break;
        default:
            d.Body = -1;
        }
        Uint8 way = GhostDirection[g];
        d.Eyes = way >= MoveUp && way <= MoveRight ? Sint16(GhostEyesSprite + way - 1) : -1;
        if (!descending || GhostStatus[g] == GhostScared) {
            GhostScreenX[g] = d.X;
            GhostScreenY[g] = d.Y;
        }
    }
    return count;
}

// The blink turns first, then (with the actors) the ghost layer: the order
// in which the frame has always seen them.
void Tiles::PlanPlayfieldFrame(Uint8 drawActors, PlayfieldPlan& plan) {
    if (++PelletBlinkCounter > BlinkCounterLast) PelletBlinkCounter = 0;
    plan.BigPowerPellets = PelletBlinkCounter >= PowerPelletBigFrom;
    plan.DrawActors = drawActors;
    plan.PlayerSlot = PlayerSpriteSlot();
    plan.GhostsDrawn = drawActors == 1 ? PlanGhostLayer(plan.Ghosts) : 0;
}
