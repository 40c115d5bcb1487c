// Visuals: the display surface, the picture catalogue, the two fonts, the
// drawing primitives (clear, draw with opacity, rotate and zoom, fades) and
// text drawing.  One instance, reached through TheVisuals.
#pragma once
#include "SDL.h"
#include "SDL_ttf.h"

struct Colour;  // Colours.h names them

const int ScreenWidth = 640;
const int ScreenHeight = 640;

enum ImageId {
    FadeTile = 0,
    SdlLogo,
    StudioLogo,
    StudioLogoText,
    Pizza,
    TitleLogo,
    SiblingLogo,
    MarkLogo,
    BoxBlack,
    BoxRed,
    BoxOrange,
    BoxAqua,
    BoxYellow,
    BoxGreen,
    BoxBlue,
    BoxPurple,
    BoxBorder,
    BoxWhite,
    ImageCount,
};

enum Justification {
    JustifyLeft = 0,
    JustifyCentre = 1,
    JustifyRight = 2,
};

// The two fonts of Fonts: the thank-you page's message font and the game
// font that every other text is written in.
const Uint8 MessageFont = 0;
const Uint8 GameFont = 1;

// The fade tile covers the screen exactly in this grid.
const int FadeTileStep = 12;

class Visuals {
public:
    Visuals();
    virtual ~Visuals();

    SDL_Surface* Screen;
    SDL_Surface* Background;
    SDL_Surface* Images[ImageCount];
    TTF_Font* Fonts[2];
    char TextBuffer[64];
    Uint16 DeathCountdown;

    // The window the frame is shown in (Window.cpp).  At scale 1 in a window
    // it is Screen itself; otherwise Screen is a 640 x 640 frame of its own
    // that PresentFrame enlarges into the window.
    SDL_Surface* Window = nullptr;
    // The windowed size, 1 to 4 times the frame: a fraction such as 1.5 when
    // asked for or once the player has resized the window.
    double WindowScale = 1;
    int FullScreen = 0;    // 1: the view fills the desktop
    int DesktopWidth = 0;  // the desktop's size before the first window; 0 unknown
    int DesktopHeight = 0;
    // The fade tile laid over a whole frame, made at the first cover, so
    // that a cover is one see-through blit.
    SDL_Surface* FadeSheet = nullptr;

    // Opens the window for WindowScale and FullScreen; -1 after a failure line.
    int OpenWindow();
    // The window dragged to a new size: the frame shown as large as fits,
    // and the size remembered as WindowScale.
    void ResizeWindow(int width, int height);
    // The video mode of that size and kind, keeping the frame; -1 after a
    // failure line.
    int SetWindowMode(int width, int height, Uint32 flags);
    // F11: between the window and the full-screen view, keeping the frame.
    void ToggleFullScreen();
    // Frees a frame of its own before SDL goes down (the window is SDL's).
    void CloseWindow();
    // Shows the finished frame: the one way every frame reaches the window.
    void PresentFrame();
    // Shows a step of a fade, which must be seen before the next is drawn.
    void PresentFadeStep();

    // Every catalogue picture not loaded yet, and the background; -1 after
    // a failure line.
    int LoadImagesIntoMemory();
    // The fade tile alone, for the first page's fade while the other
    // pictures are still on their way (the browser); -1 after a failure line.
    int LoadFadeTile();
    void UnloadImagesFromMemory();
    void ClearScreenBufferWithColor(Uint8 red, Uint8 green, Uint8 blue);
    void DrawSpriteOntoScreenBuffer(Sint8 image, Sint16 x, Sint16 y, Uint8 alpha);
    void DrawRotatedAndScaledSprite(Sint8 image, Sint16 x, Sint16 y, double angle, double zoom);
    void FadeScreenIn();
    void FadeScreenOut();

    // Lays FadeTile over the whole screen at one opacity (fades, dimming).
    void CoverScreenWithFadeTiles(Uint8 alpha);
    // Start-up's dimmed pizza picture, copied into Background.
    void ComposeBackground();
    // The menu screens' ground: Background when the option is on, else black.
    void DrawMenuBackground();

    void DrawTextOntoScreenBuffer(Uint8 font, const char* text, Uint8 red, Uint8 green,
                                  Uint8 blue, int x, int y, Uint8 justification);
    void DrawPlainTextOntoScreenBuffer(Uint8 font, const char* text, Uint8 red, Uint8 green,
                                       Uint8 blue, int x, int y, Uint8 justification);
};

extern Visuals* TheVisuals;

// Outlined text in the game font (font 1), the way nearly every screen
// writes its words.
void DrawGameText(const char* text, const Colour& colour, int x, int y,
                  Uint8 justification = JustifyLeft);

// The picture files of the catalogue, by ImageId, and the background.
extern const char* const ImageFiles[ImageCount];
extern const char* const BackgroundFile;

// The key colour of each catalogue picture, by ImageId: pixels of exactly
// that colour are transparent.  HasKey 0: the picture is drawn whole.
struct ImageKey {
    Uint8 HasKey;
    Uint8 R, G, B;
};
extern const ImageKey ImageKeys[ImageCount];

// Makes pixels of exactly this colour transparent (null draws nothing).
void SetKeyColour(SDL_Surface* picture, Uint8 red, Uint8 green, Uint8 blue);

// Where a line of text lands: its width as rendered (0 for a null font or
// an empty text), and its left edge for a justification (x is the left
// edge, ignored when centred, the right margin when right-justified).
int TextWidth(TTF_Font* font, const char* text);
int TextLeftEdge(TTF_Font* font, const char* text, int x, Uint8 justification);

// Opens an image file the way every loader of the game does: load, convert
// to the display format, adopt its palette on an 8-bit display.  Writes the
// "Couldn't load" line and returns null on failure.
SDL_Surface* LoadPictureForDisplay(const char* path);
