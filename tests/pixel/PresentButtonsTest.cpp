// Menu buttons on a real 24-bit display: placed half-transparent with the
// green key transparent, then the press animation's opaque highlight in its
// first frame and the opaque normal picture from its fifth.
#include <gtest/gtest.h>

#include <ostream>

#include "TestWorld.h"

namespace {


// A button picture: one colour with a green (key) notch at its top left.
SDL_Surface* MakeButtonPicture(Rgb c) {
    SDL_Surface* made =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 120, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(made, nullptr, SDL_MapRGB(made->format, c.R, c.G, c.B));
    SDL_Rect notch = {0, 0, 10, 10};
    SDL_FillRect(made, &notch, SDL_MapRGB(made->format, 0, 255, 0));
    SDL_Surface* picture = SDL_DisplayFormat(made);
    SDL_FreeSurface(made);
    SetKeyColour(picture, 0, 255, 0);
    return picture;
}

TEST(ButtonsPixelTest, PressAnimationBlitsOpaque) {
    TestWorld world(WithVideo);
    ASSERT_TRUE(world.Ok()) << world.Error;
    ASSERT_GE(TheVisuals->Screen->format->BitsPerPixel, 24) << "run against a 24-bit X server";
    ButtonSlot& slot = TheButtons->Slots[BackButton];
    slot.NormalImage = MakeButtonPicture({255, 0, 0});
    slot.SelectedImage = MakeButtonPicture({255, 255, 0});

    const Rgb grey = {100, 100, 100};
    TheVisuals->ClearScreenBufferWithColor(grey.R, grey.G, grey.B);
    TheButtons->CreateButton(BackButton, 1, 0, 596, 128, 1);  // x 260..380
    const int inside = 300, row = 620, notch = 262, notchRow = 598;
    Rgb half = ScreenPixel(inside, row);
    EXPECT_NEAR(half.R, 177, 2);
    EXPECT_NEAR(half.G, 50, 2);
    EXPECT_EQ(ScreenPixel(notch, notchRow), grey) << "the key colour stays transparent";
    EXPECT_EQ(slot.NormalImage->flags & SDL_SRCALPHA, 0u);

    TheGame->MenuSelection = 1;
    TheControl->KeyCharacter = '>';
    EXPECT_EQ(TheButtons->ProcessButtonPress(BackButton), 0);
    TheControl->KeyCharacter = 0;
    EXPECT_EQ(ScreenPixel(inside, row), (Rgb{255, 255, 0})) << "highlight, opaque";
    EXPECT_EQ(ScreenPixel(notch, notchRow), grey);

    for (int frame = 2; frame <= 4; frame++) TheButtons->ProcessButtonPress(BackButton);
    EXPECT_EQ(ScreenPixel(inside, row), (Rgb{255, 255, 0})) << "the highlight stays four frames";
    TheButtons->ProcessButtonPress(BackButton);  // the fifth
    EXPECT_EQ(ScreenPixel(inside, row), (Rgb{255, 0, 0})) << "back to normal, opaque";
    EXPECT_EQ(ScreenPixel(259, row), grey);
    EXPECT_EQ(ScreenPixel(380, row), grey);
}

}  // namespace
