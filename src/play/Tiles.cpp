// Tiles: the record itself, the tile and sprite pictures, and the two maze
// maps read from their bitmaps (one pixel per tile, raw value = tile code).
#include "Tiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Colours.h"
#include "InstalledData.h"
#include "Visuals.h"

Tiles* TheTiles = nullptr;

const char* const TileMapFile = "data/boards/Level1.bmp";
const char* const ReturnMapFile = "data/boards/Level1_Return.bmp";
const char* const TileImageFiles[2] = {
    "data/visuals/ClearTileTest.gif",
    "data/visuals/BoundaryTileTest.gif",
};

namespace {
// Every sprite picture is drawn on white, which shows through.
constexpr Colour SpriteKey = White;

constexpr SpriteCatalogueRow KeyedSprite(Uint8 slot, const char* path) {
    return {slot, path, SpriteKey.Red, SpriteKey.Green, SpriteKey.Blue};
}
}  // namespace

const SpriteCatalogueRow SpriteCatalogue[] = {
    KeyedSprite(0, "data/visuals/PlayerTileTest.gif"),
    KeyedSprite(1, "data/visuals/Player_UP1.gif"),
    KeyedSprite(2, "data/visuals/Player_UP2.gif"),
    KeyedSprite(3, "data/visuals/Player_UP3.gif"),
    KeyedSprite(4, "data/visuals/Player_UP4.gif"),
    KeyedSprite(5, "data/visuals/Player_UP5.gif"),
    KeyedSprite(6, "data/visuals/Player_Die.gif"),
    KeyedSprite(7, "data/visuals/Player_DOWN1.gif"),
    KeyedSprite(8, "data/visuals/Player_DOWN2.gif"),
    KeyedSprite(9, "data/visuals/Player_DOWN3.gif"),
    KeyedSprite(10, "data/visuals/Player_DOWN4.gif"),
    KeyedSprite(11, "data/visuals/Player_DOWN5.gif"),
    KeyedSprite(12, "data/visuals/Player_Die.gif"),
    KeyedSprite(13, "data/visuals/Player_LEFT1.gif"),
    KeyedSprite(14, "data/visuals/Player_LEFT2.gif"),
    KeyedSprite(15, "data/visuals/Player_LEFT3.gif"),
    KeyedSprite(16, "data/visuals/Player_LEFT4.gif"),
    KeyedSprite(17, "data/visuals/Player_LEFT5.gif"),
    KeyedSprite(18, "data/visuals/Player_Die.gif"),
    KeyedSprite(19, "data/visuals/Player_RIGHT1.gif"),
    KeyedSprite(20, "data/visuals/Player_RIGHT2.gif"),
    KeyedSprite(21, "data/visuals/Player_RIGHT3.gif"),
    KeyedSprite(22, "data/visuals/Player_RIGHT4.gif"),
    KeyedSprite(23, "data/visuals/Player_RIGHT5.gif"),
    KeyedSprite(24, "data/visuals/Player_Die.gif"),
    KeyedSprite(40, "data/visuals/Red_Ghost1.gif"),
    KeyedSprite(41, "data/visuals/Red_Ghost2.gif"),
    KeyedSprite(42, "data/visuals/Orange_Ghost1.gif"),
    KeyedSprite(43, "data/visuals/Orange_Ghost2.gif"),
    KeyedSprite(44, "data/visuals/Aqua_Ghost1.gif"),
    KeyedSprite(45, "data/visuals/Aqua_Ghost2.gif"),
    KeyedSprite(46, "data/visuals/Yellow_Ghost1.gif"),
    KeyedSprite(47, "data/visuals/Yellow_Ghost2.gif"),
    KeyedSprite(48, "data/visuals/Green_Ghost1.gif"),
    KeyedSprite(49, "data/visuals/Green_Ghost2.gif"),
    KeyedSprite(50, "data/visuals/Blue_Ghost1.gif"),
    KeyedSprite(51, "data/visuals/Blue_Ghost2.gif"),
    KeyedSprite(52, "data/visuals/Purple_Ghost1.gif"),
    KeyedSprite(53, "data/visuals/Purple_Ghost2.gif"),
    KeyedSprite(54, "data/visuals/Black_Ghost1.gif"),
    KeyedSprite(55, "data/visuals/Black_Ghost2.gif"),
    KeyedSprite(74, "data/visuals/Scared_Ghost1.gif"),
    KeyedSprite(75, "data/visuals/Scared_Ghost2.gif"),
    KeyedSprite(76, "data/visuals/Ghost_Eyes_UP.gif"),
    KeyedSprite(77, "data/visuals/Ghost_Eyes_DOWN.gif"),
    KeyedSprite(78, "data/visuals/Ghost_Eyes_LEFT.gif"),
    KeyedSprite(79, "data/visuals/Ghost_Eyes_RIGHT.gif"),
    KeyedSprite(80, "data/visuals/Pellet.gif"),
    KeyedSprite(81, "data/visuals/Power_Pellet.gif"),
    KeyedSprite(95, "data/visuals/Map_Border.gif"),
    KeyedSprite(96, "data/visuals/Map_Clear.gif"),
    KeyedSprite(97, "data/visuals/Map_Pellet.gif"),
    {255, nullptr, -1},
};

namespace {
// Raw pixel values of the tile map and of the return map.
const Uint32 WallValue = 0;
const Uint32 PelletValue = 11;
const Uint32 PowerPelletValue = 10;

struct ReturnCode {
    Uint32 Value;
    Uint8 Way;
};
const ReturnCode ReturnCodes[] = {
    {9, MoveUp}, {11, MoveDown}, {6, MoveLeft}, {14, MoveRight}, {10, ReturnJunction},
};

// A map is 27 x 27 pixels; one many times that size is no map, and a
// header claiming tens of thousands of pixels a side would have SDL ask for
// gigabytes before it finds the file too short.
const long MaxMapPictureSide = 1024;
const int MapHeaderBytes = 26;  // file header, then the start of the info header

long LittleEndian(const Uint8* at, int bytes) {
    unsigned long value = 0;
    for (int i = bytes - 1; i >= 0; i--) value = value << 8 | at[i];
    return long(value);
}

// The width and height a bitmap header claims, as signed numbers (a height
// below zero is a picture stored top row first).  The old 12-byte header
// keeps them in 16 bits, every later one in 32.
void MapPictureSize(const Uint8 header[MapHeaderBytes], long* width, long* height) {
    if (LittleEndian(header + 14, 4) == 12) {
        *width = long(int16_t(LittleEndian(header + 18, 2)));
        *height = long(int16_t(LittleEndian(header + 20, 2)));
    } else {
        *width = long(int32_t(LittleEndian(header + 18, 4)));
        *height = long(int32_t(LittleEndian(header + 22, 4)));
    }
}

// Loads a map bitmap from the file's bytes, refusing first one whose header
// claims a size no map has.  Null, with the line written, on failure.
SDL_Surface* LoadMapBitmap(const Uint8* bytes, size_t size, const char* name) {
    if (size >= size_t(MapHeaderBytes)) {
        long width, height;
        MapPictureSize(bytes, &width, &height);
        if (labs(width) > MaxMapPictureSide || labs(height) > MaxMapPictureSide) {
            fprintf(stderr, "Couldn't load %s: the map claims %ld x %ld pixels, more than %ld a side\n",
                    name, width, height, MaxMapPictureSide);
            return nullptr;
        }
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* image = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (!image) fprintf(stderr, "Couldn't load %s: %s\n", name, SDL_GetError());
    return image;
}

// Reads the 27 x 27 top-left pixels of a map picture.  A picture that is
// smaller, or whose pixels cannot be reached, is refused rather than read
// past its end.
int ReadMapPicture(SDL_Surface* image, const char* path, Uint32 values[MazeSize][MazeSize]) {
    if (image->w < MazeSize || image->h < MazeSize) {
        fprintf(stderr, "Couldn't load %s: the map is %i x %i pixels, smaller than %i x %i\n", path,
                image->w, image->h, MazeSize, MazeSize);
        return -1;
    }
    // A bitmap header may claim an odd bit depth (a count below 8, or one
    // past 255 that wraps): the picture then packs several pixels in a byte
    // and its rows are shorter than one byte a pixel.  Refused, not read.
    const int bytes = image->format->BytesPerPixel;
    if (bytes < 1 || bytes > 4 || image->format->BitsPerPixel != bytes * 8 ||
        image->pitch < image->w * bytes || SDL_LockSurface(image) == -1) {
        fprintf(stderr, "Couldn't load %s: unreadable map pixels\n", path);
        return -1;
    }
    if (!image->pixels) {
        SDL_UnlockSurface(image);
        fprintf(stderr, "Couldn't load %s: unreadable map pixels\n", path);
        return -1;
    }
    for (int y = 0; y < MazeSize; y++)
        for (int x = 0; x < MazeSize; x++) values[y][x] = GetPixelValue(image, x, y);
    SDL_UnlockSurface(image);
    return 1;
}
}  // namespace

Tiles::Tiles() {
    // A new record starts all zero, every picture handle null.
    std::memset(TileImage, 0, sizeof TileImage);
    std::memset(SpriteImage, 0, sizeof SpriteImage);
    PlayerMapX = PlayerMapY = 0;
    PlayerOffsetX = PlayerOffsetY = 0;
    PlayerDirection = PlayerNextDirection = 0;
    PlayerSpeed = 0;
    Score = 0;
    Lives = 0;
    Level = 0;
    ExtraLifeAwarded = 0;
    std::memset(GhostMapX, 0, sizeof GhostMapX);
    std::memset(GhostMapY, 0, sizeof GhostMapY);
    std::memset(GhostOffsetX, 0, sizeof GhostOffsetX);
    std::memset(GhostOffsetY, 0, sizeof GhostOffsetY);
    std::memset(GhostDirection, 0, sizeof GhostDirection);
    std::memset(GhostSpeed, 0, sizeof GhostSpeed);
    std::memset(GhostNormalSpeed, 0, sizeof GhostNormalSpeed);
    std::memset(GhostScaredSpeed, 0, sizeof GhostScaredSpeed);
    std::memset(GhostStatus, 0, sizeof GhostStatus);
    std::memset(GhostScreenX, 0, sizeof GhostScreenX);
    std::memset(GhostScreenY, 0, sizeof GhostScreenY);
    ScaredDuration = ScaredTimer = 0;
    GhostAnimationFrame = GhostDrawOrder = 0;
    MapImage = nullptr;
    std::memset(WallMap, 0, sizeof WallMap);
    std::memset(PelletMap, 0, sizeof PelletMap);
    std::memset(ReturnMap, 0, sizeof ReturnMap);
    PelletsLeft = 0;
    PelletBlinkCounter = 0;
    GhostsEaten = 0;
    PelletsEaten = 0;
    DebugMode = 0;
    StartUpMapsKept = 0;
    MazesFromStartUpMaps = 0;
    std::memset(StartUpTileValues, 0, sizeof StartUpTileValues);
    std::memset(StartUpReturnValues, 0, sizeof StartUpReturnValues);
}

Tiles::~Tiles() {}

int Tiles::LoadTileImages() {
    for (int i = 0; i < 2; i++) {
        TileImage[i] = LoadPictureForDisplay(TileImageFiles[i]);
        if (!TileImage[i]) return -1;
    }
    const SpriteCatalogueRow* row = SpriteCatalogue;
    for (int slot = 0; slot < SpriteSlots; slot++) {
        SpriteImage[slot] = nullptr;
        if (row->Slot != slot) continue;
        SDL_Surface* image = LoadPictureForDisplay(row->Path);
        if (!image) return -1;
        SpriteImage[slot] = image;
        if (row->KeyRed != -1)
            SDL_SetColorKey(image, SDL_SRCCOLORKEY,
                            SDL_MapRGB(image->format, Uint8(row->KeyRed), row->KeyGreen,
                                       row->KeyBlue));
        row++;
    }
    return 1;
}

void Tiles::UnloadTileImages() {
    for (SDL_Surface*& image : TileImage) {
        if (image) SDL_FreeSurface(image);
        image = nullptr;
    }
    for (SDL_Surface*& image : SpriteImage) {
        if (image) SDL_FreeSurface(image);
        image = nullptr;
    }
}

Uint32 GetPixelValue(SDL_Surface* surface, int x, int y) {
    int bytes = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
    case 1:
        return *p;
    case 2: {
        Uint16 value;
        std::memcpy(&value, p, 2);
        return value;
    }
    case 3:
        return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
    case 4: {
        Uint32 value;
        std::memcpy(&value, p, 4);
        return value;
    }
    default:
        return 0;
    }
}

void Tiles::SetTileMapFromValues(const Uint32 values[MazeSize][MazeSize]) {
    PelletsLeft = 0;
    for (int y = 0; y < MazeSize; y++) {
        for (int x = 0; x < MazeSize; x++) {
            Uint32 v = values[y][x];
            int cell = MazeIndex(x, y);
            WallMap[cell] = v == WallValue ? 1 : 0;
            PelletMap[cell] = v == PelletValue ? 1 : v == PowerPelletValue ? 2 : 0;
            if (PelletMap[cell] != 0) PelletsLeft++;
        }
    }
}

void Tiles::SetReturnMapFromValues(const Uint32 values[MazeSize][MazeSize]) {
    for (int y = 0; y < MazeSize; y++) {
        for (int x = 0; x < MazeSize; x++) {
            Uint8 way = MoveNone;
            for (const ReturnCode& code : ReturnCodes)
                if (code.Value == values[y][x]) way = code.Way;
            ReturnMap[MazeIndex(x, y)] = way;
        }
    }
}

int Tiles::ReadMapFile(const char* path, Uint32 values[MazeSize][MazeSize]) {
    // The game reads the file's bytes itself and hands them to the bitmap
    // decoder; anything but a regular file (a pipe would hang the open)
    // reads as missing.
    std::string bytes;
    if (!ReadDataFile(path, bytes)) {
        fprintf(stderr, "Couldn't load %s: Couldn't open %s\n", path, path);
        return -1;
    }
    MapImage = LoadMapBitmap(reinterpret_cast<const Uint8*>(bytes.data()), bytes.size(), path);
    if (!MapImage) return -1;
    int result = ReadMapPicture(MapImage, path, values);
    SDL_FreeSurface(MapImage);
    MapImage = nullptr;
    return result;
}

// A map that cannot be read now is taken as it was read at start-up: a
// maze without pellets would count as cleared in every frame.  Without a
// start-up reading the map stays as it was rather than the game reading
// outside a picture.
bool Tiles::LoadMazeMap(Uint8 which) {
    const bool returnMap = which == ReturnMapKind;
    Uint32 values[MazeSize][MazeSize];
    const bool read = ReadMapFile(returnMap ? ReturnMapFile : TileMapFile, values) == 1;
    if (!read && !StartUpMapsKept) return false;
    if (returnMap)
        SetReturnMapFromValues(read ? values : StartUpReturnValues);
    else
        SetTileMapFromValues(read ? values : StartUpTileValues);
    return read;
}

// The tile map shows as its walls (1) and floors (0), the return map as its
// direction codes.
void Tiles::PrintMazeMap(Uint8 which) const {
    const Uint8* map = which == ReturnMapKind ? ReturnMap : WallMap;
    for (int y = 0; y < MazeSize; y++) {
        for (int x = 0; x < MazeSize; x++) printf("%i,", map[MazeIndex(x, y)]);
        printf("\n");
    }
    printf(which == ReturnMapKind ? "return tile map BMP loaded...\n" : "tile map BMP loaded...\n");
}

int Tiles::CheckMazeMaps() {
    Uint32 tileValues[MazeSize][MazeSize], returnValues[MazeSize][MazeSize];
    if (ReadMapFile(TileMapFile, tileValues) == -1) return -1;
    if (ReadMapFile(ReturnMapFile, returnValues) == -1) return -1;
    std::memcpy(StartUpTileValues, tileValues, sizeof tileValues);
    std::memcpy(StartUpReturnValues, returnValues, sizeof returnValues);
    StartUpMapsKept = 1;
    return 1;
}

int Tiles::LoadMazeMapFromMemory(const void* bytes, int size, Uint8 which) {
    const char* name = which == ReturnMapKind ? "return map in memory" : "tile map in memory";
    if (!bytes || size <= 0) {
        fprintf(stderr, "Couldn't load %s: no bytes\n", name);
        return -1;
    }
    SDL_Surface* image = LoadMapBitmap(static_cast<const Uint8*>(bytes), size_t(size), name);
    if (!image) return -1;
    Uint32 values[MazeSize][MazeSize];
    int result = ReadMapPicture(image, name, values);
    SDL_FreeSurface(image);
    if (result == -1) return -1;
    if (which == ReturnMapKind)
        SetReturnMapFromValues(values);
    else
        SetTileMapFromValues(values);
    return 1;
}
