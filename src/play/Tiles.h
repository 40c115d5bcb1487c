// Tiles: the maze (wall, pellet and return maps), the tile and sprite
// pictures, the player and the eight ghosts, and the game in progress.
// One instance, reached through TheTiles.  Its methods live by concern,
// each group below naming its file.
#pragma once
#include "SDL.h"

const int MazeSize = 27;                   // tiles a side
const int MazeCells = MazeSize * MazeSize; // 729
const int TileSize = 64;                   // pixels a side
const int GhostCount = 8;
const int SpriteSlots = 100;

// Cells are stored column by column: tile (x, y) lives at x * 27 + y.
inline int MazeIndex(int x, int y) { return x * MazeSize + y; }

// Direction codes of actors and of the return map, numbered like input.
enum MoveDirection {
    MoveNone = 0,
    MoveUp = 1,
    MoveDown = 2,
    MoveLeft = 3,
    MoveRight = 4,
    ReturnJunction = 5,  // return map only: the eyes pick a random open way
};

// Step from a tile to its neighbour in a direction (none: stay).
const int StepX[5] = {0, 0, 0, -1, 1};
const int StepY[5] = {0, -1, 1, 0, 0};

enum GhostState {
    GhostNormal = 0,
    GhostScared = 1,
    GhostEyes = 2,
};

// Fixed points of the maze.
const int PlayerStartX = 13, PlayerStartY = 19;
const int GhostHomeX = 13, GhostHomeY = 13;

// Where the player's sprite always stands: the middle of the screen.
const int PlayerScreenX = 288, PlayerScreenY = 288;
// The maze window around the player's tile: 5 tiles left of and above it,
// 6 right of and below it.
const int ViewBefore = 5;
const int ViewAfter = 6;

// Sprite catalogue slots used by name.
enum SpriteSlot {
    PlayerWholeSprite = 0,
    PlayerLivesSprite = 15,  // facing left, mouth closed
    GhostBodySprite = 40,    // ghost g: 40 + 2g and 41 + 2g
    ScaredGhostSprite = 74,  // and 75
    GhostEyesSprite = 76,    // up, down, left, right: 76..79
    PelletSprite = 80,
    PowerPelletSprite = 81,
    MapBorderSprite = 95,
    MapClearSprite = 96,
    MapPelletSprite = 97,
};

struct GhostDrawing;
struct PlayfieldPlan;

class Tiles {
public:
    Tiles();
    virtual ~Tiles();

    SDL_Surface* TileImage[2];
    SDL_Surface* SpriteImage[SpriteSlots];
    Uint8 PlayerMapX, PlayerMapY;
    Sint8 PlayerOffsetX, PlayerOffsetY;
    Uint8 PlayerDirection;
    Uint8 PlayerNextDirection;
    Uint8 PlayerSpeed;
    Uint32 Score;
    Uint8 Lives;
    Uint8 Level;
    Uint8 ExtraLifeAwarded;
    Uint8 GhostMapX[GhostCount], GhostMapY[GhostCount];
    Sint8 GhostOffsetX[GhostCount], GhostOffsetY[GhostCount];
    Uint8 GhostDirection[GhostCount];
    Uint8 GhostSpeed[GhostCount];
    Uint8 GhostNormalSpeed[GhostCount];
    Uint8 GhostScaredSpeed[GhostCount];
    Uint8 GhostStatus[GhostCount];
    Sint16 GhostScreenX[GhostCount], GhostScreenY[GhostCount];
    Uint16 ScaredDuration;
    Uint16 ScaredTimer;
    Uint8 GhostAnimationFrame;
    Uint8 GhostDrawOrder;
    SDL_Surface* MapImage;
    Uint8 WallMap[MazeCells];
    Uint8 PelletMap[MazeCells];
    Uint8 ReturnMap[MazeCells];
    Uint16 PelletsLeft;
    Uint8 PelletBlinkCounter;
    Uint8 GhostsEaten;
    Uint32 PelletsEaten;       // this game's, every maze's
    Uint8 DebugMode;
    // Both maze maps as read at start-up, for a later load that fails.
    Uint8 StartUpMapsKept;
    Uint32 StartUpTileValues[MazeSize][MazeSize];
    Uint32 StartUpReturnValues[MazeSize][MazeSize];
    // 1: each maze begins from the maps read at start-up, neither read
    // again nor printed (a replay being checked plays on what it hashed).
    Uint8 MazesFromStartUpMaps;

    // Pictures (Tiles.cpp).
    int LoadTileImages();
    void UnloadTileImages();

    // Actors (Actors.cpp).
    void ResetActors(Uint8 levelCleared);
    void MovePlayer();
    void SteerPlayer(Uint8 direction);
    void TurnPlayer();
    void MoveGhosts();

    // Map files (Tiles.cpp; which: TileMapKind or ReturnMapKind).  One map
    // file read into its map; false after a stderr line, the map then as
    // read at start-up (or, before that, as it was).
    bool LoadMazeMap(Uint8 which);
    // One map printed row by row to stdout, then its "loaded" line.
    void PrintMazeMap(Uint8 which) const;
    // The start-up check, and one map read from bytes in memory; both 1 or
    // -1 after a stderr line.
    int CheckMazeMaps();
    int LoadMazeMapFromMemory(const void* bytes, int size, Uint8 which);
    // Turn 27 x 27 raw pixel values, [y][x], into the maps.
    void SetTileMapFromValues(const Uint32 values[MazeSize][MazeSize]);
    void SetReturnMapFromValues(const Uint32 values[MazeSize][MazeSize]);
    // Reads one map file into raw values; 1, or -1 after a stderr line.
    int ReadMapFile(const char* path, Uint32 values[MazeSize][MazeSize]);

    // Maze questions (Actors.cpp).  Anything outside the grid counts as wall.
    bool IsOpen(int x, int y) const;
    bool WayIsOpen(int x, int y, Uint8 direction) const;
    bool PlayerAtCentre() const { return PlayerOffsetX == 0 && PlayerOffsetY == 0; }
    bool GhostAtCentre(int g) const { return GhostOffsetX[g] == 0 && GhostOffsetY[g] == 0; }

    // Ghosts (Ghosts.cpp): one ghost's move, its choice of way, its sight,
    // the scared period.
    void MoveOneGhost(int g);
    Uint8 ChooseGhostWay(int g);     // the random choice at a centre; 0 when none
    Uint8 LookForPlayer(int g) const; // the way the player is seen, or 0
    void ScareGhosts();               // a power pellet eaten
    void EndScaredPeriod();

    // What the next frame shows (PlayfieldPlan.cpp), decided without a
    // display.  Planning advances the pellet blink and, with the actors,
    // the ghosts' animation and order and the positions the next touch
    // test reads.
    bool TileInView(int x, int y) const;
    Uint8 PlayerSpriteSlot() const;
    int PlanGhostLayer(GhostDrawing drawings[GhostCount]);
    void PlanPlayfieldFrame(Uint8 drawActors, PlayfieldPlan& plan);

    // Drawing (Playfield.cpp): reads the record and the plan, changes neither.
    void DrawMazeTile(Uint8 index, Sint16 x, Sint16 y) const;
    void DrawTileSprite(Uint8 slot, Sint16 x, Sint16 y) const;
    void DrawPlayfield(const PlayfieldPlan& plan) const;

    // The game in progress (PlayRules.cpp): a new game's score, lives and
    // pace; after a death, with a spare life, take it and resume play.
    void ResetPlaySession();
    bool ResumeAfterDeath();
};

// One ghost as the actor layer draws it this frame.
struct GhostDrawing {
    Uint8 Ghost;
    Sint16 X, Y;    // screen position
    Sint16 Body;    // sprite slot, or -1 for none (eyes)
    Sint16 Eyes;    // sprite slot, or -1 for none (no direction)
};

// One playfield frame as planned, for drawing to follow.
struct PlayfieldPlan {
    bool BigPowerPellets;  // power pellets show large in this half of the blink
    Uint8 DrawActors;      // 1: the player and the ghosts are drawn
    Uint8 PlayerSlot;
    int GhostsDrawn;       // entries of Ghosts used, in drawing order
    GhostDrawing Ghosts[GhostCount];
};

// Which map LoadMazeMap, PrintMazeMap and LoadMazeMapFromMemory mean.
enum MazeMapKind {
    TileMapKind = 0,
    ReturnMapKind = 1,
};

extern const char* const TileMapFile;
extern const char* const ReturnMapFile;
extern const char* const TileImageFiles[2];

struct SpriteCatalogueRow {
    Uint8 Slot;
    const char* Path;
    Sint16 KeyRed;  // -1: no colour key
    Uint8 KeyGreen;
    Uint8 KeyBlue;
};
// Ascending slots, ending with slot 255.
extern const SpriteCatalogueRow SpriteCatalogue[];

Uint8 ReverseOf(Uint8 direction);
// One frame along a direction at a speed; shared by the player and ghosts.
void AdvanceActor(Uint8& mapX, Uint8& mapY, Sint8& offsetX, Sint8& offsetY, Uint8 direction,
                  Uint8 speed);

extern Tiles* TheTiles;

Uint32 GetPixelValue(SDL_Surface* surface, int x, int y);
