// Control: the keyboard, the mouse and up to two joysticks turned into a few
// per-frame facts — newly pressed directions and actions per device, the
// character key of this frame and the pointer position.  One instance,
// reached through TheControl; GetAllUserInput fills it once a frame.
#pragma once
#include "SDL.h"

enum InputDevice {
    AnyDevice = 0,
    MouseDevice = 1,
    KeyboardDevice = 2,
    JoystickOneDevice = 3,
    JoystickTwoDevice = 4,
    NonMouseDevice = 5,
    InputDeviceCount = 6,
};

enum InputDirection {
    InputNone = 0,
    InputUp = 1,
    InputDown = 2,
    InputLeft = 3,
    InputRight = 4,
};

// Half of a stick's full deflection presses a direction.
const Sint16 JoystickThreshold = 16384;

class Control {
public:
    Control();
    virtual ~Control();

    Uint8 KeyCharacter;
    Uint8 Direction[InputDeviceCount];
    Uint8 ActionOne[InputDeviceCount];
    Uint8 ActionOneHeld[InputDeviceCount];
    Uint8 ActionTwo[InputDeviceCount];
    Uint8 ActionTwoHeld[InputDeviceCount];
    Uint8 UpHeld[InputDeviceCount];
    Uint8 DownHeld[InputDeviceCount];
    Uint8 LeftHeld[InputDeviceCount];
    Uint8 RightHeld[InputDeviceCount];
    Uint16 InputDelay;
    // The pointer in the 640 x 640 frame's coordinates, whatever the
    // window's size; -1 on the black borders around an enlarged frame.
    Sint32 MouseX;
    Sint32 MouseY;
    SDL_Joystick* JoystickOne;
    SDL_Joystick* JoystickTwo;
};

extern Control* TheControl;

// One frame's poll.
void GetAllUserInput();

// True for a character some key types into a name: what a key-down reports,
// Backspace's '<' and Enter's '>' aside.
bool NameCharacter(Uint8 character);

// Where GetAllUserInput reads the devices.  The game reads SDL; a test puts
// its own functions here to play a keyboard, a mouse and joysticks.
struct InputSource {
    void (*PumpEvents)();
    Uint8* (*GetKeyState)(int* count);
    int (*PollEvent)(SDL_Event* event);
    Uint8 (*GetMouseState)(int* x, int* y);
    void (*JoystickUpdate)();
    Sint16 (*JoystickGetAxis)(SDL_Joystick* stick, int axis);
    Uint8 (*JoystickGetButton)(SDL_Joystick* stick, int button);
};

extern const InputSource SdlInput;
extern const InputSource* InputFrom;
