/*
 * Backs FakeDevices with the InputSource table that FakeInput puts into InputFrom, and every
 * callback reads or drains the devices of the live FakeInput, held in Current. KeyDown and KeyUp
 * change the held-key array and queue the matching event in the same call, so code that polls
 * events and code that reads key state see the same press.
 */
#include "FakeInput.h"

namespace {
FakeDevices* Current = nullptr;
Uint8 StickStorage[2];

void Pump() {}
Uint8* KeyState(int*) { return Current->Keys; }
// Counts each call, even on an empty queue, then hands out events first in, first out; 0 means the
// queue is drained.
int Poll(SDL_Event* event) {
    Current->Polls++;
    if (Current->Queue.empty()) return 0;
    *event = Current->Queue.front();
    Current->Queue.pop_front();
    return 1;
}
Uint8 Mouse(int* x, int* y) {
    *x = Current->MouseX;
    *y = Current->MouseY;
    return Current->MouseButtons;
}
void Update() {}
// Any handle other than FakeStickOne counts as stick two, index 1.
int StickIndex(SDL_Joystick* stick) { return stick == FakeStickOne ? 0 : 1; }
Sint16 Axis(SDL_Joystick* stick, int axis) { return Current->Axis[StickIndex(stick)][axis]; }
Uint8 Button(SDL_Joystick* stick, int button) { return Current->StickButton[StickIndex(stick)][button]; }

const InputSource Fake = {Pump, KeyState, Poll, Mouse, Update, Axis, Button};

SDL_Event KeyEvent(Uint8 type, SDLKey key) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}
}  // namespace

SDL_Joystick* const FakeStickOne = reinterpret_cast<SDL_Joystick*>(&StickStorage[0]);
SDL_Joystick* const FakeStickTwo = reinterpret_cast<SDL_Joystick*>(&StickStorage[1]);

void FakeDevices::KeyDown(SDLKey key) {
    Keys[key] = 1;
    Queue.push_back(KeyEvent(SDL_KEYDOWN, key));
}

void FakeDevices::KeyUp(SDLKey key) {
    Keys[key] = 0;
    Queue.push_back(KeyEvent(SDL_KEYUP, key));
}

void FakeDevices::QueueQuit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    Queue.push_back(event);
}

FakeInput::FakeInput() {
    Current = &Devices;
    InputFrom = &Fake;
}

FakeInput::~FakeInput() {
    InputFrom = &SdlInput;
    Current = nullptr;
}
