// Driving a screen handler frame by frame with input set straight into
// TheControl, without the input poll.
#pragma once
#include "SDL.h"

// No direction, action or character on any device in this frame.
void ClearInput();
// This frame's input: a direction on the keyboard, and a character.
void PressKey(Uint8 direction, Uint8 key = 0);
// Runs the handler, clearing the input after each frame, until the screen
// hands over to another (ScreenToDisplay changes) or the limit is reached.
// Returns the frames run.
int RunUntilScreenChanges(void (*handler)(), int limit = 30);
