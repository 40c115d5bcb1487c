// Brings the game's seven records up for one test: SDL's video on whatever
// driver the environment names (dummy for logic tests, the X server for
// pixel tests), a 640 x 640 screen, and on request the fonts, pictures,
// buttons and tile pictures from the build's data folder.  Everything is
// taken down again when the world goes out of scope.
#pragma once
#include <ostream>
#include <string>

#include "Audio.h"
#include "Buttons.h"
#include "Control.h"
#include "Game.h"
#include "Tiles.h"
#include "UserFolders.h"
#include "Visuals.h"

enum WorldPart {
    WithVideo = 1,      // SDL video and the 640 x 640 Screen
    WithFonts = 2,      // both fonts (needs video)
    WithPictures = 4,   // the picture catalogue and the composed background
    WithButtons = 8,    // the fourteen button pictures
    WithTiles = 16,     // tile and sprite pictures
    WithMixer = 32,     // the mixer opened (on SDL_AUDIODRIVER), no files loaded
    WithEverything = 63,
};

class TestWorld {
public:
    explicit TestWorld(int parts = 0);
    ~TestWorld();
    bool Ok() const { return Error.empty(); }
    std::string Error;
};

// The process's resident memory in kilobytes, -1 when it cannot be read.
long ResidentKilobytes();

// Resident memory says nothing in a sanitizer build, which keeps freed
// memory in quarantine; there the leak checker watches instead.
#if defined(MUNCHOR_SANITIZED)
#define SKIP_MEMORY_CHECK_WHEN_SANITIZED() \
    GTEST_SKIP() << "the sanitizer keeps freed memory; its leak checker runs instead"
#else
#define SKIP_MEMORY_CHECK_WHEN_SANITIZED() (void)0
#endif

// Reads the pixel at (x, y) of a surface as red, green and blue.
void ReadPixel(SDL_Surface* surface, int x, int y, Uint8& r, Uint8& g, Uint8& b);

// A colour that tests compare and print.
struct Rgb {
    Uint8 R, G, B;
    bool operator==(const Rgb& o) const { return R == o.R && G == o.G && B == o.B; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The colour of the screen at (x, y).
Rgb ScreenPixel(int x, int y);
