// The game-start screen: the choice of the in-game music track, and the
// start of a game (fresh score and lives, actors home, the maze begun, fade
// into the playfield).
#include <cstdio>

#include "Audio.h"
#include "Colours.h"
#include "Control.h"
#include "Game.h"
#include "MenuPage.h"
#include "PlayRules.h"
#include "Screens.h"
#include "Texts.h"
#include "Tiles.h"
#include "Visuals.h"
#include "WorldClient.h"

namespace {
const Uint8 TrackChangeDelay = 20;

// The chosen track starts afresh whenever the page is drawn; the title
// music gives way to the first in-game track.
void PlayChosenTrack() {
    if (TheAudio->CurrentTrack == TitleMusic) TheAudio->CurrentTrack = InGameMusic1;
    TheAudio->PlayMusic(TheAudio->CurrentTrack);
}

void DrawPage() {
    Visuals& v = *TheVisuals;
    Game& game = *TheGame;
    v.DrawMenuBackground();
    DrawTitleHeader();

    DrawGameText(CreditLines[0], White, 0, 522, JustifyCentre);
    DrawGameText(CreditLines[1], Yellow, 0, 560, JustifyCentre);
    DrawGameText(CreditLines[2], White, 0, 599, JustifyCentre);

    v.CoverScreenWithFadeTiles(128);

    DrawGameText(ShortRule, White, 0, 210, JustifyCentre);
    DrawGameText(SelectMusicText, Yellow, 0, 270, JustifyCentre);
    DrawGameText(ChangeTrackText, LightGrey, 0, 330, JustifyCentre);

    DrawGameText(LeftMark, Yellow, 0, 390, JustifyLeft);
    DrawGameText(RightMark, Yellow, 0, 390, JustifyRight);
    Uint8 track = TheAudio->CurrentTrack;
    DrawGameText(track >= InGameMusic1 && track <= InGameMusic4 ? TrackNames[track] : "", White,
                 0, 390, JustifyCentre);

    DrawGameText(StartGameText, LightGrey, 0, 450, JustifyCentre);
    DrawGameText(ShortRule, White, 0, 480, JustifyCentre);

    v.PresentFrame();
    game.ScreenIsDrawn = 1;
}
}  // namespace

void NewGameScreen() {
    Game& game = *TheGame;
    Control& control = *TheControl;
    Audio& audio = *TheAudio;
    if (game.ScreenIsDrawn == 0) {
        PlayChosenTrack();
        DrawPage();
    }

    if (control.Direction[AnyDevice] == InputLeft) {
        audio.CurrentTrack = PreviousInGameTrack(audio.CurrentTrack);
        game.ScreenIsDrawn = 0;
        control.InputDelay = TrackChangeDelay;
    } else if (control.Direction[AnyDevice] == InputRight) {
        audio.CurrentTrack = NextInGameTrack(audio.CurrentTrack);
        game.ScreenIsDrawn = 0;
        control.InputDelay = TrackChangeDelay;
    }

    if (control.ActionOne[AnyDevice] == 1 || control.ActionTwo[AnyDevice] == 1) {
        game.ScreenIsDrawn = 0;
        StartingWorldGame();
        TheVisuals->FadeScreenOut();
        PlayfieldPlan plan;
        StartGame(plan);
        TheTiles->DrawPlayfield(plan);
        TheVisuals->FadeScreenIn();
    }
}
