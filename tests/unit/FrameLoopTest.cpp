// The frame loop's pacing, its frames-per-second ring and the debug mode's
// frame-rate figure, on a test clock; and which screen each id runs.
#include <gtest/gtest.h>

#include <vector>

#include "FakeInput.h"
#include "Main.h"
#include "Screens.h"
#include "TestWorld.h"

namespace {

Uint32 Now = 0;
Uint32 WorkPerFrame = 0;  // milliseconds the "screen" takes
std::vector<Uint32> Delays;

// The clock advances by the screen's work when the loop reads it the second
// time in a frame, and by the sleep it asks for.
int TicksCalls = 0;
Uint32 TestTicks() {
    if (++TicksCalls % 2 == 0) Now += WorkPerFrame;
    return Now;
}
void TestDelay(Uint32 ms) {
    Delays.push_back(ms);
    Now += ms;
}
const FrameClock TestClock = {TestTicks, TestDelay};

class FrameLoopTest : public ::testing::Test {
protected:
    explicit FrameLoopTest(int parts = WithVideo) : World(parts) {}
    TestWorld World;
    FakeInput Input;

    void SetUp() override {
        ClockFrom = &TestClock;
        Now = 100000;
        TicksCalls = 0;
        Delays.clear();
        // Screen id 1 names no screen: the loop runs without a handler.
        TheGame->ScreenToDisplay = 1;
        TheGame->NextSecondTicks = Now + 1000;
    }
    void TearDown() override { ClockFrom = nullptr; }
};

TEST_F(FrameLoopTest, SleepsOnlyForTheRestOfTheFrame) {
    struct Case {
        Uint32 Delay, Work;
        std::vector<Uint32> Expected;
    };
    const Case cases[] = {
        {25, 5, {20}},
        {25, 0, {25}},
        {53, 50, {3}},
        {25, 25, {}},   // exactly used up: no sleep
        {25, 30, {}},   // overran: no sleep and no catching up
        {15, 14, {1}},
    };
    for (const Case& c : cases) {
        Delays.clear();
        TheGame->FrameDelay = c.Delay;
        WorkPerFrame = c.Work;
        TicksCalls = 0;
        RunFrame();
        EXPECT_EQ(Delays, c.Expected) << "frame " << c.Delay << " ms, work " << c.Work << " ms";
    }
}

TEST_F(FrameLoopTest, FramesPerSecondRingClimbsToTheRealRate) {
    // A steady pace of 25 ms frames, the screen taking 5 ms.  A sample is
    // taken in the first frame that starts its sleep more than a second
    // after the last one, so each sample window holds 41 frames here.
    TheGame->FrameDelay = 25;
    WorkPerFrame = 5;
    std::vector<Uint16> averages;
    std::vector<Uint8> slots;
    for (int frame = 0; frame < 41 * 12 + 1; frame++) {
        Uint8 slot = TheGame->FramesPerSecondIndex;
        TicksCalls = 0;
        RunFrame();
        if (TheGame->FramesPerSecondIndex != slot) {
            EXPECT_EQ(TheGame->FramesPerSecondSamples[slot], 41) << "sample " << averages.size();
            slots.push_back(slot);
            averages.push_back(AverageFramesPerSecond());
        }
    }
    ASSERT_EQ(averages.size(), 12u);
    // Unwritten slots count as 0: the figure climbs for ten samples, then holds.
    for (int n = 1; n <= 12; n++)
        EXPECT_EQ(averages[n - 1], 41 * (n < 10 ? n : 10) / 10) << "after sample " << n;
    const std::vector<Uint8> ring = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    EXPECT_EQ(slots, ring);
}

TEST_F(FrameLoopTest, DispatchTableCoversEveryScreenId) {
    const Uint8 screens[] = {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14};
    for (Uint8 id : screens) EXPECT_NE(HandlerForScreen(id), nullptr) << int(id);
    const Uint8 none[] = {1, 7, 15, 255};
    for (Uint8 id : none) EXPECT_EQ(HandlerForScreen(id), nullptr) << int(id);
}

TEST_F(FrameLoopTest, DispatchTableRunsEachIdsOwnScreen) {
    const struct {
        Uint8 Screen;
        ScreenHandler Handler;
    } rows[] = {
        {ScreenId::ThankYouScreen, ThankYouScreen},
        {ScreenId::SDLSplashScreen, SDLSplashScreen},
        {ScreenId::MakerSplashScreen, MakerSplashScreen},
        {ScreenId::TitleScreen, TitleScreen},
        {ScreenId::NewGameScreen, NewGameScreen},
        {ScreenId::PlayingGameScreen, PlayingGameScreen},
        {ScreenId::OptionsScreen, OptionsScreen},
        {ScreenId::HighScoresScreen, HighScoresScreen},
        {ScreenId::NameInputScreen, NameInputScreen},
        {ScreenId::StaffScreen, StaffScreen},
        {ScreenId::HowToPlayScreen, HowToPlayScreen},
        {ScreenId::HistoryScreen, HistoryScreen},
        {ScreenId::GameOverScreen, GameOverScreen},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HandlerForScreen(row.Screen), row.Handler) << "screen id " << int(row.Screen);
}

// In debug mode every frame ends with the average frame rate written at
// the bottom right, 5 pixels from the right edge, outlined.
class FrameRateFigure : public FrameLoopTest {
protected:
    FrameRateFigure() : FrameLoopTest(WithVideo | WithFonts) {}
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        FrameLoopTest::SetUp();
        TheGame->FrameDelay = 25;
        WorkPerFrame = 0;
        TheGame->NextSecondTicks = Now + 100000;  // no new sample in these frames
    }
    // One frame from a black screen with every sample at this rate.
    void FrameAt(Uint16 rate, Uint8 debug) {
        for (Uint16& sample : TheGame->FramesPerSecondSamples) sample = rate;
        TheTiles->DebugMode = debug;
        SDL_FillRect(TheVisuals->Screen, nullptr, 0);
        TicksCalls = 0;
        RunFrame();
    }
    // The leftmost column holding anything but black in the figure's rows.
    int LeftmostInk() {
        for (int x = 0; x < ScreenWidth; x++)
            for (int y = FigureTop; y < ScreenHeight; y++) {
                Rgb c = ScreenPixel(x, y);
                if (c.R || c.G || c.B) return x;
            }
        return -1;
    }
    static const int FigureTop = 600;
};

TEST_F(FrameRateFigure, DebugModeShowsTheAverageRate) {
    const struct {
        Uint16 Rate;
        const char* Figure;
    } cases[] = {{7, "7"}, {41, "41"}, {100, "100"}, {1234, "1234"}};
    const int outline = 3;
    for (const auto& c : cases) {
        FrameAt(c.Rate, 1);
        int width = TextWidth(TheVisuals->Fonts[GameFont], c.Figure);
        int left = LeftmostInk();
        EXPECT_GE(left, ScreenWidth - 5 - width - outline) << c.Figure;
        EXPECT_LE(left, ScreenWidth - 5 - width + 2) << c.Figure;
    }
    FrameAt(41, 0);
    EXPECT_EQ(LeftmostInk(), -1) << "no figure outside debug mode";
}

}  // namespace
