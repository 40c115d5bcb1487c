// Shared by the play tests: mazes drawn as text, map bitmaps written into
// a temporary data folder, and a test base that brings the records up
// without a display and records the sounds the game plays.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "PlayRules.h"
#include "RandomDraws.h"
#include "SoundRecorder.h"
#include "TempFolder.h"
#include "TestWorld.h"
#include "Tiles.h"
#include "Visuals.h"

// A maze of the usual shape: wall ring, ghost home at (13, 13), player
// start at (13, 19), four power pellets, corridors, junctions and corners.
// '#' wall, '.' pellet, 'o' power pellet, ' ' open floor.
inline const char* const PlayMaze[MazeSize] = {
    "###########################",
    "#............#............#",
    "#.####.#####.#.#####.####.#",
    "#o####.#####.#.#####.####o#",
    "#.........................#",
    "#.####.#.#########.#.####.#",
    "#......#.....#.....#......#",
    "######.#####.#.#####.######",
    "######.#...........#.######",
    "######.#.####.####.#.######",
    "#........#.......#........#",
    "#.######.#.##.##.#.######.#",
    "#.#......#.#   #.#......#.#",
    "#.#.####...#   #...####.#.#",
    "#.#....#.#.## ##.#.#....#.#",
    "#.####.#.#.......#.#.####.#",
    "#......#.#########.#......#",
    "#.####....................#",
    "#....#.#####.#.#####.#....#",
    "####.#...............#.####",
    "#......#####.#.#####......#",
    "#.####.#...........#.####.#",
    "#.#..#.#.#########.#.#..#.#",
    "#.#.##.#.....#.....#.##.#.#",
    "#o.........#...#.........o#",
    "#..........#...#..........#",
    "###########################",
};

// A maze that is wall everywhere: tests carve what they need.
inline std::vector<std::string> SolidRows() {
    return std::vector<std::string>(MazeSize, std::string(MazeSize, '#'));
}

inline void Carve(std::vector<std::string>& rows, int x, int y, char c = ' ') { rows[y][x] = c; }

// Fills the three maps from text rows.  The return map leads every open
// tile home along a shortest way; home itself is a junction.
template <typename Rows>
void BuildMaze(Tiles& t, const Rows& rows) {
    t.PelletsLeft = 0;
    for (int y = 0; y < MazeSize; y++) {
        for (int x = 0; x < MazeSize; x++) {
            char c = rows[y][x];
            int cell = MazeIndex(x, y);
            t.WallMap[cell] = c == '#' ? 1 : 0;
            t.PelletMap[cell] = c == '.' ? 1 : c == 'o' ? 2 : 0;
            if (t.PelletMap[cell]) t.PelletsLeft++;
            t.ReturnMap[cell] = 0;
        }
    }
    if (t.WallMap[MazeIndex(GhostHomeX, GhostHomeY)]) return;
    t.ReturnMap[MazeIndex(GhostHomeX, GhostHomeY)] = ReturnJunction;
    std::deque<std::pair<int, int>> queue = {{GhostHomeX, GhostHomeY}};
    std::vector<bool> seen(MazeCells, false);
    seen[MazeIndex(GhostHomeX, GhostHomeY)] = true;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (Uint8 way = MoveUp; way <= MoveRight; way++) {
            int nx = x + StepX[way], ny = y + StepY[way];
            if (nx < 0 || ny < 0 || nx >= MazeSize || ny >= MazeSize) continue;
            int cell = MazeIndex(nx, ny);
            if (t.WallMap[cell] || seen[cell]) continue;
            seen[cell] = true;
            t.ReturnMap[cell] = ReverseOf(way);  // from the neighbour back towards home
            queue.push_back({nx, ny});
        }
    }
}

inline int PelletsOnMap(const Tiles& t) {
    int count = 0;
    for (Uint8 cell : t.PelletMap) count += cell != 0;
    return count;
}

// Raw values of the two map files for a text maze.
inline Uint8 TileMapValue(char c) { return c == '#' ? 0 : c == '.' ? 11 : c == 'o' ? 10 : 12; }
inline Uint8 ReturnMapValue(Uint8 way) {
    const Uint8 values[6] = {0, 9, 11, 6, 14, 10};
    return way <= 5 ? values[way] : 0;
}

// Writes a paletted bitmap whose pixel (x, y) holds values[y * w + x].
inline bool WriteIndexedBmp(const std::string& path, int w, int h, const std::vector<Uint8>& values) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    if (!s) return false;
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i / 2), 0};
    SDL_SetColors(s, colours, 0, 256);
    SDL_LockSurface(s);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = values[y * w + x];
    SDL_UnlockSurface(s);
    bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A temporary working folder with data/boards; the test runs inside it and
// the old working folder comes back when it ends.
class TempDataFolder : public TempFolder {
public:
    TempDataFolder() : TempFolder("munchor-play") {
        if (!Ok()) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        std::string data = Path + "/data", boards = data + "/boards";
        if (mkdir(data.c_str(), 0755) != 0 || mkdir(boards.c_str(), 0755) != 0)
            ADD_FAILURE() << "mkdir " << boards;
        if (!Enter()) ADD_FAILURE() << "chdir " << Path;
    }
    ~TempDataFolder() {
        std::string path = Path;
        if (!Remove()) ADD_FAILURE() << "rm " << path;
    }
    // Both map files for a text maze (return map as BuildMaze makes it).
    template <typename Rows>
    void WriteMaze(const Rows& rows) {
        Tiles scratch;
        BuildMaze(scratch, rows);
        std::vector<Uint8> tiles(MazeCells), ways(MazeCells);
        for (int y = 0; y < MazeSize; y++) {
            for (int x = 0; x < MazeSize; x++) {
                tiles[y * MazeSize + x] = TileMapValue(rows[y][x]);
                ways[y * MazeSize + x] = ReturnMapValue(scratch.ReturnMap[MazeIndex(x, y)]);
            }
        }
        EXPECT_TRUE(WriteIndexedBmp(TileMapFile, MazeSize, MazeSize, tiles));
        EXPECT_TRUE(WriteIndexedBmp(ReturnMapFile, MazeSize, MazeSize, ways));
    }
};

// The records without a display, a seeded generator, sounds recorded,
// and the real-looking maze with the actors at home.
class PlayTest : public ::testing::Test {
protected:
    explicit PlayTest(int worldParts = 0) : World(worldParts) {}
    void SetUp() override {
        SeedRandomDraws(12345);
        TheGame->GameMode = 0;
        TheGame->ScreenToDisplay = ScreenId::PlayingGameScreen;
        TheTiles->ResetPlaySession();
        BuildMaze(*TheTiles, PlayMaze);
        TheTiles->ResetActors(0);
    }
    // Puts a ghost at the centre of a tile.
    void PlaceGhost(int g, int x, int y, Uint8 direction, Uint8 status = GhostNormal) {
        Tiles& t = *TheTiles;
        t.GhostMapX[g] = Uint8(x);
        t.GhostMapY[g] = Uint8(y);
        t.GhostOffsetX[g] = t.GhostOffsetY[g] = 0;
        t.GhostDirection[g] = direction;
        t.GhostStatus[g] = status;
        t.GhostSpeed[g] = status == GhostNormal ? t.GhostNormalSpeed[g] : t.GhostScaredSpeed[g];
    }
    // Moves every ghost far from the player and out of touch.
    void ParkGhosts() {
        for (int g = 0; g < GhostCount; g++) {
            PlaceGhost(g, 1, 1, MoveRight);
            TheTiles->GhostScreenX[g] = TheTiles->GhostScreenY[g] = -1000;
        }
    }
    void PlacePlayer(int x, int y, Uint8 direction) {
        Tiles& t = *TheTiles;
        t.PlayerMapX = Uint8(x);
        t.PlayerMapY = Uint8(y);
        t.PlayerOffsetX = t.PlayerOffsetY = 0;
        t.PlayerDirection = direction;
        t.PlayerNextDirection = MoveNone;
    }

    TestWorld World;
    SoundRecorder Sounds;
};

// A play test run once for each row of a table of cases, every row on a
// freshly set-up game.
template <typename Case, typename Base = PlayTest>
class PlayCases : public Base, public testing::WithParamInterface<Case> {};
