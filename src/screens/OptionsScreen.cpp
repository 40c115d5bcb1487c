// Options screen: game mode, game speed, the playfield map, the menu
// background and the two volumes.  Every change takes effect at once; the
// settings file keeps them at exit.
#include "Audio.h"
#include "Buttons.h"
#include "Control.h"
#include "FrontEnd.h"
#include "MenuPage.h"
#include "Game.h"
#include "Screens.h"
#include "Visuals.h"

const Uint8 OptionsSequence[OptionsSequenceLength] = {
    GameModeLine,   GameSpeedLine,   PlayfieldMapLine, BackgroundLine,
    MusicVolumeLine, SoundVolumeLine, OptionsBackLine,
};

namespace {
// One option line: its label and where it stands, the height of its marks
// and the band of y that a mouse click on it must hit.
struct OptionRow {
    Uint8 Line;
    const char* Label;
    Sint16 LabelX, Y;
    Sint16 ValueMargin;
    Sint16 BandTop, BandBottom;
};
const int OptionRowCount = 6;
const OptionRow OptionRows[OptionRowCount] = {
    {GameModeLine, "Game Mode:", 60, 53, 60, 50, 135},
    {GameSpeedLine, "Game Speed:", 60, 157, 60, 126, 202},
    {PlayfieldMapLine, "Display Playfield Map:", 60, 373, 60, 367, 419},
    {BackgroundLine, "Display Background:", 60, 427, 60, 421, 487},
    {MusicVolumeLine, "Music Volume:", 70, 500, 70, 489, 541},
    {SoundVolumeLine, "Sound Effects Volume:", 70, 545, 70, 543, 584},
};
const int MiddleColumn = 320;  // a click on this column changes nothing
const int HeadingRuleY = 10;
const int VolumeStep = 32;
const int MaxVolume = 128;

// 0 becomes 1, anything else steps left by one or jumps to 0 on the right.
Uint8 StepSwitch(Uint8 value, Uint8 direction) {
    if (direction == InputLeft) return value == 0 ? 1 : value - 1;
    return value == 0 ? 1 : 0;
}

Uint8 StepSpeed(Uint8 value, Uint8 direction) {
    if (direction == InputLeft) return value == 0 ? 2 : value - 1;
    return value > 1 ? 0 : value + 1;
}

const char* VolumeLabel(int volume) {
    for (const VolumeText& step : VolumeTexts)
        if (step.Volume == volume) return step.Text;
    return nullptr;
}

// The mixer hears volume changes at once.
void ApplyVolumes(Uint8 line) {
    if (line == MusicVolumeLine) Mix_VolumeMusic(TheAudio->MusicVolume);
    if (line == SoundVolumeLine) {
        for (int channel = 0; channel < MixingChannels; channel++)
            Mix_Volume(channel, TheAudio->SoundVolume);
        for (Mix_Chunk* sound : TheAudio->Sounds)
            if (sound) Mix_VolumeChunk(sound, TheAudio->SoundVolume);
    }
}

void ChangeOption(Uint8 line, Uint8 direction) {
    StepOption(line, direction);
    ApplyVolumes(line);
}

void DrawMarks(Uint8 selection) {
    Visuals& visuals = *TheVisuals;
    if (selection == OptionsBackLine) {
        DrawButtonMarks(FootButtonY);
        return;
    }
    for (const OptionRow& row : OptionRows) {
        if (row.Line != selection) continue;
        visuals.DrawTextOntoScreenBuffer(1, "<=", 255, 255, 0, 1, row.Y, JustifyLeft);
        visuals.DrawTextOntoScreenBuffer(1, "=>", 255, 255, 0, 1, row.Y, JustifyRight);
    }
}

void DrawOptions() {
    Game& game = *TheGame;
    Visuals& visuals = *TheVisuals;
    visuals.DrawMenuBackground();
    DrawPageHeading("OPTIONS", HeadingRuleY);

    for (const OptionRow& row : OptionRows) {
        visuals.DrawTextOntoScreenBuffer(1, row.Label, 255, 255, 0, row.LabelX, row.Y,
                                         JustifyLeft);
        if (const char* value = OptionValueText(row.Line))
            visuals.DrawTextOntoScreenBuffer(1, value, 255, 255, 0, row.ValueMargin, row.Y,
                                             JustifyRight);
        if (row.Line == GameModeLine && GameModeHasTable(game.GameMode))
            visuals.DrawTextOntoScreenBuffer(1, GameModeDescriptions[game.GameMode], 0, 255, 0,
                                             0, 90, JustifyCentre);
        if (row.Line == GameModeLine)
            visuals.DrawTextOntoScreenBuffer(1, LongRule, 255, 255, 0, 0, 106, JustifyCentre);
        if (row.Line == BackgroundLine)
            visuals.DrawTextOntoScreenBuffer(1, LongRule, 255, 255, 0, 0, 458, JustifyCentre);
    }

    DrawPageFoot(BackButton, OptionsBackLine);
    DrawMarks(game.MenuSelection);
    visuals.PresentFrame();
    game.ScreenIsDrawn = 1;
}
}  // namespace

Uint8 NextOptionsSelection(Uint8 selection, Uint8 direction) {
    int at = 0;
    while (at < OptionsSequenceLength && OptionsSequence[at] != selection) at++;
    if (at == OptionsSequenceLength) return GameModeLine;  // a value the screen never sets
    if (direction == InputUp) return OptionsSequence[(at + OptionsSequenceLength - 1) % OptionsSequenceLength];
    if (direction == InputDown) return OptionsSequence[(at + 1) % OptionsSequenceLength];
    return selection;
}

int StepVolume(int volume, Uint8 direction) {
    if (direction == InputLeft) return volume <= 0 ? MaxVolume : volume - VolumeStep;
    return volume > MaxVolume - 1 ? 0 : volume + VolumeStep;
}

void StepOption(Uint8 line, Uint8 direction) {
    if (direction != InputLeft && direction != InputRight) return;
    Game& game = *TheGame;
    switch (line) {
    case GameModeLine: game.GameMode = StepSwitch(game.GameMode, direction); break;
    case GameSpeedLine: game.GameSpeed = StepSpeed(game.GameSpeed, direction); break;
    case PlayfieldMapLine:
        game.DisplayPlayfieldMap = StepSwitch(game.DisplayPlayfieldMap, direction);
        break;
    case BackgroundLine:
        game.DisplayBackground = StepSwitch(game.DisplayBackground, direction);
        break;
    case MusicVolumeLine:
        TheAudio->MusicVolume = StepVolume(TheAudio->MusicVolume, direction);
        break;
    case SoundVolumeLine:
        TheAudio->SoundVolume = StepVolume(TheAudio->SoundVolume, direction);
        break;
    default: break;  // the Back button has no setting
    }
}

bool OptionsClickTarget(int x, int y, Uint8& line, Uint8& direction) {
    if (x == MiddleColumn) return false;
    for (const OptionRow& row : OptionRows) {
        if (y < row.BandTop || y > row.BandBottom) continue;
        line = row.Line;
        direction = x < MiddleColumn ? InputLeft : InputRight;
        return true;
    }
    return false;
}

void ApplyGameSpeed() {
    TheGame->ApplyGameSpeed();
}

const char* OptionValueText(Uint8 line) {
    const Game& game = *TheGame;
    switch (line) {
    case GameModeLine: return game.GameMode < 2 ? GameModeTexts[game.GameMode] : nullptr;
    case GameSpeedLine: return game.GameSpeed < 3 ? GameSpeedTexts[game.GameSpeed] : nullptr;
    case PlayfieldMapLine:
        return game.DisplayPlayfieldMap < 2 ? OffOnTexts[game.DisplayPlayfieldMap] : nullptr;
    case BackgroundLine:
        return game.DisplayBackground < 2 ? OffOnTexts[game.DisplayBackground] : nullptr;
    case MusicVolumeLine: return VolumeLabel(TheAudio->MusicVolume);
    case SoundVolumeLine: return VolumeLabel(TheAudio->SoundVolume);
    default: return nullptr;
    }
}

void OptionsScreen() {
    Game& game = *TheGame;
    Control& control = *TheControl;
    if (game.ScreenIsDrawn == 0) DrawOptions();

    Uint8 direction = control.Direction[AnyDevice];
    if (direction != InputNone) {
        if (direction == InputUp || direction == InputDown)
            game.MenuSelection = NextOptionsSelection(game.MenuSelection, direction);
        else
            ChangeOption(game.MenuSelection, direction);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    Uint8 line, step;
    if (control.ActionOne[MouseDevice] == 1 &&
        OptionsClickTarget(control.MouseX, control.MouseY, line, step)) {
        game.MenuSelection = line;
        ChangeOption(line, step);
        game.ScreenIsDrawn = 0;
        TheAudio->PlaySound(PieceDrop);
    }

    ApplyGameSpeed();

    BackToTitleWhenPressed();
}
