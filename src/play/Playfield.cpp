// Playfield: one frame of the maze drawn around the player — the 12 x 12
// tile window, pellets, the player and the ghosts, the mini map, score and
// lives, and the debug overlay.  The choices of what to draw where are made
// by plain functions; only the blits and texts touch the display.
#include <cstdio>

#include "Game.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
const int ViewBefore = 5;  // tiles left of and above the player's tile
const int ViewAfter = 6;   // tiles right of and below it
const Uint8 BlinkCounterLast = 20;
const Uint8 PowerPelletBigFrom = 10;  // blink counter at which it shows large
const Uint8 AnimationFrameLast = 15;
const Uint8 SecondBodyFrameFrom = 7;
const Uint16 FlashingFrom = 50;  // scared time left at which ghosts flash

const int MiniMapX = 500, MiniMapY = 500, MiniMapCell = 4;

// The player's frame by direction and by how far it is from its tile's
// centre along that way: up to 8, 9..16, 17..24, 25..32 pixels.
const Uint8 PlayerFrames[5][4] = {
    {0, 0, 0, 0},      // no direction
    {3, 2, 1, 2},      // up
    {9, 8, 7, 8},      // down
    {15, 14, 13, 14},  // left
    {21, 20, 19, 20},  // right
};

struct TextColour {
    Uint8 Red, Green, Blue;
};
const TextColour White = {255, 255, 255};
const TextColour ScoreColour = {255, 255, 0};
const TextColour GhostColours[GhostCount] = {
    {255, 0, 0}, {255, 153, 0}, {0, 255, 255}, {255, 255, 0},
    {0, 255, 0}, {0, 0, 255},   {255, 0, 204}, {100, 100, 100},
};

const char* const NextDirectionTexts[5] = {"Next=ZERO", "Next=UP", "Next=DOWN", "Next=LEFT",
                                           "Next=RIGHT"};
struct WallNote {
    int StepX, StepY;
    const char* Text;
    int Y;
};
const WallNote WallNotes[4] = {
    {0, -1, "Coll.UP", 240},
    {0, 1, "Coll.DOWN", 270},
    {-1, 0, "Coll.LEFT", 300},
    {1, 0, "Coll.RIGHT", 330},
};

void DrawText(const char* text, TextColour colour, int x, int y, Uint8 justification = JustifyLeft) {
    TheVisuals->DrawTextOntoScreenBuffer(1, text, colour.Red, colour.Green, colour.Blue, x, y,
                                         justification);
}

void DrawNumber(int number, TextColour colour, int x, int y) {
    snprintf(TheVisuals->TextBuffer, sizeof TheVisuals->TextBuffer, "%d", number);
    DrawText(TheVisuals->TextBuffer, colour, x, y);
}

void Blit(SDL_Surface* image, Sint16 x, Sint16 y) {
    if (!image || !TheVisuals || !TheVisuals->Screen) return;
    SDL_Rect place = {x, y, 0, 0};
    SDL_BlitSurface(image, nullptr, TheVisuals->Screen, &place);
}
}  // namespace

void Tiles::DrawMazeTile(Uint8 index, Sint16 x, Sint16 y) {
    if (index < 2) Blit(TileImage[index], x, y);
}

void Tiles::DrawTileSprite(Uint8 slot, Sint16 x, Sint16 y) {
    if (slot < SpriteSlots) Blit(SpriteImage[slot], x, y);
}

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

void Tiles::DrawPlayfield(Uint8 drawActors) {
    if (++PelletBlinkCounter > BlinkCounterLast) PelletBlinkCounter = 0;
    bool bigPellets = PelletBlinkCounter >= PowerPelletBigFrom;

    TheVisuals->ClearScreenBufferWithColor(0, 0, 0);

    // The maze window: the player's sprite stands still, the maze moves.
    for (int r = PlayerMapY - ViewBefore; r <= PlayerMapY + ViewAfter; r++) {
        if (r < 0 || r >= MazeSize) continue;
        for (int c = PlayerMapX - ViewBefore; c <= PlayerMapX + ViewAfter; c++) {
            if (c < 0 || c >= MazeSize) continue;
            Sint16 sx = Sint16(TileSize * (c - PlayerMapX) + PlayerScreenX - PlayerOffsetX);
            Sint16 sy = Sint16(TileSize * (r - PlayerMapY) + PlayerScreenY - PlayerOffsetY);
            int cell = MazeIndex(c, r);
            if (WallMap[cell] != 0) DrawMazeTile(WallMap[cell], sx, sy);
            if (PelletMap[cell] == 1)
                DrawTileSprite(PelletSprite, sx, sy);
            else if (PelletMap[cell] == 2)
                DrawTileSprite(bigPellets ? PowerPelletSprite : PelletSprite, sx, sy);
        }
    }

    if (drawActors == 1) {
        DrawTileSprite(PlayerSpriteSlot(), PlayerScreenX, PlayerScreenY);
        GhostDrawing drawings[GhostCount];
        int count = PlanGhostLayer(drawings);
        for (int i = 0; i < count; i++) {
            if (drawings[i].Body >= 0) DrawTileSprite(Uint8(drawings[i].Body), drawings[i].X, drawings[i].Y);
            if (drawings[i].Eyes >= 0) DrawTileSprite(Uint8(drawings[i].Eyes), drawings[i].X, drawings[i].Y);
        }
    }

    if (TheGame->DisplayPlayfieldMap == 1) {
        for (int y = 0; y < MazeSize; y++) {
            for (int x = 0; x < MazeSize; x++) {
                int cell = MazeIndex(x, y);
                Uint8 slot = WallMap[cell] != 0 ? MapBorderSprite : MapClearSprite;
                if (PelletMap[cell] == 1) slot = MapPelletSprite;
                if (PelletMap[cell] == 2) slot = bigPellets ? MapPelletSprite : MapClearSprite;
                DrawTileSprite(slot, Sint16(MiniMapX + MiniMapCell * x),
                               Sint16(MiniMapY + MiniMapCell * y));
            }
        }
    }

    DrawNumber(int(Score), ScoreColour, 5, 5);
    DrawTileSprite(PlayerLivesSprite, 2, 40);
    DrawText("x", ScoreColour, 15, 100);
    DrawNumber(Lives, ScoreColour, 35, 100);

    if (DebugMode == 1) {
        DrawText(NextDirectionTexts[PlayerNextDirection <= MoveRight ? PlayerNextDirection : 0],
                 White, 0, 210);
        for (const WallNote& note : WallNotes) {
            int x = PlayerMapX + note.StepX, y = PlayerMapY + note.StepY;
            if (x >= 0 && y >= 0 && x < MazeSize && y < MazeSize && WallMap[MazeIndex(x, y)] == 1)
                DrawText(note.Text, White, 0, note.Y);
        }
        DrawNumber(PlayerMapX, White, 0, 360);
        DrawNumber(PlayerMapY, White, 50, 360);
        for (int g = 0; g < GhostCount; g++) {
            DrawNumber(GhostMapX[g], GhostColours[g], 0, 390 + 30 * g);
            DrawNumber(GhostMapY[g], GhostColours[g], 50, 390 + 30 * g);
        }
    }
}
