// Options screen: game mode, game speed, the playfield map, the menu
// background and the two volumes.  Every change takes effect at once; the
// settings file keeps them at exit.
#include "Audio.h"
#include "Buttons.h"
#include "Colours.h"
#include "Control.h"
#include "FrontEnd.h"
#include "MenuPage.h"
#include "Game.h"
#include "Screens.h"
#include "Visuals.h"

namespace {
// Y of the rule under the page heading, handed to DrawPageHeading; the other three Y values place
// the mode description and the rules under the game-mode and background rows.
const int HeadingRuleY = 10;
const int ModeDescriptionY = 90;
const int ModeRuleY = 106;
const int BackgroundRuleY = 458;

// The mixer hears volume changes at once.
void ChangeOption(Uint8 line, Uint8 direction) {
    StepOption(line, direction);
    // The volume is applied only after StepOption has changed the stored setting, so the mixer
    // picks up the new step; other lines need no extra call here.
    if (line == MusicVolumeLine) TheAudio->ApplyMusicVolume();
    if (line == SoundVolumeLine) TheAudio->ApplySoundVolume();
}

void DrawMarks(Uint8 selection) {
    // The Back line is not in OptionRows, so its marks go beside the foot button instead of at a
    // row's Y.
    if (selection == OptionsBackLine) {
        DrawButtonMarks(FootButtonY);
        return;
    }
    for (const OptionRow& row : OptionRows)
        if (row.Line == selection) DrawLineMarks(row.Y);
}

void DrawOptions() {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    visuals.DrawMenuBackground();
    DrawPageHeading(OptionsTitle, HeadingRuleY);

    for (const OptionRow& row : OptionRows) {
        DrawGameText(row.Label, Yellow, row.LabelX, row.Y, JustifyLeft);
        // A row whose value text is null draws only its label.
        if (const char* value = OptionValueText(row.Line))
            DrawGameText(value, Yellow, row.ValueMargin, row.Y, JustifyRight);
        // GameModeDescriptions has two entries indexed by GameMode, so the description is drawn
        // only when GameModeHasTable accepts the current mode.
        if (row.Line == GameModeLine && GameModeHasTable(game.GameMode))
            DrawGameText(GameModeDescriptions[game.GameMode], Green, 0, ModeDescriptionY,
                         JustifyCentre);
        if (row.Line == GameModeLine) DrawGameText(LongRule, Yellow, 0, ModeRuleY, JustifyCentre);
        if (row.Line == BackgroundLine)
            DrawGameText(LongRule, Yellow, 0, BackgroundRuleY, JustifyCentre);
    }

    DrawPageFoot(BackButton, OptionsBackLine);
    DrawMarks(game.MenuSelection);
    visuals.PresentFrame();
    game.ScreenIsDrawn = 1;
}
}  // namespace

void OptionsScreen() {
    Game& game = *TheGame;
    Control& control = *TheControl;
    // The page is redrawn only while ScreenIsDrawn is 0; each handled input below clears it, so
    // the change shows on the next frame.
    if (game.ScreenIsDrawn == 0) DrawOptions();

    Uint8 direction = control.Direction[AnyDevice];
    if (direction != InputNone) {
        // Up and down move between lines; any other direction steps the selected line's value, for
        // example left or right on a volume line.
        if (direction == InputUp || direction == InputDown)
            game.MenuSelection = NextOptionsSelection(game.MenuSelection, direction);
        else
            ChangeOption(game.MenuSelection, direction);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    Uint8 line, step;
    // A click counts only when OptionsClickTarget hits a line, and it fills in the line and the
    // step direction used for both selection and change.
    if (control.ActionOne[MouseDevice] == 1 &&
        OptionsClickTarget(control.MouseX, control.MouseY, line, step)) {
        game.MenuSelection = line;
        ChangeOption(line, step);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    // Called every frame, so a new game speed takes effect while this screen is still open.
    ApplyGameSpeed();

    BackToTitleWhenPressed();
}
