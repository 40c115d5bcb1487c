// Playfield: one planned frame of the maze drawn around the player — the
// 12 x 12 tile window, pellets, the player and the ghosts, the mini map,
// score and lives, and the debug overlay.  Drawing reads the record and
// the plan and changes neither; the plan is made in PlayfieldPlan.cpp.
#include <cstdio>

#include "Colours.h"
#include "Game.h"
#include "Texts.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
const int MiniMapX = 500, MiniMapY = 500, MiniMapCell = 4;

// The debug overlay's figures, one colour per ghost in the order of their
// pictures.
const Colour GhostColours[GhostCount] = {
    Red, Orange, Aqua, Yellow, Green, Blue, Purple, DarkGrey,
};

// The debug overlay names each wall next to the player.
struct WallNote {
    Uint8 Way;
    const char* Text;
    int Y;
};
const WallNote WallNotes[4] = {
    {MoveUp, WallTexts[0], 240},
    {MoveDown, WallTexts[1], 270},
    {MoveLeft, WallTexts[2], 300},
    {MoveRight, WallTexts[3], 330},
};

void DrawNumber(int number, const Colour& colour, int x, int y) {
    snprintf(TheVisuals->TextBuffer, sizeof TheVisuals->TextBuffer, "%d", number);
    DrawGameText(TheVisuals->TextBuffer, colour, x, y);
}

void Blit(SDL_Surface* image, Sint16 x, Sint16 y) {
    if (!image || !TheVisuals || !TheVisuals->Screen) return;
    SDL_Rect place = {x, y, 0, 0};
    SDL_BlitSurface(image, nullptr, TheVisuals->Screen, &place);
}
}  // namespace

void Tiles::DrawMazeTile(Uint8 index, Sint16 x, Sint16 y) const {
    if (index < 2) Blit(TileImage[index], x, y);
}

void Tiles::DrawTileSprite(Uint8 slot, Sint16 x, Sint16 y) const {
    if (slot < SpriteSlots) Blit(SpriteImage[slot], x, y);
}

void Tiles::DrawPlayfield(const PlayfieldPlan& plan) const {
    bool bigPellets = plan.BigPowerPellets;

    TheVisuals->ClearScreenBufferWithColor(Black.Red, Black.Green, Black.Blue);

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

    if (plan.DrawActors == 1) {
        DrawTileSprite(plan.PlayerSlot, PlayerScreenX, PlayerScreenY);
        for (int i = 0; i < plan.GhostsDrawn; i++) {
            const GhostDrawing& d = plan.Ghosts[i];
            if (d.Body >= 0) DrawTileSprite(Uint8(d.Body), d.X, d.Y);
            if (d.Eyes >= 0) DrawTileSprite(Uint8(d.Eyes), d.X, d.Y);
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

    DrawNumber(int(Score), Yellow, 5, 5);
    DrawTileSprite(PlayerLivesSprite, 2, 40);
    DrawGameText(LivesMark, Yellow, 15, 100);
    DrawNumber(Lives, Yellow, 35, 100);

    if (DebugMode == 1) {
        DrawGameText(NextDirectionTexts[PlayerNextDirection <= MoveRight ? PlayerNextDirection : 0],
                     White, 0, 210);
        for (const WallNote& note : WallNotes) {
            int x = PlayerMapX + StepX[note.Way], y = PlayerMapY + StepY[note.Way];
            if (x >= 0 && y >= 0 && x < MazeSize && y < MazeSize && WallMap[MazeIndex(x, y)] == 1)
                DrawGameText(note.Text, White, 0, note.Y);
        }
        DrawNumber(PlayerMapX, White, 0, 360);
        DrawNumber(PlayerMapY, White, 50, 360);
        for (int g = 0; g < GhostCount; g++) {
            DrawNumber(GhostMapX[g], GhostColours[g], 0, 390 + 30 * g);
            DrawNumber(GhostMapY[g], GhostColours[g], 50, 390 + 30 * g);
        }
    }
}
