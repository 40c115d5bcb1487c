// Helpers for the front-end screen tests: a world on SDL's dummy video, a
// frame's input set straight into TheControl, and the sounds that played.
#pragma once
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Audio.h"
#include "Control.h"
#include "Game.h"
#include "TestWorld.h"

namespace front_test {

inline std::vector<Uint8>& PlayedSounds() {
    static std::vector<Uint8> sounds;
    return sounds;
}
inline void RememberSound(Uint8 sound) { PlayedSounds().push_back(sound); }

// This frame's input: a direction on the keyboard, and a character.
inline void Press(Uint8 direction, Uint8 key = 0) {
    Control& control = *TheControl;
    std::memset(control.Direction, 0, sizeof control.Direction);
    std::memset(control.ActionOne, 0, sizeof control.ActionOne);
    std::memset(control.ActionTwo, 0, sizeof control.ActionTwo);
    control.KeyCharacter = key;
    control.Direction[KeyboardDevice] = control.Direction[AnyDevice] =
        control.Direction[NonMouseDevice] = direction;
}

inline void NoInput() { Press(0, 0); }

// A left click at (x, y) in this frame.
inline void Click(int x, int y) {
    NoInput();
    TheControl->ActionOne[MouseDevice] = TheControl->ActionOne[AnyDevice] = 1;
    TheControl->MouseX = x;
    TheControl->MouseY = y;
}

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() : World(WithVideo) {}
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        PlayedSounds().clear();
        SoundPlayedHook = RememberSound;
        NoInput();
        TheControl->MouseX = TheControl->MouseY = 0;
    }
    void TearDown() override { SoundPlayedHook = nullptr; }
    int Sounds(Uint8 sound) const {
        int n = 0;
        for (Uint8 s : PlayedSounds()) n += s == sound;
        return n;
    }
    TestWorld World;
};

}  // namespace front_test
