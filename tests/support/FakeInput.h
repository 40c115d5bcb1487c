// A keyboard, mouse and two joysticks played by a test: GetAllUserInput
// reads them through the InputFrom seam instead of SDL.
#pragma once
#include <deque>

#include "Control.h"

struct FakeDevices {
    Uint8 Keys[SDLK_LAST] = {};
    std::deque<SDL_Event> Queue;
    int MouseX = 0, MouseY = 0;
    Uint8 MouseButtons = 0;
    Sint16 Axis[2][2] = {};     // [stick][axis]
    Uint8 StickButton[2][2] = {};
    int Polls = 0;              // SDL_PollEvent calls

    void KeyDown(SDLKey key);   // holds the key and queues its key-down event
    void KeyUp(SDLKey key);     // releases it and queues its key-up event
    void QueueQuit();
};

// Installs fake devices for the life of the object; the joystick handles it
// hands out (FakeStickOne, FakeStickTwo) are only compared, never used.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();
    FakeDevices Devices;
};

extern SDL_Joystick* const FakeStickOne;
extern SDL_Joystick* const FakeStickTwo;
