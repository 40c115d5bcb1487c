// Start-up screens: the thank-you page, which waits for the player, and the
// two splashes (SDL's logo, then the studio's), each shown for 200 frames
// unless skipped.  0 -> 2 -> 3 -> title menu.
#include "Audio.h"
#include "Colours.h"
#include "Control.h"
#include "FrontEnd.h"
#include "Game.h"
#include "Screens.h"
#include "Visuals.h"

namespace {
const Uint16 SplashFrames = 200;
const Uint16 DeafFramesAfterSplash = 20;  // the key that skipped is not seen again

void LeaveFor(Uint8 nextScreen) {
    TheGame->ScreenIsDrawn = 0;
    TheVisuals->FadeScreenOut();
    TheGame->ScreenToDisplay = nextScreen;
    TheControl->InputDelay = DeafFramesAfterSplash;
    TheGame->ScreenDisplayTimer = SplashFrames;
}

// A splash counts its frames down, its drawing frame included.
void CountSplashFrame(Uint8 nextScreen) {
    TheGame->ScreenDisplayTimer--;
    if (TheGame->ScreenDisplayTimer == 0 || SkipInputThisFrame()) LeaveFor(nextScreen);
}
}  // namespace

void ThankYouScreen() {
    if (TheGame->ScreenIsDrawn == 0) {
        TheVisuals->ClearScreenBufferWithColor(ThankYouGround.Red, ThankYouGround.Green,
                                               ThankYouGround.Blue);
        DrawPlacedTexts(ThankYouTexts, ThankYouTextCount);
        TheVisuals->FadeScreenIn();
        TheGame->ScreenIsDrawn = 1;
    }
    if (SkipInputThisFrame()) LeaveFor(ScreenId::SDLSplashScreen);
}

void SDLSplashScreen() {
    if (TheGame->ScreenIsDrawn == 0) {
        TheVisuals->ClearScreenBufferWithColor(SdlSplashGround.Red, SdlSplashGround.Green,
                                               SdlSplashGround.Blue);
        TheVisuals->DrawSpriteOntoScreenBuffer(SdlLogo, 150, 200, 255);
        DrawPlacedTexts(&SdlSplashText, 1);
        TheVisuals->FadeScreenIn();
        TheGame->ScreenIsDrawn = 1;
    }
    CountSplashFrame(ScreenId::MakerSplashScreen);
}

void MakerSplashScreen() {
    if (TheGame->ScreenIsDrawn == 0) {
        TheVisuals->ClearScreenBufferWithColor(Black.Red, Black.Green, Black.Blue);
        TheVisuals->DrawSpriteOntoScreenBuffer(StudioLogo, 0, 200, 255);
        TheVisuals->DrawSpriteOntoScreenBuffer(StudioLogoText, 18, 466, 255);
        DrawPlacedTexts(&MakerSplashText, 1);
        TheVisuals->FadeScreenIn();
        TheGame->ScreenIsDrawn = 1;
    }
    CountSplashFrame(ScreenId::TitleScreen);
}
