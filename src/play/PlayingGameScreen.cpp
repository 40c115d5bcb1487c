// The play screen: the rules of the frame while the game runs and the
// three in-game keys — Space pauses, "p" plays the next track, "d"
// switches the debug mode — then the playfield drawn every frame.
#include "Audio.h"
#include "Colours.h"
#include "Control.h"
#include "Game.h"
#include "PlayRules.h"
#include "Screens.h"
#include "Texts.h"
#include "Tiles.h"
#include "Visuals.h"

namespace {
const Uint8 PauseKey = ' ';
const Uint8 NextTrackKey = 'p';
const Uint8 DebugKey = 'd';
const int PausedTextY = 298;

// Every in-game key answers with the same sound and holds input off.
void AnswerKey() {
    TheAudio->PlaySound(LevelUp);
    TheControl->InputDelay = InGameKeyDelay;
}
}  // namespace

bool PlayingGameTick(PlayfieldPlan& plan) {
    Game& game = *TheGame;
    if (!RunPlayFrame(plan)) return false;
    Uint8 key = TheControl->KeyCharacter;
    if (key == PauseKey) {
        game.GamePaused = game.GamePaused ? 0 : 1;
        AnswerKey();
    }
    if (key == NextTrackKey) {
        TheAudio->CurrentTrack = NextInGameTrack(TheAudio->CurrentTrack);
        AnswerKey();
    }
    if (key == DebugKey) {
        TheTiles->DebugMode = TheTiles->DebugMode ? 0 : 1;
        AnswerKey();
    }
    return true;
}

void PlayingGameScreen() {
    Game& game = *TheGame;
    PlayfieldPlan plan;
    if (!PlayingGameTick(plan)) return;
    TheTiles->DrawPlayfield(plan);

    Uint8 key = TheControl->KeyCharacter;
    if (key == PauseKey) {
        if (game.GamePaused == 1)
            TheAudio->PauseMusic();
        else
            TheAudio->ResumeMusic();
    }
    if (game.GamePaused == 1)
        DrawGameText(GamePausedText, White, 0, PausedTextY, JustifyCentre);
    if (key == NextTrackKey) TheAudio->PlayMusic(TheAudio->CurrentTrack);
}
