// Driving screen handlers in tests (see ScreenDriver.h).
#include "ScreenDriver.h"

#include <cstring>

#include "Control.h"
#include "Game.h"

void ClearInput() {
    Control& control = *TheControl;
    std::memset(control.Direction, 0, sizeof control.Direction);
    std::memset(control.ActionOne, 0, sizeof control.ActionOne);
    std::memset(control.ActionTwo, 0, sizeof control.ActionTwo);
    control.KeyCharacter = 0;
}

// Clears first so only this input is present, then writes the same direction to the keyboard,
// any-device and non-mouse slots, so a handler reading any of them sees it.
void PressKey(Uint8 direction, Uint8 key) {
    ClearInput();
    Control& control = *TheControl;
    control.KeyCharacter = key;
    control.Direction[KeyboardDevice] = control.Direction[AnyDevice] =
        control.Direction[NonMouseDevice] = direction;
}

int RunUntilScreenChanges(void (*handler)(), int limit) {
    Uint8 screen = TheGame->ScreenToDisplay;
    int frames = 0;
    while (TheGame->ScreenToDisplay == screen && frames < limit) {
        handler();
        // Clearing after each frame makes an input set by PressKey count for one frame only.
        ClearInput();
        frames++;
    }
    return frames;
}
