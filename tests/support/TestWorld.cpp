/*
 * Creates the game's global objects for one test (TheUserFolders left null), then starts only the
 * SDL systems and start-up stages the WorldPart bits ask for, stopping at the first failure with
 * its message in Error. The destructor calls every unload and close whatever the constructor
 * reached, then deletes the objects and nulls the globals. The helpers read a pixel of a surface
 * or the screen, and the resident memory for growth checks.
 */
#include "TestWorld.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "Main.h"

TestWorld::TestWorld(int parts) {
    // Tests make no sound: the dummy driver unless a test names its own.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TheVisuals = new Visuals();
    TheGame = new Game();
    TheControl = new Control();
    TheAudio = new Audio();
    TheButtons = new Buttons();
    TheUserFolders = nullptr;  // tests that touch files make their own
    TheTiles = new Tiles();
    // Without video or mixer no SDL system starts, so fonts, pictures, buttons and tiles are
    // skipped even when asked for.
    if (!(parts & (WithVideo | WithMixer))) return;

    Uint32 systems = 0;
    if (parts & WithVideo) systems |= SDL_INIT_VIDEO;
    if (parts & WithMixer) systems |= SDL_INIT_AUDIO;
    // A busy X server now and then refuses a connection: try a few times.
    int tries = 0;
    while (SDL_Init(systems) == -1) {
        // Five failed tries, with 4 waits of 200 ms (800 ms) between them, give up with SDL's
        // message.
        if (++tries == 5) {
            Error = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        SDL_Delay(200);
    }
    // A plain 640 x 640 screen, not the player's remembered window.
    if (parts & WithVideo) {
        TheVisuals->Screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, 0, 0);
        if (!TheVisuals->Screen) {
            Error = std::string("SDL_SetVideoMode: ") + SDL_GetError();
            return;
        }
    }
    // The game's own start-up stages from here on.
    if ((parts & WithMixer) && !TheAudio->OpenMixer()) {
        Error = std::string("Mix_OpenAudio: ") + SDL_GetError();
        return;
    }
    if ((parts & WithFonts) && !OpenFonts()) {
        Error = "fonts did not open (run from the build folder)";
        return;
    }
    if ((parts & WithPictures) && TheVisuals->LoadImagesIntoMemory() != 1) {
        Error = "pictures did not load";
        return;
    }
    if (parts & WithPictures) TheVisuals->ComposeBackground();
    if ((parts & WithButtons) && TheButtons->LoadButtonImages() != 1) {
        Error = "buttons did not load";
        return;
    }
    if ((parts & WithTiles) && TheTiles->LoadTileImages() != 1) {
        Error = "tile pictures did not load";
        return;
    }
}

TestWorld::~TestWorld() {
    TheTiles->UnloadTileImages();
    TheButtons->UnloadButtonImages();
    TheVisuals->UnloadImagesFromMemory();
    TheAudio->UnloadSounds();
    TheAudio->UnloadMusic();
    if (SDL_WasInit(SDL_INIT_AUDIO)) TheAudio->CloseMixer();
    // Each font is closed and its slot nulled before TTF_Quit, which has to come after every font
    // is closed.
    for (TTF_Font*& font : TheVisuals->Fonts) {
        if (font) TTF_CloseFont(font);
        font = nullptr;
    }
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    delete TheVisuals;
    delete TheGame;
    delete TheControl;
    delete TheAudio;
    delete TheButtons;
    delete TheTiles;
    // Nulled so the next test cannot reach freed objects through the globals.
    TheVisuals = nullptr;
    TheGame = nullptr;
    TheControl = nullptr;
    TheAudio = nullptr;
    TheButtons = nullptr;
    TheTiles = nullptr;
}

void ReadPixel(SDL_Surface* surface, int x, int y, Uint8& r, Uint8& g, Uint8& b) {
    SDL_LockSurface(surface);
    Uint32 value = GetPixelValue(surface, x, y);
    SDL_UnlockSurface(surface);
    SDL_GetRGB(value, surface->format, &r, &g, &b);
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return atol(line.c_str() + 6);
    return -1;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    // Cast to int so the channels print as numbers, not as characters.
    return out << "(" << int(c.R) << "," << int(c.G) << "," << int(c.B) << ")";
}

Rgb ScreenPixel(int x, int y) {
    Rgb c;
    ReadPixel(TheVisuals->Screen, x, y, c.R, c.G, c.B);
    return c;
}
