// Helpers for the front-end screen tests: a world on SDL's dummy video, a
// frame's input set straight into TheControl, and the sounds that played.
#pragma once
#include <gtest/gtest.h>

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "ScreenDriver.h"
#include "SoundRecorder.h"
#include "TestWorld.h"

namespace front_test {

// A left click at (x, y) in this frame.
inline void Click(int x, int y) {
    ClearInput();
    TheControl->ActionOne[MouseDevice] = TheControl->ActionOne[AnyDevice] = 1;
    TheControl->MouseX = x;
    TheControl->MouseY = y;
}

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(int parts = WithVideo) : World(parts) {}
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        Recorder.Clear();
        ClearInput();
        TheControl->MouseX = TheControl->MouseY = 0;
    }
    int Sounds(Uint8 sound) const { return Recorder.Times(sound); }
    TestWorld World;
    SoundRecorder Recorder;
};

}  // namespace front_test
