// Window centring, told to SDL through its environment.
#include "WindowCentring.h"

#include <cstdlib>

void SetWindowCentring(bool centred) {
    if (centred)
        setenv("SDL_VIDEO_CENTERED", "center", 1);
    else
        unsetenv("SDL_VIDEO_CENTERED");
}
