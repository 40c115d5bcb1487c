// WindowCentring: where SDL places the window it opens.
#pragma once

// Whether the next video mode SDL sets puts its window in the middle of the
// desktop (SDL reads SDL_VIDEO_CENTERED each time): a newly opened window is
// centred, one the player is resizing stays where it is.
void SetWindowCentring(bool centred);
