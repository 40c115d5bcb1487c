// Visuals: the picture catalogue and its loading, the drawing primitives
// (clear, draw with opacity, rotate and zoom), the fade-tile overlay, the two
// fades and the menu screens' dimmed background.  Text drawing is in Text.cpp.
#include "Visuals.h"

#include <cstdio>
#include <cstring>

#include "DataFile.h"
#include "Game.h"
#include "SDL_image.h"
#include "SDL_rotozoom.h"

Visuals* TheVisuals = nullptr;

const char* const ImageFiles[ImageCount] = {
    "data/visuals/FadeIn_FadeOut_Screen.bmp",
    "data/visuals/Simple_Directmedia_Layer_Logo.gif",
    "data/visuals/Brindlewick_Logo.gif",
    "data/visuals/Brindlewick_Logo_Text.gif",
    "data/visuals/Pizza.gif",
    "data/visuals/Munchor_Title_Logo.gif",
    "data/visuals/Tumult_Logo.gif",
    "data/visuals/Vesper_Logo.gif",
    "data/visuals/Box_Black.gif",
    "data/visuals/Box_Red.gif",
    "data/visuals/Box_Orange.gif",
    "data/visuals/Box_Aqua.gif",
    "data/visuals/Box_Yellow.gif",
    "data/visuals/Box_Green.gif",
    "data/visuals/Box_Blue.gif",
    "data/visuals/Box_Purple.gif",
    "data/visuals/Box_Border.gif",
    "data/visuals/Box_White.gif",
};

const ImageKey ImageKeys[ImageCount] = {
    // HasKey, R, G, B
    {0, 0, 0, 0},      // FadeTile
    {0, 0, 0, 0},      // SdlLogo
    {1, 0, 255, 0},    // StudioLogo
    {1, 0, 0, 0},      // StudioLogoText
    {0, 0, 0, 0},      // Pizza
    {1, 255, 0, 0},    // TitleLogo
    {1, 153, 102, 0},  // SiblingLogo
    {1, 255, 0, 0},    // MarkLogo
    {0, 0, 0, 0},      // BoxBlack
    {0, 0, 0, 0},      // BoxRed
    {0, 0, 0, 0},      // BoxOrange
    {0, 0, 0, 0},      // BoxAqua
    {0, 0, 0, 0},      // BoxYellow
    {0, 0, 0, 0},      // BoxGreen
    {0, 0, 0, 0},      // BoxBlue
    {0, 0, 0, 0},      // BoxPurple
    {0, 0, 0, 0},      // BoxBorder
    {0, 0, 0, 0},      // BoxWhite
};

const char* const BackgroundFile = "data/visuals/Daridaz_Background.gif";

// The fades' steps: fading in goes 255, 205, ... while above 50, then 0;
// fading out goes 0, 50, ... while at most 204, then 255.  Six frames each.
const int FadeStep = 50;
const int FadeInLastStepAbove = 50;
const int FadeOutLastStepAtMost = 204;
// The start-up background dims the pizza with the tiles at half opacity.
const Uint8 BackgroundDimming = 128;

Visuals::Visuals()
    : Screen(nullptr), Background(nullptr), Images(), Fonts(), TextBuffer(), DeathCountdown(0) {}

Visuals::~Visuals() {}

static bool EndsWithBmp(const char* path) {
    size_t length = strlen(path);
    return length >= 4 && strcmp(path + length - 4, ".bmp") == 0;
}

SDL_Surface* LoadPictureForDisplay(const char* path) {
    SDL_Surface* loaded = nullptr;
    if (DataFileOpens(path))
        loaded = EndsWithBmp(path) ? SDL_LoadBMP_RW(SDL_RWFromFile(path, "rb"), 1) : IMG_Load(path);
    SDL_Surface* converted = nullptr;
    if (loaded) {
        converted = SDL_DisplayFormat(loaded);
        SDL_FreeSurface(loaded);
    }
    if (!converted) {
        fprintf(stderr, "Couldn't load %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    // On an 8-bit display the screen takes the picture's colours.
    SDL_Surface* screen = TheVisuals ? TheVisuals->Screen : nullptr;
    if (converted->format->palette && screen && screen->format->palette)
        SDL_SetColors(screen, converted->format->palette->colors, 0,
                      converted->format->palette->ncolors);
    return converted;
}

void SetKeyColour(SDL_Surface* picture, Uint8 red, Uint8 green, Uint8 blue) {
    if (!picture) return;
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, red, green, blue));
}

// One catalogue picture with its key colour; false after its failure line.
static bool LoadCataloguePicture(SDL_Surface** images, int image) {
    images[image] = LoadPictureForDisplay(ImageFiles[image]);
    if (!images[image]) return false;
    const ImageKey& key = ImageKeys[image];
    if (key.HasKey) SetKeyColour(images[image], key.R, key.G, key.B);
    return true;
}

int Visuals::LoadFadeTile() { return LoadCataloguePicture(Images, FadeTile) ? 1 : -1; }

int Visuals::LoadImagesIntoMemory() {
    for (int image = 0; image < ImageCount; image++)
        if (!Images[image] && !LoadCataloguePicture(Images, image)) return -1;
    Background = LoadPictureForDisplay(BackgroundFile);
    if (!Background) return -1;
    return 1;
}

void Visuals::UnloadImagesFromMemory() {
    for (SDL_Surface*& image : Images) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
    SDL_FreeSurface(Background);
    Background = nullptr;
    SDL_FreeSurface(FadeSheet);
    FadeSheet = nullptr;
}

void Visuals::ClearScreenBufferWithColor(Uint8 red, Uint8 green, Uint8 blue) {
    if (!Screen) return;
    SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, red, green, blue));
}

// The catalogue picture for an ImageId, or null when there is none.
static SDL_Surface* CataloguePicture(SDL_Surface* const images[], Sint8 image) {
    if (image < 0 || image >= ImageCount) return nullptr;
    return images[image];
}

void Visuals::DrawSpriteOntoScreenBuffer(Sint8 image, Sint16 x, Sint16 y, Uint8 alpha) {
    SDL_Surface* picture = CataloguePicture(Images, image);
    if (!picture || !Screen) return;
    SDL_SetAlpha(picture, SDL_SRCALPHA, alpha);
    SDL_Rect place = {x, y, 0, 0};
    SDL_BlitSurface(picture, nullptr, Screen, &place);
    // Off again, so that a later plain blit of the picture is opaque.
    SDL_SetAlpha(picture, 0, 255);
}

void Visuals::DrawRotatedAndScaledSprite(Sint8 image, Sint16 x, Sint16 y, double angle,
                                         double zoom) {
    SDL_Surface* picture = CataloguePicture(Images, image);
    if (!picture || !Screen) return;
    SDL_Surface* turned = rotozoomSurface(picture, angle, zoom, SMOOTHING_ON);
    if (!turned) return;
    SDL_Rect place = {Sint16(x - turned->w / 2), Sint16(y - turned->h / 2), 0, 0};
    SDL_BlitSurface(turned, nullptr, Screen, &place);
    SDL_FreeSurface(turned);
}

// The fade tile at every FadeTileStep of a frame-sized surface in the
// tile's own pixel format, so that one blit of it mixes each pixel exactly
// as a blit of the tile there would.  That holds only for a tile of
// FadeTileStep a side, which meets its neighbours edge to edge: a smaller
// one leaves gaps that the sheet would darken, a larger one overlaps where
// the tiles blend twice.
static bool TileFitsFadeSheet(const SDL_Surface* tile) {
    return tile->w == FadeTileStep && tile->h == FadeTileStep;
}

static SDL_Surface* MakeFadeSheet(SDL_Surface* tile) {
    const SDL_PixelFormat* format = tile->format;
    SDL_Surface* sheet =
        SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, format->BitsPerPixel,
                             format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!sheet) return nullptr;
    if (format->palette) SDL_SetColors(sheet, format->palette->colors, 0, format->palette->ncolors);
    SDL_SetAlpha(tile, 0, 255);
    for (int y = 0; y < ScreenHeight; y += FadeTileStep)
        for (int x = 0; x < ScreenWidth; x += FadeTileStep) {
            SDL_Rect place = {Sint16(x), Sint16(y), 0, 0};
            SDL_BlitSurface(tile, nullptr, sheet, &place);
        }
    return sheet;
}

void Visuals::CoverScreenWithFadeTiles(Uint8 alpha) {
    SDL_Surface* tile = CataloguePicture(Images, FadeTile);
    if (!tile || !Screen) return;
    if (!TileFitsFadeSheet(tile)) {
        for (int y = 0; y < ScreenHeight; y += FadeTileStep)
            for (int x = 0; x < ScreenWidth; x += FadeTileStep)
                DrawSpriteOntoScreenBuffer(FadeTile, Sint16(x), Sint16(y), alpha);
        return;
    }
    if (!FadeSheet) FadeSheet = MakeFadeSheet(tile);
    if (!FadeSheet) return;
    SDL_SetAlpha(FadeSheet, SDL_SRCALPHA, alpha);
    SDL_BlitSurface(FadeSheet, nullptr, Screen, nullptr);
}

// A copy of the screen as it is now, in the screen's own pixel format.
static SDL_Surface* SnapshotOfScreen(SDL_Surface* screen) {
    if (!screen) return nullptr;
    return SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
}

// One frame of a fade: the caller's picture, the overlay, a flip.
static void ShowFadeStep(SDL_Surface* snapshot, Uint8 alpha) {
    SDL_Surface* screen = TheVisuals->Screen;
    SDL_BlitSurface(snapshot, nullptr, screen, nullptr);
    TheVisuals->CoverScreenWithFadeTiles(alpha);
    TheVisuals->PresentFadeStep();
}

void Visuals::FadeScreenIn() {
    SDL_Surface* snapshot = SnapshotOfScreen(Screen);
    if (!snapshot) return;
    for (int alpha = 255; alpha > FadeInLastStepAbove; alpha -= FadeStep)
        ShowFadeStep(snapshot, Uint8(alpha));
    ShowFadeStep(snapshot, 0);
    SDL_FreeSurface(snapshot);
}

void Visuals::FadeScreenOut() {
    SDL_Surface* snapshot = SnapshotOfScreen(Screen);
    if (!snapshot) return;
    for (int alpha = 0; alpha <= FadeOutLastStepAtMost; alpha += FadeStep)
        ShowFadeStep(snapshot, Uint8(alpha));
    ShowFadeStep(snapshot, 255);
    SDL_FreeSurface(snapshot);
}

void Visuals::ComposeBackground() {
    if (!Screen) return;
    ClearScreenBufferWithColor(0, 0, 0);
    DrawSpriteOntoScreenBuffer(Pizza, 0, 0, 255);
    CoverScreenWithFadeTiles(BackgroundDimming);
    // The loaded background only lends its surface; one of another size
    // (or none) is replaced by a screen-sized copy so the whole picture fits.
    if (Background && (Background->w != Screen->w || Background->h != Screen->h)) {
        SDL_FreeSurface(Background);
        Background = nullptr;
    }
    if (!Background) {
        Background = SnapshotOfScreen(Screen);
        return;
    }
    SDL_BlitSurface(Screen, nullptr, Background, nullptr);
}

void Visuals::DrawMenuBackground() {
    if (TheGame && TheGame->DisplayBackground == 1 && Background && Screen)
        SDL_UpperBlit(Background, nullptr, Screen, nullptr);
    else
        ClearScreenBufferWithColor(0, 0, 0);
}
