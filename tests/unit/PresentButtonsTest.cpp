// Menu buttons: the press animation and when it reports, the strict inside
// test of a click, presses by Enter, Z and the first joystick button through
// the real input poll, one button at a time, and taking buttons off a
// screen.  Pictures are made here; no data files are needed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeInput.h"
#include "SoundRecorder.h"
#include "TempFolder.h"
#include "TestWorld.h"

namespace {

// The button code takes a button's width and height from its normal picture, so the size given
// here becomes the button's size.
SDL_Surface* MakePicture(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
}

// World is declared first, so it is built before B binds to the buttons it provides; Sounds
// records every sound played, so a test can count the click sounds.
class ButtonsTest : public ::testing::Test {
protected:
    TestWorld World{WithVideo};
    FakeInput Input;
    FakeDevices& Dev = Input.Devices;
    Buttons& B = *TheButtons;
    SoundRecorder Sounds;

    // Every slot gets 100 by 40 pictures, so a centred button starts at x 320 - 50 = 270 and
    // reaches 370.
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        for (ButtonSlot& slot : B.Slots) {
            slot.NormalImage = MakePicture(100, 40);
            slot.SelectedImage = MakePicture(100, 40);
        }
    }

    // One frame of a menu screen: poll, then process the button.
    Uint8 Frame(Uint8 button) {
        // The poll must come first, because ProcessButtonPress reads the state the poll has just
        // filled in.
        GetAllUserInput();
        return B.ProcessButtonPress(button);
    }
    // Runs frames until the button reports; returns the frame number of the
    // report (1 = the detecting frame), or 0 if it never reports in 30.
    int FramesUntilReported(Uint8 button) {
        // Thirty frames is well past frame 11, when a press reports, so 0 here means the button
        // did not report.
        for (int frame = 1; frame <= 30; frame++)
            if (Frame(button)) return frame;
        return 0;
    }
};

TEST_F(ButtonsTest, CentredButtonIgnoresXAndTakesItsSizeFromThePicture) {
    // The last argument 1 centres the button, so x 999 is replaced by 320 - 100 / 2 = 270.
    B.CreateButton(BackButton, 1, 999, 596, 200, 1);
    const ButtonSlot& slot = B.Slots[BackButton];
    EXPECT_EQ(slot.X, 320 - 100 / 2);
    EXPECT_EQ(slot.Y, 596);
    EXPECT_EQ(slot.Width, 100);
    EXPECT_EQ(slot.Height, 40);
    EXPECT_EQ(slot.SelectionNumber, 1);

    // An odd width centres with truncation.
    SDL_FreeSurface(B.Slots[StartButton].NormalImage);
    // A width of 101 gives 101 / 2 = 50, so the button sits at x 270.
    B.Slots[StartButton].NormalImage = MakePicture(101, 40);
    B.CreateButton(StartButton, 0, 0, 230, 170, 1);
    EXPECT_EQ(B.Slots[StartButton].X, 320 - 50);

    // With the last argument 0 the given x of 17 is kept.
    B.CreateButton(ExitButton, 5, 17, 480, 170, 0);
    EXPECT_EQ(B.Slots[ExitButton].X, 17);
}

// Every way of pressing reports in the eleventh frame, with one click sound
// in the first.
struct PressWay {
    const char* Name;
    void (*Press)(FakeDevices& dev);
    void (*Release)(FakeDevices& dev);
};
// Each pair of callbacks presses and releases one input. The click at 330, 300 lies inside the
// High Scores button, which spans x 270..370 and y 280..320.
const PressWay PressWays[] = {
    {"left click inside",
     [](FakeDevices& d) {
         d.MouseX = 330;
         d.MouseY = 300;
         d.MouseButtons = SDL_BUTTON_LMASK;
     },
     [](FakeDevices& d) { d.MouseButtons = 0; }},
    {"Enter", [](FakeDevices& d) { d.KeyDown(SDLK_RETURN); },
     [](FakeDevices& d) { d.KeyUp(SDLK_RETURN); }},
    {"Z", [](FakeDevices& d) { d.KeyDown(SDLK_z); }, [](FakeDevices& d) { d.KeyUp(SDLK_z); }},
    {"joystick button 0", [](FakeDevices& d) { d.StickButton[0][0] = 1; },
     [](FakeDevices& d) { d.StickButton[0][0] = 0; }},
};

TEST_F(ButtonsTest, EveryWayOfPressingReportsInTheEleventhFrame) {
    // Joystick button 0 is only read from the first stick. MenuSelection 2 matches the button's
    // selection number, so Enter, Z and the joystick press this button.
    TheControl->JoystickOne = FakeStickOne;
    TheGame->MenuSelection = 2;
    for (const PressWay& way : PressWays) {
        SCOPED_TRACE(way.Name);
        Sounds.Clear();
        B.CreateButton(HighScoresButton, 2, 0, 280, 170, 1);  // x 270..370, y 280..320
        way.Press(Dev);
        // The frame that detects the press returns 0, sets PressFrame to 2, stores the button and
        // plays one click.
        EXPECT_EQ(Frame(HighScoresButton), 0);
        EXPECT_EQ(B.PressFrame, 2);
        EXPECT_EQ(B.PressedButton, HighScoresButton);
        EXPECT_EQ(Sounds.Played, std::vector<Uint8>{PieceDrop});
        // The input is released at once, which shows the animation keeps running without the input
        // held.
        way.Release(Dev);
        for (int frame = 2; frame <= 10; frame++)
            EXPECT_EQ(Frame(HighScoresButton), 0) << "frame " << frame;
        // Frame 11 reports the press and puts PressFrame back to 0.
        EXPECT_EQ(Frame(HighScoresButton), 1);
        EXPECT_EQ(B.PressFrame, 0);
        EXPECT_EQ(Frame(HighScoresButton), 0) << "a press is reported once";
        EXPECT_EQ(Sounds.Played.size(), 1u);
    }
}

TEST_F(ButtonsTest, ClickMustLieStrictlyInside) {
    // The last argument 0 keeps x at 200, so the button spans x 200..300 and y 100..140.
    B.CreateButton(OptionsButton, 1, 200, 100, 170, 0);  // x 200..300, y 100..140
    struct Point {
        int X, Y;
        bool Presses;
    };
    // Points on the edges, such as x 200 and 300 or y 100 and 140, do not press; one pixel further
    // in does.
    const Point points[] = {
        {200, 120, false}, {201, 120, true}, {300, 120, false}, {299, 120, true},
        {250, 100, false}, {250, 101, true}, {250, 140, false}, {250, 139, true},
        {199, 99, false},
    };
    for (const Point& p : points) {
        Dev.MouseX = p.X;
        Dev.MouseY = p.Y;
        Dev.MouseButtons = SDL_BUTTON_LMASK;
        int reported = FramesUntilReported(OptionsButton);
        // The release and a poll after each point let the next point start with a fresh click; a
        // button still held down would not press again.
        Dev.MouseButtons = 0;
        GetAllUserInput();
        EXPECT_EQ(reported, p.Presses ? 11 : 0) << "click at " << p.X << "," << p.Y;
        EXPECT_EQ(B.PressFrame, 0);
    }
}

TEST_F(ButtonsTest, HoldingTheMouseButtonPressesOnce) {
    B.CreateButton(OptionsButton, 1, 200, 100, 170, 0);
    Dev.MouseX = 250;
    Dev.MouseY = 120;
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    EXPECT_EQ(FramesUntilReported(OptionsButton), 11);
    // The mouse is still held, so 30 more frames bring no second report.
    EXPECT_EQ(FramesUntilReported(OptionsButton), 0) << "still held: no second press";
}

TEST_F(ButtonsTest, KeyboardPressesOnlyTheSelectedLine) {
    B.CreateButton(StartButton, 0, 0, 230, 170, 1);
    B.CreateButton(OptionsButton, 1, 0, 280, 170, 1);
    TheGame->MenuSelection = 1;
    Dev.KeyDown(SDLK_z);
    GetAllUserInput();
    // Z only presses the button whose selection number equals MenuSelection 1, so Start is left
    // alone and Options starts its animation.
    EXPECT_EQ(B.ProcessButtonPress(StartButton), 0);
    EXPECT_EQ(B.ProcessButtonPress(OptionsButton), 0);
    EXPECT_EQ(B.PressedButton, OptionsButton);
    EXPECT_EQ(B.PressFrame, 2);
}

TEST_F(ButtonsTest, OneButtonAtATimeAndNothingIsRemembered) {
    B.CreateButton(StartButton, 0, 0, 230, 170, 1);    // y 230..270
    B.CreateButton(OptionsButton, 1, 0, 280, 170, 1);  // y 280..320
    TheGame->MenuSelection = 1;
    // A click on Start and Enter on Options in the same frame: Start is
    // processed first and wins.
    Dev.MouseX = 320;
    Dev.MouseY = 250;
    Dev.MouseButtons = SDL_BUTTON_LMASK;
    Dev.KeyDown(SDLK_RETURN);
    GetAllUserInput();
    EXPECT_EQ(B.ProcessButtonPress(StartButton), 0);
    EXPECT_EQ(B.ProcessButtonPress(OptionsButton), 0);
    EXPECT_EQ(B.PressedButton, StartButton);
    Dev.MouseButtons = 0;
    Dev.KeyUp(SDLK_RETURN);

    int startReported = 0, optionsReported = 0;
    // Z goes down on even frames and up on odd ones, trying to press Options while Start's
    // animation runs.
    for (int frame = 2; frame <= 11; frame++) {
        // Keep pressing Options during the animation.
        if (frame % 2 == 0) Dev.KeyDown(SDLK_z);
        else Dev.KeyUp(SDLK_z);
        GetAllUserInput();
        if (B.ProcessButtonPress(StartButton)) startReported = frame;
        if (B.ProcessButtonPress(OptionsButton)) optionsReported = frame;
    }
    EXPECT_EQ(startReported, 11);
    EXPECT_EQ(optionsReported, 0);
    Dev.KeyUp(SDLK_z);
    // Once Start has reported, Options stays silent, and only Start's click was heard.
    EXPECT_EQ(FramesUntilReported(OptionsButton), 0) << "presses during the animation are lost";
    EXPECT_EQ(Sounds.Played.size(), 1u);
}

TEST_F(ButtonsTest, AfterResetNoKeyPressesAnyButton) {
    // Each button gets the selection number equal to its index, and its y is 50 times that index.
    for (Uint8 button = 0; button < ButtonCount; button++)
        B.CreateButton(button, button, 0, Sint16(50 * button), 170, 1);
    B.ResetAllButtons();
    for (const ButtonSlot& slot : B.Slots) {
        EXPECT_EQ(slot.SelectionNumber, NoSelection);
        EXPECT_EQ(slot.X, 0);
        EXPECT_EQ(slot.Y, 0);
        // The reset keeps the size taken from the pictures.
        EXPECT_EQ(slot.Width, 100);
        EXPECT_EQ(slot.Height, 40);
    }
    const Uint8 selections[] = {0, 1, 6, 9, 254, 255};
    for (Uint8 selection : selections) {
        TheGame->MenuSelection = selection;
        for (Uint8 button = 0; button < ButtonCount; button++) {
            // '>' and ActionOne are set directly, without a poll. After the reset no selection
            // value, not even 254 or 255, starts a press.
            TheControl->KeyCharacter = '>';
            TheControl->ActionOne[NonMouseDevice] = 1;
            EXPECT_EQ(B.ProcessButtonPress(button), 0);
            EXPECT_EQ(B.PressFrame, 0) << "selection " << int(selection);
        }
    }
}

TEST_F(ButtonsTest, ResetLeavesARunningPressToFinish) {
    B.CreateButton(BackButton, 1, 0, 596, 200, 1);
    TheGame->MenuSelection = 1;
    TheControl->KeyCharacter = '>';
    EXPECT_EQ(B.ProcessButtonPress(BackButton), 0);
    TheControl->KeyCharacter = 0;
    // The reset comes after the press began on frame 1; the loop then runs frames 2 to 11.
    B.ResetAllButtons();
    int reported = 0;
    for (int frame = 2; frame <= 11 && !reported; frame++)
        if (B.ProcessButtonPress(BackButton)) reported = frame;
    EXPECT_EQ(reported, 11);
}

TEST_F(ButtonsTest, WithoutPicturesNothingBreaks) {
    B.UnloadButtonImages();
    B.CreateButton(ExitButton, 1, 0, 596, 200, 1);
    // With no picture the button is 0 wide.
    EXPECT_EQ(B.Slots[ExitButton].Width, 0);
    TheGame->MenuSelection = 1;
    TheControl->KeyCharacter = '>';
    EXPECT_EQ(B.ProcessButtonPress(ExitButton), 0);
    TheControl->KeyCharacter = 0;
    int reported = 0;
    for (int frame = 2; frame <= 11 && !reported; frame++)
        if (B.ProcessButtonPress(ExitButton)) reported = frame;
    EXPECT_EQ(reported, 11);
    // ButtonCount is one past the last button and gives 0.
    EXPECT_EQ(B.ProcessButtonPress(ButtonCount), 0);
}

TEST(ButtonPicturesTest, MissingPictureStopsLoadingWithOneLine) {
    // Run from an empty folder: the first picture is already missing.
    TempFolder folder("munchor-buttons");
    ASSERT_TRUE(folder.Enter());
    int result;
    std::string errors;
    {
        TestWorld world(WithVideo);
        ASSERT_TRUE(world.Ok()) << world.Error;
        testing::internal::CaptureStderr();
        result = TheButtons->LoadButtonImages();
        fflush(stderr);
        errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(TheButtons->Slots[StartButton].NormalImage, nullptr);
    }
    // The folder is removed only after the world has been closed at the end of the block above.
    EXPECT_TRUE(folder.Remove());
    EXPECT_EQ(result, -1);
    // rfind with position 0 only matches at the start, so the single line must begin with the
    // missing file's name.
    EXPECT_EQ(errors.rfind("Couldn't load data/visuals/Button_Start.gif: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
