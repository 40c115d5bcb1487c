// Control: the input poll of one frame.  Directions and actions are
// edge-triggered through their "Held" latches; character keys come from the
// last event taken, which stays in Game::Event until a newer one replaces it.
#include "Control.h"
#include "Game.h"
#include "Visuals.h"
#include "Window.h"

Control* TheControl = nullptr;

namespace {
void PumpFromSdl() { SDL_PumpEvents(); }
Uint8* KeysFromSdl(int* count) { return SDL_GetKeyState(count); }
}  // namespace

const InputSource SdlInput = {
    PumpFromSdl,  KeysFromSdl,          SDL_PollEvent,       SDL_GetMouseState,
    SDL_JoystickUpdate, SDL_JoystickGetAxis, SDL_JoystickGetButton,
};
const InputSource* InputFrom = &SdlInput;

Control::Control() {
    KeyCharacter = 0;
    for (int slot = 0; slot < InputDeviceCount; slot++) {
        Direction[slot] = 0;
        ActionOne[slot] = ActionOneHeld[slot] = 0;
        ActionTwo[slot] = ActionTwoHeld[slot] = 0;
        UpHeld[slot] = DownHeld[slot] = LeftHeld[slot] = RightHeld[slot] = 0;
    }
    InputDelay = 0;
    MouseX = MouseY = 0;
    JoystickOne = JoystickTwo = nullptr;
}

Control::~Control() {}

namespace {

// The character a key-down reports; 0 for keys that type nothing.
Uint8 CharacterForKey(SDLKey key, bool shift) {
    if (key == SDLK_BACKSPACE) return '<';
    if (key == SDLK_RETURN) return '>';
    if (key == SDLK_SPACE) return ' ';
    if (key >= SDLK_0 && key <= SDLK_9) return Uint8(key);
    if (key >= SDLK_a && key <= SDLK_z) return Uint8(shift ? key - 32 : key);
    if (key == SDLK_KP_PLUS) return '+';
    return 0;
}

// Raise the flag on the frame the input goes down; the latch follows it.
void Edge(bool down, Uint8& held, Uint8& flag) {
    if (down && !held) flag = 1;
    held = down ? 1 : 0;
}

// Up, down, left, right in that order: of two new presses the later wins.
void Directions(int slot, bool up, bool down, bool left, bool right) {
    Control& c = *TheControl;
    Uint8 pressed = 0;
    Edge(up, c.UpHeld[slot], pressed);
    if (pressed) c.Direction[slot] = InputUp;
    pressed = 0;
    Edge(down, c.DownHeld[slot], pressed);
    if (pressed) c.Direction[slot] = InputDown;
    pressed = 0;
    Edge(left, c.LeftHeld[slot], pressed);
    if (pressed) c.Direction[slot] = InputLeft;
    pressed = 0;
    Edge(right, c.RightHeld[slot], pressed);
    if (pressed) c.Direction[slot] = InputRight;
}

void Actions(int slot, bool one, bool two) {
    Control& c = *TheControl;
    Edge(one, c.ActionOneHeld[slot], c.ActionOne[slot]);
    Edge(two, c.ActionTwoHeld[slot], c.ActionTwo[slot]);
}

void Joystick(int slot, SDL_Joystick* stick) {
    Sint16 x = InputFrom->JoystickGetAxis(stick, 0);
    Sint16 y = InputFrom->JoystickGetAxis(stick, 1);
    Directions(slot, y <= -JoystickThreshold, y >= JoystickThreshold,
               x <= -JoystickThreshold, x >= JoystickThreshold);
    Actions(slot, InputFrom->JoystickGetButton(stick, 0) != 0,
            InputFrom->JoystickGetButton(stick, 1) != 0);
}

// Fold slots 1 .. last into one merged slot; later slots override earlier
// directions, so a joystick wins over the keyboard.
void Merge(int into, int first, int last) {
    Control& c = *TheControl;
    for (int slot = first; slot <= last; slot++) {
        if (slot == MouseDevice && into == NonMouseDevice) continue;
        if (c.Direction[slot] >= InputUp && c.Direction[slot] <= InputRight)
            c.Direction[into] = c.Direction[slot];
        if (c.ActionOne[slot] == 1) c.ActionOne[into] = 1;
        if (c.ActionTwo[slot] == 1) c.ActionTwo[into] = 1;
    }
}

// A mouse event's position in frame coordinates; one on the borders is
// dropped like the click it was.  (SDL builds differ in the coordinates'
// type, hence the template.)
template <typename Coordinate>
void PointerToFrameOrDrop(SDL_Event& event, Coordinate& x, Coordinate& y) {
    int frameX = x, frameY = y;
    if (!PointerToFrame(frameX, frameY)) {
        event.type = SDL_NOEVENT;
        return;
    }
    x = Coordinate(frameX);
    y = Coordinate(frameY);
}

void PointerEventToFrame(SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION)
        PointerToFrameOrDrop(event, event.motion.x, event.motion.y);
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        PointerToFrameOrDrop(event, event.button.x, event.button.y);
}

}  // namespace

bool NameCharacter(Uint8 character) {
    if (character == 0 || character == '<' || character == '>') return false;
    // From key 0 (SDLK_FIRST, which the browser's SDL does not name).
    for (int key = 0; key < SDLK_LAST; key++)
        if (CharacterForKey(SDLKey(key), false) == character || CharacterForKey(SDLKey(key), true) == character)
            return true;
    return false;
}

void GetAllUserInput() {
    Control& c = *TheControl;
    for (int slot = 0; slot < InputDeviceCount; slot++)
        c.Direction[slot] = c.ActionOne[slot] = c.ActionTwo[slot] = 0;
    InputFrom->PumpEvents();
    c.KeyCharacter = 0;

    // A deaf frame reads nothing: events wait in SDL's queue, latches and
    // the pointer keep their values.
    if (c.InputDelay != 0) {
        c.InputDelay--;
        return;
    }

    Uint8* keys = InputFrom->GetKeyState(nullptr);
    bool fresh = InputFrom->PollEvent(&TheGame->Event) != 0;

    SDL_Event& event = TheGame->Event;
    // F11 switches the view at any screen and is no input of any screen.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
        if (fresh && TheVisuals) TheVisuals->ToggleFullScreen();
        event.type = SDL_NOEVENT;
    }
    // So is the window dragged to a new size.
    if (event.type == SDL_VIDEORESIZE) {
        if (fresh && TheVisuals) TheVisuals->ResizeWindow(event.resize.w, event.resize.h);
        event.type = SDL_NOEVENT;
    }
    // The last event stays for later frames: it is mapped once, when new.
    if (fresh) PointerEventToFrame(event);
    if (event.type == SDL_KEYDOWN) {
        SDLKey key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE)
            TheGame->QuitGame = 1;
        else
            c.KeyCharacter = CharacterForKey(key, keys[SDLK_LSHIFT] || keys[SDLK_RSHIFT]);
    } else if (event.type == SDL_QUIT) {
        TheGame->QuitGame = 1;
    }

    Directions(KeyboardDevice, keys[SDLK_UP], keys[SDLK_DOWN], keys[SDLK_LEFT], keys[SDLK_RIGHT]);
    // Z and X type letters on the name-entry screen instead of acting.
    if (TheGame->ScreenToDisplay != ScreenId::NameInputScreen)
        Actions(KeyboardDevice, keys[SDLK_z] != 0, keys[SDLK_x] != 0);

    int x = 0, y = 0;
    Uint8 buttons = InputFrom->GetMouseState(&x, &y);
    // On the black borders around an enlarged frame the pointer is nowhere:
    // no button lies there and a click does nothing.
    bool inFrame = PointerToFrame(x, y);
    c.MouseX = inFrame ? x : -1;
    c.MouseY = inFrame ? y : -1;
    Actions(MouseDevice, (buttons & SDL_BUTTON_LMASK) != 0, (buttons & SDL_BUTTON_RMASK) != 0);
    if (!inFrame) c.ActionOne[MouseDevice] = c.ActionTwo[MouseDevice] = 0;

    int sticks = 0;
    if (c.JoystickOne) {
        InputFrom->JoystickUpdate();
        Joystick(JoystickOneDevice, c.JoystickOne);
        sticks++;
    }
    if (c.JoystickTwo) {
        Joystick(JoystickTwoDevice, c.JoystickTwo);
        sticks++;
    }

    // The merges run over the open handles' count, as the slots lie in order.
    Merge(AnyDevice, MouseDevice, KeyboardDevice + sticks);
    Merge(NonMouseDevice, MouseDevice, KeyboardDevice + sticks);
}
