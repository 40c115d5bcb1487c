// Window: which window opens for a scale on a desktop, where the 640 x 640
// frame sits in a larger (or resized) window or on the whole desktop, how a
// pointer position there maps back into the frame, and the enlargement of
// the frame into the window.  The arithmetic is pure, so the
// tests check it without a display.
#pragma once
#include "SDL.h"

// The square part of the window that shows the frame; the rest is black.
struct FrameView {
    int X;
    int Y;
    int Side;
};

// The largest square that fits a window or desktop of this size, centred.
FrameView ViewForWindow(int windowWidth, int windowHeight);

// True when the frame is shown at a whole-number ratio (sharp pixels).
bool IsWholeNumberView(const FrameView& view);

// A window position turned into frame coordinates.  False (and the frame
// coordinates left alone) when the position lies on the black borders.
bool WindowPointToFrame(const FrameView& view, int windowX, int windowY, int& frameX,
                        int& frameY);

// The side of the square window for a scale (1.5: 960 pixels).
int WindowSideForScale(double scale);

// The scale asked for, kept when its window fits a desktop of this size,
// else lowered to the largest whole scale that fits (1 at the least); a
// desktop of unknown size (0) lowers nothing.
double LargestScaleThatFits(double scale, int desktopWidth, int desktopHeight);

// What opening the window gives for the scale and view asked for on a
// desktop of this size (0 x 0 when unknown): the full-screen view when
// asked for, or when even the plain 640 x 640 window would not fit;
// otherwise the square window of the scale that fits.
struct WindowChoice {
    int Width;
    int Height;
    int FullScreen;  // 1: the view fills the desktop
    double Scale;    // the windowed scale from now on
};
WindowChoice ChooseWindow(double scale, int fullScreen, int desktopWidth, int desktopHeight);

// The scale a window dragged to this size is remembered as: the side of the
// frame shown in it over 640, kept from 1 to 4.
double ScaleForWindow(int windowWidth, int windowHeight);

// Draws the frame into the view of the window: at a whole-number ratio each
// frame pixel becomes a block, otherwise the picture is scaled smoothly.
// Both surfaces share one pixel format; neither is locked by the caller.
void EnlargeFrame(SDL_Surface* frame, SDL_Surface* window, const FrameView& view);

// The pointer's window position turned into frame coordinates for the
// window open now; false on the black borders.  When the frame is the
// window itself the position is already the frame's.
bool PointerToFrame(int& x, int& y);
