// The input poll: edge triggering, the merges, the input delay, character
// keys and the ways to quit, played on fake devices.
#include <gtest/gtest.h>

#include "FakeInput.h"
#include "TestWorld.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    TestWorld World;
    FakeInput Input;
    FakeDevices& Dev = Input.Devices;
    Control& C = *TheControl;

    void Poll() { GetAllUserInput(); }
    void Poll(int frames) {
        for (int i = 0; i < frames; i++) GetAllUserInput();
    }
};

TEST_F(InputTest, NewEventRecordReadsAsNothing) {
    // Before SDL hands over any event the record must not look like a key
    // or a quit: the first frames on an empty queue report nothing.
    Poll(3);
    EXPECT_EQ(C.KeyCharacter, 0);
    EXPECT_EQ(TheGame->QuitGame, 0);
}

TEST_F(InputTest, HeldDirectionIsReportedInItsFirstFrameOnly) {
    Dev.KeyDown(SDLK_UP);
    Poll();
    EXPECT_EQ(C.Direction[KeyboardDevice], InputUp);
    EXPECT_EQ(C.Direction[AnyDevice], InputUp);
    EXPECT_EQ(C.Direction[NonMouseDevice], InputUp);
    for (int frame = 0; frame < 5; frame++) {
        Poll();
        EXPECT_EQ(C.Direction[AnyDevice], InputNone) << "frame " << frame;
    }
    Dev.KeyUp(SDLK_UP);
    Poll();
    Dev.KeyDown(SDLK_UP);
    Poll();
    EXPECT_EQ(C.Direction[AnyDevice], InputUp);
}

TEST_F(InputTest, LaterDirectionInPollOrderWins) {
    Dev.Keys[SDLK_UP] = Dev.Keys[SDLK_RIGHT] = 1;
    Poll();
    EXPECT_EQ(C.Direction[KeyboardDevice], InputRight);
}

TEST_F(InputTest, JoystickOverridesKeyboardInTheMerges) {
    C.JoystickOne = FakeStickOne;
    Dev.Keys[SDLK_RIGHT] = 1;
    Dev.Axis[0][1] = 20000;  // stick pushed down
    Poll();
    EXPECT_EQ(C.Direction[KeyboardDevice], InputRight);
    EXPECT_EQ(C.Direction[JoystickOneDevice], InputDown);
    EXPECT_EQ(C.Direction[AnyDevice], InputDown);
    EXPECT_EQ(C.Direction[NonMouseDevice], InputDown);
}

TEST_F(InputTest, StickThresholdsAreHalfTheDeflection) {
    struct Case {
        Sint16 X, Y;
        Uint8 Expected;
    };
    const Case cases[] = {
        {0, -16384, InputUp},   {0, -16383, InputNone}, {0, 16384, InputDown},
        {0, 16383, InputNone},  {-16384, 0, InputLeft}, {16384, 0, InputRight},
        {-32768, 0, InputLeft}, {32767, 0, InputRight},
    };
    C.JoystickOne = FakeStickOne;
    for (const Case& c : cases) {
        Dev.Axis[0][0] = 0;
        Dev.Axis[0][1] = 0;
        Poll();  // back to the middle
        Dev.Axis[0][0] = c.X;
        Dev.Axis[0][1] = c.Y;
        Poll();
        EXPECT_EQ(C.Direction[JoystickOneDevice], c.Expected) << c.X << "," << c.Y;
        EXPECT_EQ(C.ActionOne[AnyDevice], 0);
        EXPECT_EQ(C.ActionTwo[AnyDevice], 0);
    }
}

TEST_F(InputTest, MouseCountsInAnyDeviceOnly) {
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    Dev.MouseX = 123;
    Dev.MouseY = 45;
    Poll();
    EXPECT_EQ(C.ActionOne[MouseDevice], 1);
    EXPECT_EQ(C.ActionOne[AnyDevice], 1);
    EXPECT_EQ(C.ActionOne[NonMouseDevice], 0);
    EXPECT_EQ(C.MouseX, 123);
    EXPECT_EQ(C.MouseY, 45);
    Poll();  // still held: no new press
    EXPECT_EQ(C.ActionOne[MouseDevice], 0);

    Dev.MouseButtons = SDL_BUTTON_RMASK;
    Poll();
    EXPECT_EQ(C.ActionTwo[MouseDevice], 1);
    EXPECT_EQ(C.ActionTwo[NonMouseDevice], 0);
    EXPECT_EQ(C.Direction[MouseDevice], InputNone);
}

TEST_F(InputTest, ZAndXActOnEveryDeviceSlotButTheMouse) {
    Dev.Keys[SDLK_z] = 1;
    Poll();
    EXPECT_EQ(C.ActionOne[KeyboardDevice], 1);
    EXPECT_EQ(C.ActionOne[AnyDevice], 1);
    EXPECT_EQ(C.ActionOne[NonMouseDevice], 1);
    EXPECT_EQ(C.ActionOne[MouseDevice], 0);
    Dev.Keys[SDLK_x] = 1;
    Poll();
    EXPECT_EQ(C.ActionOne[AnyDevice], 0);  // Z still held
    EXPECT_EQ(C.ActionTwo[NonMouseDevice], 1);
}

TEST_F(InputTest, JoystickButtonsAct) {
    C.JoystickOne = FakeStickOne;
    C.JoystickTwo = FakeStickTwo;
    Dev.StickButton[1][0] = 1;
    Poll();
    EXPECT_EQ(C.ActionOne[JoystickTwoDevice], 1);
    EXPECT_EQ(C.ActionOne[NonMouseDevice], 1);
    Dev.StickButton[0][1] = 1;
    Poll();
    EXPECT_EQ(C.ActionTwo[JoystickOneDevice], 1);
    EXPECT_EQ(C.ActionTwo[AnyDevice], 1);
}

TEST_F(InputTest, MergesCountOnlyOpenHandles) {
    // Only the second handle is open: the merges take the mouse, the
    // keyboard and one joystick slot, the first one.
    C.JoystickTwo = FakeStickTwo;
    Dev.Axis[1][0] = -20000;
    Poll();
    EXPECT_EQ(C.Direction[JoystickTwoDevice], InputLeft);
    EXPECT_EQ(C.Direction[AnyDevice], InputNone);
}

TEST_F(InputTest, DelayMakesFramesDeafAndKeepsEventsWaiting) {
    C.InputDelay = 20;
    Dev.KeyDown(SDLK_a);
    Dev.Keys[SDLK_DOWN] = 1;
    for (int frame = 0; frame < 20; frame++) {
        Poll();
        EXPECT_EQ(C.KeyCharacter, 0);
        EXPECT_EQ(C.Direction[AnyDevice], InputNone);
    }
    EXPECT_EQ(Dev.Polls, 0);
    EXPECT_EQ(Dev.Queue.size(), 1u);
    Poll();  // the 21st frame reads again
    EXPECT_EQ(C.KeyCharacter, 'a');
    EXPECT_EQ(C.Direction[AnyDevice], InputDown);  // pressed during the delay, still held
}

TEST_F(InputTest, PressAndReleaseInsideTheDelayIsNeverSeen) {
    C.InputDelay = 5;
    Poll(2);
    Dev.Keys[SDLK_LEFT] = 1;
    Poll();
    Dev.Keys[SDLK_LEFT] = 0;
    Poll(10);
    EXPECT_EQ(C.LeftHeld[KeyboardDevice], 0);
    EXPECT_EQ(C.Direction[AnyDevice], InputNone);
}

TEST_F(InputTest, HeldCharacterRepeatsEveryPolledFrameAndPacedByDelay) {
    Dev.KeyDown(SDLK_q);
    Poll();
    EXPECT_EQ(C.KeyCharacter, 'q');
    Poll();
    EXPECT_EQ(C.KeyCharacter, 'q');  // the event record still holds the key-down

    // A screen that sets a delay of d sees the held key again d + 1 frames later.
    C.InputDelay = 10;
    int seenAfter = 0;
    for (int frame = 1; frame <= 12 && !seenAfter; frame++) {
        Poll();
        if (C.KeyCharacter == 'q') seenAfter = frame;
    }
    EXPECT_EQ(seenAfter, 11);

    Dev.KeyUp(SDLK_q);
    Poll();
    EXPECT_EQ(C.KeyCharacter, 0);
}

TEST_F(InputTest, CharacterKeys) {
    struct Case {
        SDLKey Key;
        bool Shift;
        Uint8 Expected;
    };
    const Case cases[] = {
        {SDLK_a, false, 'a'},          {SDLK_a, true, 'A'},       {SDLK_z, true, 'Z'},
        {SDLK_5, false, '5'},          {SDLK_5, true, '5'},       {SDLK_SPACE, false, ' '},
        {SDLK_BACKSPACE, false, '<'},  {SDLK_RETURN, false, '>'}, {SDLK_KP_PLUS, false, '+'},
        {SDLK_KP5, false, 0},          {SDLK_F1, false, 0},       {SDLK_CAPSLOCK, false, 0},
        {SDLK_MINUS, false, 0},        {SDLK_p, false, 'p'},      {SDLK_d, true, 'D'},
    };
    for (const Case& c : cases) {
        Dev.Keys[SDLK_LSHIFT] = c.Shift;
        Dev.KeyDown(c.Key);
        Poll();
        EXPECT_EQ(C.KeyCharacter, c.Expected) << SDL_GetKeyName(c.Key) << (c.Shift ? " with shift" : "");
        Dev.KeyUp(c.Key);
        Poll();
    }
    // The right Shift key gives capitals as well; Caps Lock alone does not.
    Dev.Keys[SDLK_LSHIFT] = 0;
    Dev.Keys[SDLK_RSHIFT] = 1;
    Dev.KeyDown(SDLK_m);
    Poll();
    EXPECT_EQ(C.KeyCharacter, 'M');
}

TEST_F(InputTest, ZAndXTypeLettersOnTheNameEntryScreen) {
    TheGame->ScreenToDisplay = ScreenId::NameInputScreen;
    Dev.KeyDown(SDLK_z);
    Poll();
    EXPECT_EQ(C.KeyCharacter, 'z');
    EXPECT_EQ(C.ActionOne[AnyDevice], 0);
    EXPECT_EQ(C.ActionOneHeld[KeyboardDevice], 0);
    // Leaving the screen with Z still held: it now counts as a new press.
    TheGame->ScreenToDisplay = ScreenId::HighScoresScreen;
    Poll();
    EXPECT_EQ(C.ActionOne[KeyboardDevice], 1);
}

TEST_F(InputTest, EscapeAndCloseBoxQuitWithoutCharacter) {
    Dev.KeyDown(SDLK_ESCAPE);
    Poll();
    EXPECT_EQ(TheGame->QuitGame, 1);
    EXPECT_EQ(C.KeyCharacter, 0);

    TheGame->QuitGame = 0;
    Dev.KeyUp(SDLK_ESCAPE);
    Poll();
    EXPECT_EQ(TheGame->QuitGame, 0);
    Dev.QueueQuit();
    Poll();
    EXPECT_EQ(TheGame->QuitGame, 1);
}

}  // namespace
