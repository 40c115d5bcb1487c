// Window: where the 640 x 640 frame sits in a larger window or on the whole
// desktop, how a pointer position there maps back into the frame, and the
// enlargement of the frame into the window.  The arithmetic is pure, so the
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

// The scale asked for, lowered until its window fits a desktop of this
// size; a desktop of unknown size (0) lowers nothing.
int LargestScaleThatFits(int scale, int desktopWidth, int desktopHeight);

// Draws the frame into the view of the window: at a whole-number ratio each
// frame pixel becomes a block, otherwise the picture is scaled smoothly.
// Both surfaces share one pixel format; neither is locked by the caller.
void EnlargeFrame(SDL_Surface* frame, SDL_Surface* window, const FrameView& view);

// The pointer's window position turned into frame coordinates for the
// window open now; false on the black borders.  When the frame is the
// window itself the position is already the frame's.
bool PointerToFrame(int& x, int& y);
