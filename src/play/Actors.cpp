// Actors: placing the player and the ghosts on their start tiles, the
// pixel advance between tile centres that every actor follows, and the
// player's moving, steering and turning.
#include "Tiles.h"

#include "Game.h"

namespace {
const Uint8 PlayerStartSpeed = 8;

struct GhostSpeedRow {
    Uint8 Normal[GhostCount];
    Uint8 Scared[GhostCount];
};
// By game mode: "Standard", then "VozezaVodar A.I. #1".
const GhostSpeedRow GhostSpeeds[GameModeCount] = {
    {{8, 8, 8, 8, 8, 8, 8, 8}, {4, 4, 4, 4, 4, 4, 4, 4}},
    {{8, 4, 4, 8, 4, 4, 4, 2}, {4, 4, 4, 4, 4, 4, 4, 2}},
};

const Uint8 ScaredDurationStep = 10;
}  // namespace

Uint8 ReverseOf(Uint8 direction) {
    static const Uint8 Reverse[5] = {MoveNone, MoveDown, MoveUp, MoveRight, MoveLeft};
    if (direction > MoveRight) return MoveNone;
    return Reverse[direction];
}

// Up or left runs the offset down to -32 and then carries the actor into
// the next tile at +32; down or right the mirror image.  The border frame
// moves by 0 pixels: it swaps one tile's edge for the neighbour's.
// An actor heading for its tile's centre stops there even when its speed
// changed on the way (a ghost whose scared time ends), so it never slips
// past a centre where it must choose its way.
void AdvanceActor(Uint8& mapX, Uint8& mapY, Sint8& offsetX, Sint8& offsetY, Uint8 direction,
                  Uint8 speed) {
    bool vertical = direction == MoveUp || direction == MoveDown;
    Sint8& offset = vertical ? offsetY : offsetX;
    Uint8& tile = vertical ? mapY : mapX;
    if (direction == MoveUp || direction == MoveLeft) {
        if (offset > -32) {
            int next = offset - speed;
            if (offset > 0 && next < 0) next = 0;
            offset = Sint8(next);
        } else {
            offset = 32;
            tile--;
        }
    } else if (direction == MoveDown || direction == MoveRight) {
        if (offset <= 31) {
            int next = offset + speed;
            if (offset < 0 && next > 0) next = 0;
            offset = Sint8(next);
        } else {
            offset = -32;
            tile++;
        }
    }
}

bool Tiles::IsOpen(int x, int y) const {
    if (x < 0 || y < 0 || x >= MazeSize || y >= MazeSize) return false;
    return WallMap[MazeIndex(x, y)] == 0;
}

bool Tiles::WayIsOpen(int x, int y, Uint8 direction) const {
    if (direction < MoveUp || direction > MoveRight) return false;
    return IsOpen(x + StepX[direction], y + StepY[direction]);
}

void Tiles::ResetActors(Uint8 levelCleared) {
    PlayerOffsetX = PlayerOffsetY = 0;
    PlayerMapX = PlayerStartX;
    PlayerMapY = PlayerStartY;
    PlayerDirection = MoveDown;
    PlayerNextDirection = MoveNone;
    PlayerSpeed = PlayerStartSpeed;

    for (int g = 0; g < GhostCount; g++) {
        GhostMapX[g] = GhostHomeX;
        GhostMapY[g] = GhostHomeY;
        GhostOffsetX[g] = GhostOffsetY[g] = 0;
        GhostDirection[g] = MoveUp;
        GhostStatus[g] = GhostNormal;
        GhostScreenX[g] = GhostScreenY[g] = -1;
    }
    if (TheGame->GameMode < GameModeCount) {
        const GhostSpeedRow& speeds = GhostSpeeds[TheGame->GameMode];
        for (int g = 0; g < GhostCount; g++) {
            GhostNormalSpeed[g] = speeds.Normal[g];
            GhostScaredSpeed[g] = speeds.Scared[g];
        }
    }
    for (int g = 0; g < GhostCount; g++) GhostSpeed[g] = GhostNormalSpeed[g];

    GhostAnimationFrame = 0;
    PelletBlinkCounter = 0;
    GhostDrawOrder = 0;
    ScaredTimer = 0;
    GhostsEaten = 0;

    if (levelCleared == 1 && DebugMode == 0 && ScaredDuration > ScaredDurationStep)
        ScaredDuration -= ScaredDurationStep;
}

// From a centre the first step goes straight onto the way's axis.
static void LeaveCentre(Sint8& offsetX, Sint8& offsetY, Uint8 direction, Uint8 speed) {
    Sint8 step = Sint8(direction == MoveUp || direction == MoveLeft ? -speed : speed);
    if (direction == MoveUp || direction == MoveDown)
        offsetY = step;
    else
        offsetX = step;
}

void Tiles::MovePlayer() {
    if (PlayerDirection == MoveNone) return;
    if (PlayerAtCentre()) {
        if (WayIsOpen(PlayerMapX, PlayerMapY, PlayerDirection))
            LeaveCentre(PlayerOffsetX, PlayerOffsetY, PlayerDirection, PlayerSpeed);
        return;
    }
    AdvanceActor(PlayerMapX, PlayerMapY, PlayerOffsetX, PlayerOffsetY, PlayerDirection,
                 PlayerSpeed);
}

void Tiles::SteerPlayer(Uint8 direction) {
    if (direction < MoveUp || direction > MoveRight) return;
    if (PlayerAtCentre()) {
        if (WayIsOpen(PlayerMapX, PlayerMapY, direction)) {
            LeaveCentre(PlayerOffsetX, PlayerOffsetY, direction, PlayerSpeed);
            PlayerDirection = direction;
        }
    } else if (direction == ReverseOf(PlayerDirection)) {
        PlayerDirection = direction;  // back the way it came, at once
    }
    PlayerNextDirection = direction;
}

void Tiles::TurnPlayer() {
    if (PlayerAtCentre() && PlayerNextDirection != PlayerDirection &&
        WayIsOpen(PlayerMapX, PlayerMapY, PlayerNextDirection))
        PlayerDirection = PlayerNextDirection;
}
