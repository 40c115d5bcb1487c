// The maze maps: raw pixel values, the value codes of both files, and map
// files that are missing, not bitmaps or too small.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "PlayFixture.h"

namespace {

// Each case builds a 5 x 4 software surface of 8, 16, 24 or 32 bits with all masks zero, writes
// one value at pixel (3, 2) and reads it back through GetPixelValue. It also checks that a
// neighbour in the same row and the last pixel of the last row still read zero.
TEST(PlayPixels, GetPixelValueReadsOneToFourBytes) {
    struct Case {
        int Bits;
        Uint32 Value;
    };
    const Case cases[] = {{8, 0xAB}, {16, 0xBEEF}, {24, 0x123456}, {32, 0x89ABCDEF}};
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 4, c.Bits, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr) << c.Bits;
        SDL_LockSurface(s);
        // Zeroing pitch * h bytes clears any padding at the ends of rows too, so the two neighbour
        // checks below can only see zero.
        memset(s->pixels, 0, s->pitch * s->h);
        // Rows are reached through pitch, not width times bytes per pixel, because SDL may pad
        // each row. For the 24-bit case the pixel starts at 2 * pitch + 9.
        Uint8* p = static_cast<Uint8*>(s->pixels) + 2 * s->pitch + 3 * s->format->BytesPerPixel;
        // Bytes are stored lowest first: 0x123456 at 24 bits goes in as 56, 34, 12. The check
        // below therefore expects GetPixelValue to put the bytes together in that same order.
        for (int i = 0; i < s->format->BytesPerPixel; i++) p[i] = Uint8(c.Value >> (8 * i));
        EXPECT_EQ(GetPixelValue(s, 3, 2), c.Value) << c.Bits;
        EXPECT_EQ(GetPixelValue(s, 2, 2), 0u) << c.Bits;
        // (4, 3) is the last pixel of the surface, so a read that ran past the written pixel or
        // the row would show up here.
        EXPECT_EQ(GetPixelValue(s, 4, 3), 0u) << c.Bits;
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
}

class PlayMapsTest : public PlayTest {
protected:
    // Folder lives as long as each test; the last test writes its maze through it with WriteMaze.
    TempDataFolder Folder;
    // A 27 x 27 map whose pixels are all `fill` but for a few.
    std::vector<Uint8> Map(Uint8 fill) { return std::vector<Uint8>(MazeCells, fill); }
    // Row-major index. With MazeSize 27, as the comment above says, (26, 26) is 26 * 27 + 26 =
    // 728.
    static void Set(std::vector<Uint8>& map, int x, int y, Uint8 v) { map[y * MazeSize + x] = v; }
};

// Tile values 0, 1, 10, 11, 12 and 255 are written along row 5 from column 3, and eight return-map
// values down column 4 from row 2. Every other pixel stays 0, which makes it wall in the tile map
// and way 0 in the return map.
TEST_F(PlayMapsTest, ValueCodesOfBothFiles) {
    std::vector<Uint8> tiles = Map(0), ways = Map(0);
    const Uint8 tileValues[] = {0, 1, 10, 11, 12, 255};
    // Only tile value 0 is a wall; 10 gives pellet code 2 and 11 gives code 1, while 1, 12 and 255
    // give an open tile with no pellet.
    const Uint8 wantWall[] = {1, 0, 0, 0, 0, 0};
    const Uint8 wantPellet[] = {0, 0, 2, 1, 0, 0};
    const Uint8 wayValues[] = {9, 11, 6, 14, 10, 0, 12, 1};
    // Return values 9, 11, 6, 14 and 10 become ways 1 to 5. Values 0, 12 and 1 all become 0.
    const Uint8 wantWay[] = {1, 2, 3, 4, 5, 0, 0, 0};
    for (int i = 0; i < 6; i++) Set(tiles, 3 + i, 5, tileValues[i]);
    for (int i = 0; i < 8; i++) Set(ways, 4, 2 + i, wayValues[i]);
    Set(tiles, 26, 26, 11);  // the far corner is read too
    ASSERT_TRUE(WriteIndexedBmp(TileMapFile, MazeSize, MazeSize, tiles));
    ASSERT_TRUE(WriteIndexedBmp(ReturnMapFile, MazeSize, MazeSize, ways));

    testing::internal::CaptureStdout();
    StartMaze();
    std::string out = testing::internal::GetCapturedStdout();

    Tiles& t = *TheTiles;
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(t.WallMap[MazeIndex(3 + i, 5)], wantWall[i]) << int(tileValues[i]);
        EXPECT_EQ(t.PelletMap[MazeIndex(3 + i, 5)], wantPellet[i]) << int(tileValues[i]);
    }
    for (int i = 0; i < 8; i++) EXPECT_EQ(t.ReturnMap[MazeIndex(4, 2 + i)], wantWay[i]) << i;
    EXPECT_EQ(t.PelletMap[MazeIndex(26, 26)], 1);
    // Three pellets: (5, 5) with value 10, (6, 5) with value 11 and the corner (26, 26) with value
    // 11.
    EXPECT_EQ(t.PelletsLeft, 3) << "power pellets count too";
    EXPECT_EQ(PelletsOnMap(t), 3);
    EXPECT_EQ(Sounds.Times(Start), 1);

    // Both maps printed row by row, each followed by its line.
    std::string wallRow5;
    // In row 5 only column 3 (value 0) and the untouched columns are wall, so columns 4 to 8 print
    // "0,". Each printed row is 27 pairs plus a newline, 55 characters.
    for (int x = 0; x < MazeSize; x++) wallRow5 += x >= 4 && x <= 8 ? "0," : "1,";
    wallRow5 += "\n";
    size_t tileLine = out.find("tile map BMP loaded...\n");
    size_t returnLine = out.find("return tile map BMP loaded...\n");
    ASSERT_NE(tileLine, std::string::npos);
    ASSERT_NE(returnLine, std::string::npos);
    // Rows 0 to 4 are all wall, so the first match is row 5, at 5 * 55 = 275, which shows nothing
    // is printed before the wall map.
    EXPECT_EQ(out.find(wallRow5), 5 * wallRow5.size());
    EXPECT_EQ(tileLine, 27 * wallRow5.size());
    // The return map takes the same 27 rows of 55 characters between the two lines, so each way
    // code prints as one digit and a comma.
    EXPECT_EQ(returnLine - tileLine - strlen("tile map BMP loaded...\n"), 27 * wallRow5.size());
}

// A 40 x 30 picture is accepted, and only its top-left 27 x 27 corner is used. (30, 2) lies
// outside that corner and is ignored; (20, 2) lies inside and becomes the one wall. That leaves
// MazeCells - 1 pellets.
TEST_F(PlayMapsTest, ALargerBitmapIsReadByItsTopLeftCorner) {
    std::vector<Uint8> big(40 * 30, 11);
    big[2 * 40 + 30] = 0;  // outside the 27 x 27 corner
    big[2 * 40 + 20] = 0;
    ASSERT_TRUE(WriteIndexedBmp(TileMapFile, 40, 30, big));
    ASSERT_TRUE(WriteIndexedBmp(ReturnMapFile, MazeSize, MazeSize, Map(9)));
    EXPECT_EQ(TheTiles->CheckMazeMaps(), 1);
    testing::internal::CaptureStdout();
    StartMaze();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(TheTiles->WallMap[MazeIndex(20, 2)], 1);
    EXPECT_EQ(TheTiles->PelletsLeft, MazeCells - 1);
}

struct BadMapCase {
    const char* Name;
    bool TileMapBad;
    // Width and Height also give the picture's size when the file is written as a bitmap.
    int Width, Height;  // 0: the file is not there; -1: not a bitmap
};

// Each case writes a good 27 x 27 map for the other file, then removes the bad file and, depending
// on Width, leaves it absent, writes text that only starts like a bitmap, or writes a bitmap of
// the wrong size.
TEST_F(PlayMapsTest, BadMapFilesAreRefusedNotReadPastTheirEnd) {
    const BadMapCase cases[] = {
        {"tile map missing", true, 0, 0},
        {"return map missing", false, 0, 0},
        {"tile map not a bitmap", true, -1, -1},
        {"return map not a bitmap", false, -1, -1},
        {"tile map one column short", true, 26, 27},
        {"return map one row short", false, 27, 26},
        {"tile map 1 x 1", true, 1, 1},
        {"return map far wider than any map", false, 1100, 27},
    };
    for (const BadMapCase& c : cases) {
        const char* bad = c.TileMapBad ? TileMapFile : ReturnMapFile;
        const char* good = c.TileMapBad ? ReturnMapFile : TileMapFile;
        ASSERT_TRUE(WriteIndexedBmp(good, MazeSize, MazeSize, Map(11)));
        // On the first case the file may not exist yet, so the result of remove is not checked.
        remove(bad);
        if (c.Width == -1) {
            std::ofstream(bad) << "BM but not really a bitmap at all";
        } else if (c.Width > 0) {
            ASSERT_TRUE(WriteIndexedBmp(bad, c.Width, c.Height,
                                        std::vector<Uint8>(c.Width * c.Height, 11)));
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(TheTiles->CheckMazeMaps(), -1) << c.Name;
        std::string err = testing::internal::GetCapturedStderr();
        // rfind with position 0 only matches at the start, so this checks that the message begins
        // with the prefix; the count below then requires exactly one line.
        EXPECT_EQ(err.rfind(std::string("Couldn't load ") + bad + ": ", 0), 0u) << c.Name << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.Name << err;

        // The loader reports the same and leaves that map as it was.
        BuildMaze(*TheTiles, PlayMaze);
        // A copy of the whole Tiles taken after BuildMaze; the memcmp calls below compare against
        // the PlayMaze contents.
        Tiles before = *TheTiles;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        StartMaze();
        testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(bad), std::string::npos) << c.Name;
        if (c.TileMapBad) {
            EXPECT_EQ(memcmp(before.WallMap, TheTiles->WallMap, MazeCells), 0) << c.Name;
            EXPECT_EQ(memcmp(before.PelletMap, TheTiles->PelletMap, MazeCells), 0) << c.Name;
            EXPECT_EQ(TheTiles->PelletsLeft, before.PelletsLeft) << c.Name;
        } else {
            EXPECT_EQ(memcmp(before.ReturnMap, TheTiles->ReturnMap, MazeCells), 0) << c.Name;
            // The good tile map is all 11, so every cell gets a pellet, which proves the good file
            // still loaded.
            EXPECT_EQ(TheTiles->PelletsLeft, MazeCells) << "the good map still loads";
        }
        EXPECT_EQ(TheTiles->MapImage, nullptr);
    }
}

// The same bitmap bytes are loaded from memory, first as a tile map and then as a return map.
// Pixel (0, 0) is 0, so it is a wall in the first. Pixel 1 is 11, which gives way code 2 in the
// return map, the value the check names MoveDown.
TEST_F(PlayMapsTest, MapsFromMemory) {
    std::vector<Uint8> tiles = Map(11);
    Set(tiles, 0, 0, 0);
    ASSERT_TRUE(WriteIndexedBmp("map.bmp", MazeSize, MazeSize, tiles));
    std::ifstream file("map.bmp", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(TheTiles->LoadMazeMapFromMemory(bytes.data(), int(bytes.size()), TileMapKind), 1);
    EXPECT_EQ(TheTiles->WallMap[0], 1);
    EXPECT_EQ(TheTiles->PelletsLeft, MazeCells - 1);
    EXPECT_EQ(TheTiles->LoadMazeMapFromMemory(bytes.data(), int(bytes.size()), ReturnMapKind), 1);
    EXPECT_EQ(TheTiles->ReturnMap[1], MoveDown);

    // Cut short anywhere, scrambled, empty: refused, never a crash.
    for (size_t size = 0; size < bytes.size(); size += 37)
        EXPECT_EQ(TheTiles->LoadMazeMapFromMemory(bytes.data(), int(size), TileMapKind), -1) << size;
    std::string scrambled = bytes;
    // Offset 18 is the low byte of the BMP info header's 32-bit width. The higher bytes of 27 are
    // zero, so the width becomes 3, narrower than a maze.
    scrambled[18] = 3;  // a width of 3 pixels
    EXPECT_EQ(TheTiles->LoadMazeMapFromMemory(scrambled.data(), int(scrambled.size()), TileMapKind), -1);
    EXPECT_EQ(TheTiles->LoadMazeMapFromMemory(nullptr, 0, TileMapKind), -1);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();

    // A bit depth past 255 wraps in SDL to a packed depth (1, 2 or 4 bits),
    // whose rows are shorter than one byte a pixel: refused, never read past.
    for (int bits : {0x0801, 0x0101, 0x0102, 0x0104}) {
        scrambled = bytes;
        // Offsets 28 and 29 hold the header's bits-per-pixel field, low byte first. Each value
        // tried has a non-zero high byte.
        scrambled[28] = char(bits & 0xFF);
        scrambled[29] = char(bits >> 8);
        testing::internal::CaptureStderr();
        int result = TheTiles->LoadMazeMapFromMemory(scrambled.data(), int(scrambled.size()), TileMapKind);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1) << bits << " bits a pixel";
        EXPECT_EQ(err.rfind("Couldn't load tile map in memory: ", 0), 0u) << err;
    }

    // A header claiming a size no map has is refused before SDL sets aside
    // memory for it, whichever way up the picture is stored.
    struct { long Width, Height; } huge[] = {{60000, 27}, {27, 60000}, {27, -60000}, {-60000, 27}};
    for (auto size : huge) {
        scrambled = bytes;
        for (int i = 0; i < 4; i++) {
            scrambled[18 + i] = char(Uint32(size.Width) >> (8 * i));
            scrambled[22 + i] = char(Uint32(size.Height) >> (8 * i));
        }
        testing::internal::CaptureStderr();
        int result = TheTiles->LoadMazeMapFromMemory(scrambled.data(), int(scrambled.size()), ReturnMapKind);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1) << size.Width << " x " << size.Height;
        EXPECT_EQ(err, "Couldn't load return map in memory: the map claims " + std::to_string(size.Width) +
                           " x " + std::to_string(size.Height) + " pixels, more than 1024 a side\n");
    }
}

// The walk stops at the first row whose slot is 255, so that closing row is not counted among the
// 52. Each earlier slot must be larger than the one before and below SpriteSlots.
TEST(PlaySprites, CatalogueIsAscendingAndEndsWithSlot255) {
    int previous = -1, rows = 0;
    const SpriteCatalogueRow* row = SpriteCatalogue;
    for (; row->Slot != 255; row++, rows++) {
        EXPECT_GT(row->Slot, previous);
        EXPECT_LT(row->Slot, SpriteSlots);
        previous = row->Slot;
    }
    EXPECT_EQ(rows, 52);
}

// A Tiles made with no arguments holds no images, no pellets, no score and no walls.
// UnloadTileImages may be called on it.
TEST(PlaySprites, ANewTilesStartsAllZero) {
    Tiles t;
    for (SDL_Surface* image : t.SpriteImage) EXPECT_EQ(image, nullptr);
    EXPECT_EQ(t.TileImage[0], nullptr);
    EXPECT_EQ(t.PelletsLeft, 0);
    EXPECT_EQ(t.Score, 0u);
    for (Uint8 cell : t.WallMap) ASSERT_EQ(cell, 0);
    t.UnloadTileImages();  // with nothing loaded: harmless
}

// Maps that go missing while the game runs: the next level is built from
// the maps read at start-up, not from an empty maze that would count as
// cleared in every frame.
TEST_F(PlayMapsTest, MapsGoneDuringPlayAreTakenAsReadAtStartUp) {
    // Maps are first read from real files so that there is a start-up copy to fall back on.
    Folder.WriteMaze(PlayMaze);
    testing::internal::CaptureStdout();
    ASSERT_EQ(TheTiles->CheckMazeMaps(), 1);
    StartMaze();
    testing::internal::GetCapturedStdout();
    Tiles loaded = *TheTiles;
    ASSERT_GT(loaded.PelletsLeft, 0);

    // The level is eaten clear, then both files vanish.
    std::memset(TheTiles->PelletMap, 0, MazeCells);
    std::memset(TheTiles->WallMap, 0, MazeCells);
    std::memset(TheTiles->ReturnMap, 0, MazeCells);
    TheTiles->PelletsLeft = 0;
    // remove returning 0 confirms both files were really there before they vanish.
    ASSERT_EQ(remove(TileMapFile), 0);
    ASSERT_EQ(remove(ReturnMapFile), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    StartMaze();
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(memcmp(loaded.WallMap, TheTiles->WallMap, MazeCells), 0);
    EXPECT_EQ(memcmp(loaded.PelletMap, TheTiles->PelletMap, MazeCells), 0);
    EXPECT_EQ(memcmp(loaded.ReturnMap, TheTiles->ReturnMap, MazeCells), 0);
    EXPECT_EQ(TheTiles->PelletsLeft, loaded.PelletsLeft);
    // Each of the two missing maps is reported on its own line, while all three maps and the
    // pellet count come back equal to the start-up copy.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line for each map: " << err;
}

}  // namespace
