// WindowShown: how the game's window is shown: who owns its size and its
// full-screen view, and when a presented picture has been seen.
#pragma once

// True where the window is the page's 640 x 640 canvas (a browser): the
// page enlarges it to the browser window and owns the full-screen view, so
// the game opens it at scale 1, never full-screen, and asks the page to
// toggle the full-screen view (AskPageForFullScreen).  False on the desktop,
// where the game sizes its own window.
extern const bool PageOwnsWindow;

// Asks the page to toggle its full-screen view (web/page.js).  Where
// PageOwnsWindow only; nothing on the desktop.
void AskPageForFullScreen();

// Returns once the picture just presented has been seen.  A browser shows
// the canvas only when it paints, so each step of a fade, drawn one straight
// after another with no sleep between them, waits there until it has been
// painted (web/frames.js).  A desktop window shows a presented picture at
// once: this returns at once there.
void WaitUntilPresentedSeen();
