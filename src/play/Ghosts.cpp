// Ghosts: the choice of way at a tile centre, the line of sight of the
// chasing mode, the eyes' way home along the return map, and the start and
// end of the scared period.
#include "Tiles.h"

#include "Game.h"
#include "RandomDraws.h"

namespace {
const int SightTiles = 8;      // tiles a ghost sees beyond its own
const Uint8 ChasingMode = 1;   // "VozezaVodar A.I. #1"

// A draw names a way: r % 4 gives up, down, left, right.  The first draw
// is thrown away, then ways are drawn until one is accepted; the caller
// makes sure that one can be.
template <typename Accept>
Uint8 DrawAcceptedWay(Accept accepted) {
    RandomDraw();
    for (;;) {
        Uint8 way = Uint8(RandomDraw() % 4 + 1);
        if (accepted(way)) return way;
    }
}
}  // namespace

// A way is acceptable when it is open and does not turn back, or when it
// turns back out of a dead end.
static bool WayAcceptable(const Tiles& t, int x, int y, Uint8 way, Uint8 heading) {
    if (!t.WayIsOpen(x, y, way)) return false;
    if (way != ReverseOf(heading)) return true;
    for (Uint8 other = MoveUp; other <= MoveRight; other++)
        if (other != way && t.WayIsOpen(x, y, other)) return false;
    return true;
}

Uint8 Tiles::ChooseGhostWay(int g) {
    int x = GhostMapX[g], y = GhostMapY[g];
    // A tile walled in on every side (only bad map data makes one) would
    // make the draws below run for ever: the ghost stands instead.
    bool anyWay = false;
    for (Uint8 way = MoveUp; way <= MoveRight; way++)
        if (WayAcceptable(*this, x, y, way, GhostDirection[g])) anyWay = true;
    if (!anyWay) return MoveNone;
    return DrawAcceptedWay(
        [&](Uint8 way) { return WayAcceptable(*this, x, y, way, GhostDirection[g]); });
}

Uint8 Tiles::LookForPlayer(int g) const {
    for (Uint8 way = MoveUp; way <= MoveRight; way++) {
        int x = GhostMapX[g], y = GhostMapY[g];
        for (int step = 0; step <= SightTiles && IsOpen(x, y); step++) {
            if (x == PlayerMapX && y == PlayerMapY) return way;
            x += StepX[way];
            y += StepY[way];
        }
    }
    return MoveNone;
}

void Tiles::MoveOneGhost(int g) {
    if (!GhostAtCentre(g)) {
        AdvanceActor(GhostMapX[g], GhostMapY[g], GhostOffsetX[g], GhostOffsetY[g],
                     GhostDirection[g], GhostSpeed[g]);
        return;
    }
    int x = GhostMapX[g], y = GhostMapY[g];

    if (GhostStatus[g] == GhostEyes) {
        if (x == GhostHomeX && y == GhostHomeY) {
            GhostStatus[g] = GhostNormal;
            GhostSpeed[g] = GhostNormalSpeed[g];
        }
        // Home or not, this frame the way out comes from the return map.
        Uint8 way = ReturnMap[MazeIndex(x, y)];
        if (way == ReturnJunction) {
            bool anyOpen = false;
            for (Uint8 w = MoveUp; w <= MoveRight; w++)
                if (WayIsOpen(x, y, w)) anyOpen = true;
            way = MoveNone;
            if (anyOpen) way = DrawAcceptedWay([&](Uint8 w) { return WayIsOpen(x, y, w); });
        }
        // The return map is followed through walls, but never off the grid.
        int nx = x + StepX[way <= MoveRight ? way : 0];
        int ny = y + StepY[way <= MoveRight ? way : 0];
        if (way > MoveRight || nx < 0 || ny < 0 || nx >= MazeSize || ny >= MazeSize)
            way = MoveNone;
        GhostDirection[g] = way;
        AdvanceActor(GhostMapX[g], GhostMapY[g], GhostOffsetX[g], GhostOffsetY[g], way,
                     GhostSpeed[g]);
        return;
    }

    Uint8 way = ChooseGhostWay(g);
    if (way != MoveNone) GhostDirection[g] = way;
    if (TheGame->GameMode == ChasingMode && GhostStatus[g] == GhostNormal) {
        Uint8 seen = LookForPlayer(g);
        if (seen != MoveNone) GhostDirection[g] = seen;
    }
    if (WayIsOpen(x, y, GhostDirection[g]))
        AdvanceActor(GhostMapX[g], GhostMapY[g], GhostOffsetX[g], GhostOffsetY[g],
                     GhostDirection[g], GhostSpeed[g]);
}

void Tiles::MoveGhosts() {
    for (int g = 0; g < GhostCount; g++) MoveOneGhost(g);
}

void Tiles::ScareGhosts() {
    ScaredTimer = ScaredDuration;
    bool anyTurned = false;
    for (int g = 0; g < GhostCount; g++) {
        if (GhostStatus[g] != GhostNormal) continue;
        GhostStatus[g] = GhostScared;
        GhostSpeed[g] = GhostScaredSpeed[g];
        anyTurned = true;
    }
    if (anyTurned) GhostsEaten = 0;
}

void Tiles::EndScaredPeriod() {
    for (int g = 0; g < GhostCount; g++) {
        if (GhostStatus[g] == GhostScared) GhostStatus[g] = GhostNormal;
        GhostSpeed[g] = GhostNormalSpeed[g];
    }
    GhostsEaten = 0;
}
