// The start-up screens, the title menu and the options screen: skipping and
// counting the splashes, moving the menu cursors, stepping every option with
// wrap-around and with odd stored values, and the options' mouse bands.
#include <string>

#include "Buttons.h"
#include "FrontEnd.h"
#include "FrontInput.h"
#include "Screens.h"

using namespace front_test;

namespace {

// Each test in this fixture starts from ScreenTest's state: a world on dummy video, an emptied
// sound recorder, cleared input and the mouse at (0, 0).
class FrontMenus : public ScreenTest {};

// --- Start-up screens ------------------------------------------------------

TEST_F(FrontMenus, ThankYouPageWaitsForASkipInput) {
    // The first call only draws the page, which the test reads back as ScreenIsDrawn equal to 1.
    ThankYouScreen();
    EXPECT_EQ(TheGame->ScreenIsDrawn, 1);
    // Five hundred idle frames show the page has no timeout; the following 'a' key and Down press
    // show that a letter or a direction is not a skip input either.
    for (int frame = 0; frame < 500; frame++) ThankYouScreen();
    PressKey(0, 'a');
    ThankYouScreen();
    PressKey(InputDown);
    ThankYouScreen();
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::ThankYouScreen);

    // Space leaves for the SDL splash and clears ScreenIsDrawn so that screen draws itself. It
    // also sets a 20-frame input delay and a 200-frame display timer.
    PressKey(0, ' ');
    ThankYouScreen();
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::SDLSplashScreen);
    EXPECT_EQ(TheGame->ScreenIsDrawn, 0);
    EXPECT_EQ(TheControl->InputDelay, 20);
    EXPECT_EQ(TheGame->ScreenDisplayTimer, 200);
}

TEST_F(FrontMenus, EverySkipInputLeavesThePage) {
    // One setter for each skip input: the space key, action one on any device, and action two on
    // any device.
    void (*setters[])() = {
        [] { PressKey(0, ' '); },
        [] { ClearInput(); TheControl->ActionOne[AnyDevice] = 1; },
        [] { ClearInput(); TheControl->ActionTwo[AnyDevice] = 1; },
    };
    for (auto set : setters) {
        // The screen is reset on each pass because the previous setter has already moved it on to
        // the splash.
        TheGame->ScreenToDisplay = ScreenId::ThankYouScreen;
        set();
        ThankYouScreen();
        EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::SDLSplashScreen);
    }
}

TEST_F(FrontMenus, UnskippedSplashesLastTwoHundredFramesEach) {
    // Each row pairs a splash's screen id with the screen that follows it and with the handler
    // that runs it.
    const struct {
        Uint8 Screen, Next;
        void (*Handler)();
    } splashes[] = {{ScreenId::SDLSplashScreen, ScreenId::MakerSplashScreen, SDLSplashScreen},
                    {ScreenId::MakerSplashScreen, ScreenId::TitleScreen, MakerSplashScreen}};
    for (const auto& s : splashes) {
        TheGame->ScreenToDisplay = s.Screen;
        TheGame->ScreenDisplayTimer = 200;
        TheGame->ScreenIsDrawn = 0;
        // With no input, the helper is expected to report 200 frames, matching the timer set
        // above; 1000 is only the cap.
        EXPECT_EQ(RunUntilScreenChanges(s.Handler, 1000), 200);
        EXPECT_EQ(TheGame->ScreenToDisplay, s.Next);
        // The splash that is leaving re-arms the timer at 200 and sets the 20-frame input delay
        // for the screen it hands over to.
        EXPECT_EQ(TheGame->ScreenDisplayTimer, 200);
        EXPECT_EQ(TheControl->InputDelay, 20);
    }
}

TEST_F(FrontMenus, SplashIsSkippedAtOnce) {
    TheGame->ScreenToDisplay = ScreenId::SDLSplashScreen;
    TheGame->ScreenDisplayTimer = 200;
    // The first call draws the splash. The space press on the second call moves on at once,
    // without waiting out the 200-frame timer.
    SDLSplashScreen();
    PressKey(0, ' ');
    SDLSplashScreen();
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::MakerSplashScreen);
}

// --- Title menu ------------------------------------------------------------

TEST_F(FrontMenus, TitleCursorWrapsAndClicks) {
    const struct {
        Uint8 From, Direction, To;
    } moves[] = {{0, InputUp, 5}, {5, InputDown, 0}, {2, InputUp, 1},
                 {2, InputDown, 3}, {4, InputDown, 5}, {3, InputLeft, 3}};
    for (const auto& m : moves) EXPECT_EQ(NextTitleSelection(m.From, m.Direction), m.To);

    TheGame->ScreenToDisplay = ScreenId::TitleScreen;
    TitleScreen();
    // Up lands on 5, which the table gives only as the wrap from 0. The move clears ScreenIsDrawn
    // to ask for a redraw and plays PieceDrop once.
    PressKey(InputUp);
    TitleScreen();
    EXPECT_EQ(TheGame->MenuSelection, 5);
    EXPECT_EQ(TheGame->ScreenIsDrawn, 0);
    EXPECT_EQ(Sounds(PieceDrop), 1);
    // Left changes neither the selection nor the sound count.
    PressKey(InputLeft);
    TitleScreen();
    EXPECT_EQ(TheGame->MenuSelection, 5);
    EXPECT_EQ(Sounds(PieceDrop), 1);
}

TEST_F(FrontMenus, EnterOnHowToPlayOpensItsFirstPage) {
    TheGame->ScreenToDisplay = ScreenId::TitleScreen;
    TheGame->MenuSelection = HowToPlayButton;
    TheGame->InfoPage = 4;
    TheGame->InfoFirstLine = 24;
    TitleScreen();
    // '>' is the character the input poll reports for Return.
    PressKey(0, '>');
    // The selection afterwards is 1, the value the page screens use for their Back button.
    RunUntilScreenChanges(TitleScreen);
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::HowToPlayScreen);
    EXPECT_EQ(TheGame->InfoPage, 0);
    EXPECT_EQ(TheGame->InfoFirstLine, 0);
    EXPECT_EQ(TheGame->MenuSelection, 1);
}

TEST_F(FrontMenus, ExitButtonOnlyRaisesTheQuitFlag) {
    TheGame->ScreenToDisplay = ScreenId::TitleScreen;
    TheGame->MenuSelection = ExitButton;
    TitleScreen();
    PressKey(0, '>');
    // Input is cleared after each frame so the Enter press counts once. The loop stops as soon as
    // QuitGame rises, within at most 30 frames.
    for (int frame = 0; frame < 30 && !TheGame->QuitGame; frame++) {
        TitleScreen();
        ClearInput();
    }
    // Exit sets only QuitGame: the screen stays on the title and the cursor stays on Exit.
    EXPECT_EQ(TheGame->QuitGame, 1);
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::TitleScreen);
    EXPECT_EQ(TheGame->MenuSelection, ExitButton);
}

// --- Options ---------------------------------------------------------------

TEST(FrontOptions, SelectionRunsThroughTheSequenceBothWays) {
    // Tests outside a fixture build their own TestWorld so that TheGame and TheAudio exist.
    TestWorld world;
    // Down visits 1, 5, 6, 7, 8 and 9, then wraps to 0, passing over 2 to 4. Up walks the same lap
    // in reverse.
    const Uint8 down[] = {1, 5, 6, 7, 8, 9, 0};
    const Uint8 up[] = {9, 8, 7, 6, 5, 1, 0};
    Uint8 selection = 0;
    // The assignment feeds each result into the next call, so the chain checks one full lap from
    // 0.
    for (Uint8 expected : down) EXPECT_EQ(selection = NextOptionsSelection(selection, InputDown), expected);
    for (Uint8 expected : up) EXPECT_EQ(selection = NextOptionsSelection(selection, InputUp), expected);
}

// One case: set Line's setting to From, step it in Direction, and expect To.
struct StepCase {
    Uint8 Line;
    int From;
    Uint8 Direction;
    int To;
};

// Reads the setting behind an options line as an int, or -1 for a line with no setting.
int Setting(Uint8 line) {
    switch (line) {
    case GameModeLine: return TheGame->GameMode;
    case GameSpeedLine: return TheGame->GameSpeed;
    case PlayfieldMapLine: return TheGame->DisplayPlayfieldMap;
    case BackgroundLine: return TheGame->DisplayBackground;
    case MusicVolumeLine: return TheAudio->MusicVolume;
    case SoundVolumeLine: return TheAudio->SoundVolume;
    }
    return -1;
}

// The four game settings are stored as Uint8, so 255 is kept as is. The volumes are ints and keep
// values past their range, such as -14 and 146.
void SetSetting(Uint8 line, int value) {
    switch (line) {
    case GameModeLine: TheGame->GameMode = Uint8(value); break;
    case GameSpeedLine: TheGame->GameSpeed = Uint8(value); break;
    case PlayfieldMapLine: TheGame->DisplayPlayfieldMap = Uint8(value); break;
    case BackgroundLine: TheGame->DisplayBackground = Uint8(value); break;
    case MusicVolumeLine: TheAudio->MusicVolume = value; break;
    case SoundVolumeLine: TheAudio->SoundVolume = value; break;
    }
}

// Mode toggles 0 and 1 both ways, and a stray 7 goes left to 6 but right to 0. Speed cycles 0 to
// 2, and 9 goes right to 0 and left to 8. Volumes move by 32 between 0 and 128 and wrap at both
// ends.
const StepCase StepCases[] = {
    {GameModeLine, 0, InputLeft, 1},      {GameModeLine, 1, InputLeft, 0},
    {GameModeLine, 0, InputRight, 1},     {GameModeLine, 1, InputRight, 0},
    {GameModeLine, 7, InputLeft, 6},      {GameModeLine, 7, InputRight, 0},
    {GameSpeedLine, 0, InputLeft, 2},     {GameSpeedLine, 2, InputLeft, 1},
    {GameSpeedLine, 1, InputLeft, 0},     {GameSpeedLine, 0, InputRight, 1},
    {GameSpeedLine, 2, InputRight, 0},    {GameSpeedLine, 9, InputRight, 0},
    {GameSpeedLine, 9, InputLeft, 8},     {PlayfieldMapLine, 0, InputLeft, 1},
    {PlayfieldMapLine, 1, InputRight, 0}, {PlayfieldMapLine, 3, InputLeft, 2},
    {BackgroundLine, 1, InputLeft, 0},    {BackgroundLine, 0, InputRight, 1},
    {BackgroundLine, 255, InputRight, 0}, {MusicVolumeLine, 0, InputLeft, 128},
    {MusicVolumeLine, 128, InputRight, 0}, {MusicVolumeLine, 64, InputLeft, 32},
    {MusicVolumeLine, 64, InputRight, 96}, {SoundVolumeLine, 0, InputLeft, 128},
    {SoundVolumeLine, 96, InputRight, 128}, {SoundVolumeLine, -14, InputLeft, 128},
    {SoundVolumeLine, 146, InputRight, 0},
};

TEST(FrontOptions, EverySettingStepsAndWrapsAtBothEnds) {
    TestWorld world;
    for (const StepCase& c : StepCases) {
        SetSetting(c.Line, c.From);
        StepOption(c.Line, c.Direction);
        // The message names the line, the starting value and the direction of the failing case.
        EXPECT_EQ(Setting(c.Line), c.To) << "line " << int(c.Line) << " from " << c.From
                                         << (c.Direction == InputLeft ? " left" : " right");
    }
}

TEST(FrontOptions, OddVolumeStepsFromWhereItIs) {
    TestWorld world;
    // From 50 the volume is not snapped to a multiple of 32. Left gives 18, then -14, and only a
    // step from -14 wraps to 128. Right gives 82, 114 and 146, and only a step from 146 wraps to
    // 0.
    const int left[] = {18, -14, 128};
    const int right[] = {82, 114, 146, 0};
    TheAudio->MusicVolume = 50;
    for (int expected : left) EXPECT_EQ(TheAudio->MusicVolume = StepVolume(TheAudio->MusicVolume, InputLeft), expected);
    TheAudio->MusicVolume = 50;
    for (int expected : right) EXPECT_EQ(TheAudio->MusicVolume = StepVolume(TheAudio->MusicVolume, InputRight), expected);
}

TEST(FrontOptions, BackLineAndUpDownChangeNoSetting) {
    TestWorld world;
    Game before = *TheGame;
    int music = TheAudio->MusicVolume, sound = TheAudio->SoundVolume;
    // The Back line has no setting to step, and Up or Down is not a step on any line, so every
    // checked setting matches the values saved before.
    for (Uint8 direction : {InputLeft, InputRight}) StepOption(OptionsBackLine, direction);
    for (Uint8 direction : {InputUp, InputDown}) StepOption(GameModeLine, direction);
    EXPECT_EQ(TheGame->GameMode, before.GameMode);
    EXPECT_EQ(TheGame->GameSpeed, before.GameSpeed);
    EXPECT_EQ(TheAudio->MusicVolume, music);
    EXPECT_EQ(TheAudio->SoundVolume, sound);
}

TEST(FrontOptions, ValueTextsOnlyForKnownValues) {
    TestWorld world;
    TheAudio->MusicVolume = 50;
    // Music 50, mode 2 and background 3 have no label and give nullptr. Music 96 reads High and
    // speed 0 reads Slow.
    EXPECT_EQ(OptionValueText(MusicVolumeLine), nullptr);
    TheAudio->MusicVolume = 96;
    EXPECT_STREQ(OptionValueText(MusicVolumeLine), "High");
    TheGame->GameMode = 2;
    EXPECT_EQ(OptionValueText(GameModeLine), nullptr);
    TheGame->GameMode = 1;
    EXPECT_STREQ(OptionValueText(GameModeLine), "VozezaVodar A.I. #1");
    TheGame->GameSpeed = 0;
    EXPECT_STREQ(OptionValueText(GameSpeedLine), "Slow");
    TheGame->DisplayBackground = 3;
    EXPECT_EQ(OptionValueText(BackgroundLine), nullptr);
}

TEST(FrontOptions, MouseBandsPickTheFirstLineThatHolds) {
    TestWorld world;
    // Left of x 320 steps left and right of it steps right; x 320 itself is no hit. Bands overlap
    // where Game Mode and Game Speed both hold at y 130, and the first line wins.
    const struct {
        int X, Y;
        bool Hit;
        Uint8 Line, Direction;
    } clicks[] = {
        {100, 130, true, GameModeLine, InputLeft},   // also in the Game Speed band
        {400, 130, true, GameModeLine, InputRight},  {320, 130, false, 0, 0},
        {319, 50, true, GameModeLine, InputLeft},    {321, 50, true, GameModeLine, InputRight},
        {100, 49, false, 0, 0},                      {100, 136, true, GameSpeedLine, InputLeft},
        {100, 202, true, GameSpeedLine, InputLeft},  {100, 203, false, 0, 0},
        {100, 366, false, 0, 0},                     {600, 367, true, PlayfieldMapLine, InputRight},
        {100, 420, false, 0, 0},                     {100, 421, true, BackgroundLine, InputLeft},
        {100, 488, false, 0, 0},                     {100, 541, true, MusicVolumeLine, InputLeft},
        {100, 542, false, 0, 0},                     {639, 584, true, SoundVolumeLine, InputRight},
        {100, 585, false, 0, 0},                     {320, 610, false, 0, 0},
    };
    for (const auto& c : clicks) {
        // The value 99 makes a hit that fails to write line or direction show up as a mismatch.
        Uint8 line = 99, direction = 99;
        bool hit = OptionsClickTarget(c.X, c.Y, line, direction);
        EXPECT_EQ(hit, c.Hit) << c.X << "," << c.Y;
        if (hit && c.Hit) {
            EXPECT_EQ(line, c.Line) << c.X << "," << c.Y;
            EXPECT_EQ(direction, c.Direction) << c.X << "," << c.Y;
        }
    }
}

TEST(FrontOptions, FrameLengthFollowsTheSpeed) {
    TestWorld world;
    const struct {
        Uint8 Speed;
        Uint32 Delay;
    } cases[] = {{0, 53}, {1, 25}, {2, 15}, {3, 15}, {200, 15}};
    for (const auto& c : cases) {
        TheGame->GameSpeed = c.Speed;
        ApplyGameSpeed();
        EXPECT_EQ(TheGame->FrameDelay, c.Delay) << int(c.Speed);
    }
}

class FrontOptionsScreen : public ScreenTest {
protected:
    // Each options-screen test starts on that screen after one call that draws it.
    void SetUp() override {
        ScreenTest::SetUp();
        TheGame->ScreenToDisplay = ScreenId::OptionsScreen;
        OptionsScreen();
    }
};

TEST_F(FrontOptionsScreen, ClickSelectsTheLineAndStepsIt) {
    TheGame->MenuSelection = SoundVolumeLine;
    // The point (100, 130) is in the left half of the Game Mode band, so the click moves the
    // cursor off Sound Volume and steps the mode, with a redraw and one PieceDrop.
    Click(100, 130);
    OptionsScreen();
    EXPECT_EQ(TheGame->MenuSelection, GameModeLine);
    EXPECT_EQ(TheGame->GameMode, 0);
    EXPECT_EQ(TheGame->ScreenIsDrawn, 0);
    EXPECT_EQ(Sounds(PieceDrop), 1);

    // A click on the dead middle at x 320 changes nothing and plays no sound.
    Click(320, 130);
    OptionsScreen();
    EXPECT_EQ(TheGame->GameMode, 0);
    EXPECT_EQ(Sounds(PieceDrop), 1);
}

TEST_F(FrontOptionsScreen, KeysMoveStepAndAlwaysClick) {
    // Down moves from Game Mode to Game Speed, and Right then steps the speed to 2.
    PressKey(InputDown);
    OptionsScreen();
    EXPECT_EQ(TheGame->MenuSelection, GameSpeedLine);
    PressKey(InputRight);
    OptionsScreen();
    EXPECT_EQ(TheGame->GameSpeed, 2);
    EXPECT_EQ(TheGame->FrameDelay, 15u) << "the new pace holds from this frame on";
    // Two Up presses reach the Back line, where Left steps nothing. Even so, each of the five
    // presses plays PieceDrop.
    PressKey(InputUp);
    OptionsScreen();
    PressKey(InputUp);
    OptionsScreen();
    EXPECT_EQ(TheGame->MenuSelection, OptionsBackLine);
    PressKey(InputLeft);
    OptionsScreen();
    EXPECT_EQ(Sounds(PieceDrop), 5) << "also when nothing changed";
    EXPECT_EQ(TheGame->GameMode, 1);
}

TEST_F(FrontOptionsScreen, BackReturnsToTheTitle) {
    TheGame->MenuSelection = OptionsBackLine;
    OptionsScreen();  // draws the Back button with its selection number
    // Enter on Back is held until the screen changes, and it returns to the title with the cursor
    // on 0.
    PressKey(0, '>');
    RunUntilScreenChanges(OptionsScreen);
    EXPECT_EQ(TheGame->ScreenToDisplay, ScreenId::TitleScreen);
    EXPECT_EQ(TheGame->MenuSelection, 0);
}

// A volume changed on the options screen is heard at once: the music's
// volume and every channel and loaded sound follow it in the same frame.
class FrontOptionsMixer : public ScreenTest {
protected:
    // The mixer is added to video so that the SDL_mixer volume queries below can read what the
    // options screen applied.
    FrontOptionsMixer() : ScreenTest(WithVideo | WithMixer) {}
    void SetUp() override {
        ScreenTest::SetUp();
        TheAudio->LoadSounds();
        // Without the EatGhost chunk loaded, the per-chunk volume check below could not run.
        ASSERT_NE(TheAudio->Sounds[EatGhost], nullptr) << "run from the build folder";
        TheGame->ScreenToDisplay = ScreenId::OptionsScreen;
        OptionsScreen();
    }
};

TEST_F(FrontOptionsMixer, VolumeChangesReachTheMixerAtOnce) {
    // Each row sets a volume, makes the mixer agree with it, then changes it by key or by click
    // and expects the mixer to show To in the same frame.
    const struct {
        Uint8 Line;
        bool ByClick;
        Uint8 Direction;
        int From, To;
    } cases[] = {
        {MusicVolumeLine, false, InputRight, 64, 96},  {MusicVolumeLine, false, InputLeft, 0, 128},
        {MusicVolumeLine, true, InputLeft, 64, 32},    {SoundVolumeLine, false, InputLeft, 64, 32},
        {SoundVolumeLine, false, InputRight, 128, 0},  {SoundVolumeLine, true, InputRight, 32, 64},
    };
    for (const auto& c : cases) {
        bool music = c.Line == MusicVolumeLine;
        (music ? TheAudio->MusicVolume : TheAudio->SoundVolume) = c.From;
        // Both are applied so the mixer starts at From before the step.
        TheAudio->ApplyMusicVolume();
        TheAudio->ApplySoundVolume();
        if (c.ByClick) {
            // y 500 is inside the Music Volume band and y 560 inside Sound Volume's; x 100 is the
            // left half and x 540 the right.
            const int y = music ? 500 : 560;  // inside the line's band
            Click(c.Direction == InputLeft ? 100 : 540, y);
        } else {
            TheGame->MenuSelection = c.Line;
            PressKey(c.Direction);
        }
        OptionsScreen();
        std::string which = std::string(music ? "music " : "sound ") +
                            (c.ByClick ? "click " : "key ") + std::to_string(c.From);
        if (music) {
            // Passing -1 to Mix_VolumeMusic queries the volume without changing it.
            EXPECT_EQ(Mix_VolumeMusic(-1), c.To) << which;
            continue;
        }
        // Passing -1 to Mix_Volume or Mix_VolumeChunk only reads. Every mixing channel and the
        // loaded chunk must carry the new sound volume.
        for (int channel = 0; channel < MixingChannels; channel++)
            EXPECT_EQ(Mix_Volume(channel, -1), c.To) << which << " channel " << channel;
        EXPECT_EQ(Mix_VolumeChunk(TheAudio->Sounds[EatGhost], -1), c.To) << which;
    }
}

}  // namespace
