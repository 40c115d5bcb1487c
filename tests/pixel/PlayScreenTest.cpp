// A whole game on the real display, frame by frame: the game-start screen,
// play with scripted input until the last life is lost, "GAME OVER".
// Screenshots of play are saved and looked at: the maze walls, Munchor in
// the middle, a ghost in its colours, the mini map and the score.  And the
// pellets, in the maze view and on the mini map, in both halves of the
// power pellets' blink, the mini map only when its option is on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "RandomDraws.h"
#include "ScreenDriver.h"
#include "Screens.h"
#include "TempFolder.h"
#include "TestWorld.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {

struct Colour {
    Uint8 R, G, B;
    bool operator==(const Colour& o) const { return R == o.R && G == o.G && B == o.B; }
};

Colour PixelOf(SDL_Surface* s, int x, int y) {
    Colour c;
    ReadPixel(s, x, y, c.R, c.G, c.B);
    return c;
}

bool IsKey(const Colour& c) { return c.R == 255 && c.G == 255 && c.B == 255; }
bool Yellowish(const Colour& c) { return c.R > 200 && c.G > 180 && c.B < 100; }

// Saves the screen and loads the file back: the checks look at the file.
SDL_Surface* Screenshot(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name + ".bmp";
    EXPECT_EQ(SDL_SaveBMP(TheVisuals->Screen, path.c_str()), 0) << path;
    SDL_Surface* shot = SDL_LoadBMP(path.c_str());
    EXPECT_NE(shot, nullptr) << path;
    return shot;
}

// A normal ghost drawn whole on the screen, away from the player, with no
// other ghost over it; -1 when there is none this frame.
int LoneVisibleGhost() {
    const Tiles& t = *TheTiles;
    for (int g = 0; g < GhostCount; g++) {
        if (t.GhostStatus[g] != GhostNormal || !t.TileInView(t.GhostMapX[g], t.GhostMapY[g]))
            continue;
        int x = t.GhostScreenX[g], y = t.GhostScreenY[g];
        if (x < 0 || y < 0 || x > ScreenWidth - 64 || y > 400) continue;
        if (std::abs(x - PlayerScreenX) < 64 && std::abs(y - PlayerScreenY) < 64) continue;
        if (x < 100 && y < 140) continue;  // score and lives
        bool alone = true;
        for (int o = 0; o < GhostCount; o++) {
            if (o == g || !t.TileInView(t.GhostMapX[o], t.GhostMapY[o])) continue;
            if (std::abs(t.GhostScreenX[o] - x) < 64 && std::abs(t.GhostScreenY[o] - y) < 64)
                alone = false;
        }
        if (alone) return g;
    }
    return -1;
}

TEST(PlayScreen, AGameFromTheStartScreenToGameOver) {
    struct stat info;
    if (stat("data/visuals/Red_Ghost1.gif", &info) != 0 || stat("data/boards/Level1.bmp", &info) != 0)
        GTEST_SKIP() << "data/visuals or data/boards is missing: run from the build folder";
    TestWorld world(WithVideo | WithFonts | WithPictures | WithTiles);
    ASSERT_TRUE(world.Ok()) << world.Error;
    TempFolder shots("munchor-play-shots");
    ASSERT_TRUE(shots.Ok());
    const std::string folder = shots.Path;

    srand(4321);
    SeedRandomDraws(4321);
    Tiles& t = *TheTiles;
    Game& game = *TheGame;
    game.GameMode = 1;
    game.DisplayPlayfieldMap = 1;
    game.ScreenToDisplay = ScreenId::NewGameScreen;
    game.ScreenIsDrawn = 0;
    ClearInput();
    testing::internal::CaptureStdout();  // the maps are printed at each load
    NewGameScreen();
    ASSERT_EQ(game.ScreenIsDrawn, 1);
    ASSERT_EQ(TheAudio->CurrentTrack, 1);
    {
        // The start page: the track name between the arrows, undimmed.
        SDL_Surface* shot = Screenshot(folder, "start");
        int white = 0;
        for (int y = 392; y < 430; y++)
            for (int x = 200; x < 440; x++) white += PixelOf(shot, x, y) == Colour{255, 255, 255};
        EXPECT_GT(white, 200) << "\"Music Track #1\" is drawn";
        SDL_FreeSurface(shot);
    }
    TheControl->ActionOne[AnyDevice] = 1;
    NewGameScreen();
    ClearInput();
    ASSERT_EQ(game.ScreenToDisplay, ScreenId::PlayingGameScreen);
    ASSERT_EQ(t.Lives, 2);

    bool lookedAtPlay = false, lookedAtGhost = false, sawGameOver = false;
    int deaths = 0;
    Uint8 wish = MoveNone;
    for (int frame = 0; frame < 100000 && game.ScreenToDisplay != ScreenId::StaffScreen; frame++) {
        ClearInput();
        if (game.ScreenToDisplay == ScreenId::PlayingGameScreen) {
            if (frame % 9 == 0) {
                wish = Uint8(rand() % 4 + 1);
                TheControl->Direction[AnyDevice] = wish;
            }
            PlayingGameScreen();
            if (game.ScreenToDisplay == ScreenId::GameOverScreen) deaths++;
        } else {
            ASSERT_EQ(game.ScreenToDisplay, ScreenId::GameOverScreen);
            GameOverScreen();
            if (t.Lives == 0 && TheVisuals->DeathCountdown == 300) {
                SDL_Surface* shot = Screenshot(folder, "game-over");
                int white = 0;
                for (int y = 300; y < 336; y++)
                    for (int x = 230; x < 410; x++) white += PixelOf(shot, x, y) == Colour{255, 255, 255};
                SDL_FreeSurface(shot);
                PlayfieldPlan plan;
                t.PlanPlayfieldFrame(0, plan);
                t.DrawPlayfield(plan);
                int whiteWithout = 0;
                for (int y = 300; y < 336; y++)
                    for (int x = 230; x < 410; x++)
                        whiteWithout += PixelOf(TheVisuals->Screen, x, y) == Colour{255, 255, 255};
                EXPECT_GT(white, whiteWithout + 200) << "\"GAME OVER\" is drawn";
                sawGameOver = true;
            }
        }

        if (game.ScreenToDisplay != ScreenId::PlayingGameScreen) continue;
        if (!lookedAtPlay && t.Score >= 100 && t.PlayerDirection != MoveNone) {
            lookedAtPlay = true;
            SDL_Surface* shot = Screenshot(folder, "play");
            // Munchor in the middle.
            int yellow = 0;
            for (int y = 296; y < 344; y++)
                for (int x = 296; x < 344; x++) yellow += Yellowish(PixelOf(shot, x, y));
            EXPECT_GT(yellow, 500) << "Munchor is drawn at the centre";
            // The score, top left, in yellow.
            yellow = 0;
            for (int y = 5; y < 40; y++)
                for (int x = 5; x < 80; x++) yellow += Yellowish(PixelOf(shot, x, y));
            EXPECT_GT(yellow, 40) << "the score is drawn";
            // A wall tile of the view shows the wall picture.
            int walls = 0, wallsRight = 0;
            for (int r = t.PlayerMapY - 4; r <= t.PlayerMapY + 1; r++) {
                for (int c = t.PlayerMapX - 4; c <= t.PlayerMapX + 4; c++) {
                    if (r < 0 || c < 0 || r >= MazeSize || c >= MazeSize) continue;
                    if (!t.WallMap[MazeIndex(c, r)]) continue;
                    int sx = 64 * (c - t.PlayerMapX) + 288 - t.PlayerOffsetX;
                    int sy = 64 * (r - t.PlayerMapY) + 288 - t.PlayerOffsetY;
                    if (sx < 0 || sy < 0 || sx > 576 || sy > 400) continue;
                    if (sx < 100 && sy < 140) continue;
                    walls++;
                    wallsRight += PixelOf(shot, sx + 20, sy + 20) == PixelOf(t.TileImage[1], 20, 20);
                }
            }
            EXPECT_GT(walls, 0);
            EXPECT_GE(wallsRight, walls * 9 / 10) << "wall tiles show the wall picture";
            // The mini map, cell by cell, bottom right.
            int cells = 0, cellsRight = 0;
            for (int y = 0; y < MazeSize; y++) {
                for (int x = 0; x < MazeSize; x++) {
                    int cell = MazeIndex(x, y);
                    if (t.PelletMap[cell]) continue;
                    SDL_Surface* sprite = t.SpriteImage[t.WallMap[cell] ? MapBorderSprite : MapClearSprite];
                    Colour want = PixelOf(sprite, 1, 1);
                    if (IsKey(want)) continue;
                    cells++;
                    cellsRight += PixelOf(shot, 500 + 4 * x + 1, 500 + 4 * y + 1) == want;
                }
            }
            EXPECT_GT(cells, 300);
            EXPECT_EQ(cellsRight, cells) << "the mini map shows the maze";
            SDL_FreeSurface(shot);
        }
        int g = lookedAtGhost ? -1 : LoneVisibleGhost();
        if (g >= 0 && t.GhostDrawOrder == 0) {
            lookedAtGhost = true;
            SDL_Surface* shot = Screenshot(folder, "ghost");
            int bodyFrame = t.GhostAnimationFrame >= 7 ? 1 : 0;
            SDL_Surface* body = t.SpriteImage[GhostBodySprite + 2 * g + bodyFrame];
            SDL_Surface* eyes = t.SpriteImage[GhostEyesSprite + t.GhostDirection[g] - 1];
            int bodyPixels = 0, matching = 0;
            for (int y = 0; y < 64; y += 2) {
                for (int x = 0; x < 64; x += 2) {
                    Colour want = PixelOf(body, x, y);
                    if (IsKey(want) || !IsKey(PixelOf(eyes, x, y))) continue;
                    bodyPixels++;
                    matching += PixelOf(shot, t.GhostScreenX[g] + x, t.GhostScreenY[g] + y) == want;
                }
            }
            EXPECT_GT(bodyPixels, 100);
            EXPECT_GE(matching, bodyPixels * 9 / 10) << "ghost " << g << " in its own colours";
            SDL_FreeSurface(shot);
        }
    }
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(lookedAtPlay);
    EXPECT_TRUE(lookedAtGhost);
    EXPECT_TRUE(sawGameOver);
    EXPECT_GE(deaths, 3) << "two spare lives, then the last";
    EXPECT_EQ(game.ScreenToDisplay, ScreenId::StaffScreen);
}

// A picture drawn at (x, y): how many of its pixels tell it apart from the
// picture that would show instead, and how many of those the screen shows.
struct PictureCheck {
    int Telling = 0, Shown = 0;
};
PictureCheck LookFor(SDL_Surface* picture, SDL_Surface* instead, int x, int y) {
    PictureCheck check;
    for (int py = 0; py < picture->h; py++) {
        for (int px = 0; px < picture->w; px++) {
            Colour want = PixelOf(picture, px, py);
            if (IsKey(want) || want == PixelOf(instead, px, py)) continue;
            check.Telling++;
            check.Shown += PixelOf(TheVisuals->Screen, x + px, y + py) == want;
        }
    }
    return check;
}

struct BlinkCase {
    const char* Name;
    Uint8 BlinkBefore;     // the plan turns it on by one
    Uint8 PowerInView;     // sprite slot of a power pellet in the maze view
    Uint8 PowerOnMiniMap;  // and on the mini map, when it shows
    Uint8 Map = 1;         // the options: the mini map ...
    Uint8 Background = 1;  // ... and the menus' background, which has no say here
};

void PrintTo(const BlinkCase& c, std::ostream* out) { *out << c.Name << " half of the blink"; }

class PelletDrawing : public testing::TestWithParam<BlinkCase> {};

TEST_P(PelletDrawing, PelletsInTheViewAndOnTheMiniMap) {
    struct stat info;
    if (stat("data/visuals/Pellet.gif", &info) != 0)
        GTEST_SKIP() << "data/visuals is missing: run from the build folder";
    TestWorld world(WithVideo | WithTiles);
    ASSERT_TRUE(world.Ok()) << world.Error;
    const BlinkCase& c = GetParam();

    // Open floor everywhere; a pellet left of the player, a power pellet
    // right of it.
    Tiles& t = *TheTiles;
    for (int cell = 0; cell < MazeCells; cell++) t.WallMap[cell] = t.PelletMap[cell] = 0;
    const int pelletX = 12, powerX = 14, row = 13;
    t.PelletMap[MazeIndex(pelletX, row)] = 1;
    t.PelletMap[MazeIndex(powerX, row)] = 2;
    t.PlayerMapX = 13;
    t.PlayerMapY = row;
    t.PlayerOffsetX = t.PlayerOffsetY = 0;
    t.PelletBlinkCounter = c.BlinkBefore;
    TheGame->DisplayPlayfieldMap = c.Map;
    TheGame->DisplayBackground = c.Background;

    PlayfieldPlan plan;
    t.PlanPlayfieldFrame(0, plan);
    t.DrawPlayfield(plan);

    // Each picture is told from what would show without it: the floor, or
    // the picture of the blink's other half.
    const Uint8 otherInView = c.PowerInView == PelletSprite ? PowerPelletSprite : PelletSprite;
    const Uint8 otherOnMap = c.PowerOnMiniMap == MapClearSprite ? MapPelletSprite : MapClearSprite;
    const int viewY = PlayerScreenY, mapY = 500 + 4 * row;
    struct Place {
        const char* What;
        Uint8 Slot;
        SDL_Surface* Instead;
        int X, Y;
        bool OnMap;
    };
    const Place places[] = {
        {"pellet in the view", PelletSprite, t.TileImage[0], PlayerScreenX - TileSize, viewY, false},
        {"power pellet in the view", c.PowerInView, t.TileImage[0], PlayerScreenX + TileSize, viewY,
         false},
        {"power pellet in the view, this half of the blink", c.PowerInView,
         t.SpriteImage[otherInView], PlayerScreenX + TileSize, viewY, false},
        {"pellet on the mini map", MapPelletSprite, t.SpriteImage[MapClearSprite], 500 + 4 * pelletX, mapY,
         true},
        {"power pellet on the mini map, this half of the blink", c.PowerOnMiniMap,
         t.SpriteImage[otherOnMap], 500 + 4 * powerX, mapY, true},
    };
    for (const Place& p : places) {
        PictureCheck check = LookFor(t.SpriteImage[p.Slot], p.Instead, p.X, p.Y);
        EXPECT_GT(check.Telling, 0) << p.What << ": the picture cannot be told apart";
        // With the map off the view shows there; a clear map cell looks
        // like its floor, a pellet on the map does not.
        if (p.OnMap && c.Map == 0) {
            if (p.Slot != MapClearSprite)
                EXPECT_LT(check.Shown, check.Telling) << p.What << ": the mini map is switched off";
        } else
            EXPECT_EQ(check.Shown, check.Telling) << p.What;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayScreen, PelletDrawing,
    testing::Values(BlinkCase{"small", 8, PelletSprite, MapClearSprite},
                    BlinkCase{"large", 9, PowerPelletSprite, MapPelletSprite},
                    BlinkCase{"large to the end", 19, PowerPelletSprite, MapPelletSprite},
                    BlinkCase{"small again", 20, PelletSprite, MapClearSprite},
                    BlinkCase{"small with the map off", 8, PelletSprite, MapClearSprite, 0, 1},
                    BlinkCase{"large with the map off", 9, PowerPelletSprite, MapPelletSprite, 0, 1},
                    BlinkCase{"large with the background off", 9, PowerPelletSprite, MapPelletSprite, 1, 0},
                    BlinkCase{"small with both off", 8, PelletSprite, MapClearSprite, 0, 0}),
    [](const testing::TestParamInfo<BlinkCase>& info) {
        std::string name = info.param.Name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
