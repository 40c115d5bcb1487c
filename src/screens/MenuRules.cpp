// The menus' rules, apart from their drawing: skipping the start-up pages,
// the title and options cursors, stepping each option, where an options
// click lands, ranking a finished game and typing its name, and paging the
// information books.  Nothing here draws or plays a sound.
#include <cstring>

#include "Audio.h"
#include "Control.h"
#include "FrontEnd.h"
#include "Game.h"
#include "Screens.h"
#include "Tiles.h"

namespace {
// Volumes step by 32 between 0 and 128, which gives the five levels 0, 32, 64, 96 and 128.
const int VolumeStep = 32;
const int MaxVolume = 128;
// The band is inclusive at both ends and holds the table title drawn at y 60.
const int TableTitleBandTop = 50, TableTitleBandBottom = 114;

// Speeds 0 to 2 wrap: left from 0 gives 2; any direction but left counts as right, so right from 2
// gives 0. StepOption passes only left or right.
Uint8 StepSpeed(Uint8 value, Uint8 direction) {
    if (direction == InputLeft) return value == 0 ? 2 : value - 1;
    return value > 1 ? 0 : value + 1;
}

// Only a volume equal to an entry's Volume has a label; any other volume gives null.
const char* VolumeLabel(int volume) {
    for (const VolumeText& step : VolumeTexts)
        if (step.Volume == volume) return step.Text;
    return nullptr;
}

// The first line of each page; a page starts at a paragraph.
const Sint16 HowToPlayPageStarts[] = {0, 4, 12, 20, 24, 29, 33};
const Sint16 HistoryPageStarts[] = {0, 9, 19, 26, 32, 40, 48, 54, 64};
}  // namespace

// --- Start-up screens ------------------------------------------------------

bool SkipInputThisFrame() {
    return TheControl->KeyCharacter == ' ' || TheControl->ActionOne[AnyDevice] == 1 ||
           TheControl->ActionTwo[AnyDevice] == 1;
}

// --- Title menu ------------------------------------------------------------

Uint8 NextTitleSelection(Uint8 selection, Uint8 direction) {
    // Up from 0 gives 5 and down from 5 gives 0, for the six buttons.
    if (direction == InputUp) return selection == 0 ? TitleButtonCount - 1 : selection - 1;
    if (direction == InputDown) return selection > TitleButtonCount - 2 ? 0 : selection + 1;
    return selection;
}

// --- Options ---------------------------------------------------------------

const Uint8 OptionsSequence[OptionsSequenceLength] = {
    GameModeLine,   GameSpeedLine,   PlayfieldMapLine, BackgroundLine,
    MusicVolumeLine, SoundVolumeLine, OptionsBackLine,
};

const OptionRow OptionRows[OptionRowCount] = {
    {GameModeLine, "Game Mode:", 60, 53, 60, 50, 135},
    {GameSpeedLine, "Game Speed:", 60, 157, 60, 126, 202},
    {PlayfieldMapLine, "Display Playfield Map:", 60, 373, 60, 367, 419},
    {BackgroundLine, "Display Background:", 60, 427, 60, 421, 487},
    {MusicVolumeLine, "Music Volume:", 70, 500, 70, 489, 541},
    {SoundVolumeLine, "Sound Effects Volume:", 70, 545, 70, 543, 584},
};

Uint8 NextOptionsSelection(Uint8 selection, Uint8 direction) {
    int at = 0;
    while (at < OptionsSequenceLength && OptionsSequence[at] != selection) at++;
    if (at == OptionsSequenceLength) return GameModeLine;  // a value the screen never sets
    if (direction == InputUp) return OptionsSequence[(at + OptionsSequenceLength - 1) % OptionsSequenceLength];
    if (direction == InputDown) return OptionsSequence[(at + 1) % OptionsSequenceLength];
    return selection;
}

Uint8 StepSwitch(Uint8 value, Uint8 direction) {
    if (direction == InputLeft) return value == 0 ? 1 : value - 1;
    if (direction == InputRight) return value == 0 ? 1 : 0;
    return value;
}

// Left from 0 or below wraps to 128, and right from 128 or above wraps to 0; anything that is not
// left counts as right.
int StepVolume(int volume, Uint8 direction) {
    if (direction == InputLeft) return volume <= 0 ? MaxVolume : volume - VolumeStep;
    return volume > MaxVolume - 1 ? 0 : volume + VolumeStep;
}

void StepOption(Uint8 line, Uint8 direction) {
    // This guard keeps up and down from stepping speeds and volumes, whose helpers treat any
    // direction that is not left as right.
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

// Rows are tried in table order and the first band holding y wins: the Game Mode band (50 to 135)
// overlaps the Game Speed band (126 to 202), so y 130 picks Game Mode, while y 300 lies in no
// band.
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
    // Each value is range-checked before it indexes its text table; a value past the table gives
    // null.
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

// --- High scores -----------------------------------------------------------

void InsertHighScore() {
    // A rank of HighScoreRows means no place in the table; the staff roll reads it to choose
    // between the name entry and the table.
    Game& game = *TheGame;
    Uint32 score = TheTiles->Score;
    if (!GameModeHasTable(game.GameMode)) {
        game.NewHighScoreRank = HighScoreRows;
        return;
    }
    Uint8 mode = game.GameMode;
    int rank = HighScoreRankFor(game.HighScoreScores[mode], score);
    game.NewHighScoreRank = Uint8(rank);
    if (rank == HighScoreRows) return;

    // The mode's four row arrays are handed to OpenHighScoreRow at rank before the new row's
    // fields are written.
    OpenHighScoreRow(game.HighScoreNames[mode], game.HighScoreLevels[mode],
                     game.HighScoreScores[mode], game.HighScoreRowAdded[mode], rank);
    game.HighScoreRowAdded[mode][rank] = 1;
    // An all-zero name gives TypeNameKey an empty, terminated string to type into from position 0.
    std::memset(game.HighScoreNames[mode][rank], 0, HighScoreNameSize);
    game.HighScoreLevels[mode][rank] = TheTiles->Level;
    game.HighScoreScores[mode][rank] = score;
    game.NameInputPosition = 0;
}

int LastGameRow() {
    const Game& game = *TheGame;
    if (!GameModeHasTable(game.GameMode)) return -1;
    // The first row whose score and level both equal the current game's is taken, which may be a
    // row from an earlier game with the same figures.
    for (int row = 0; row < HighScoreRows; row++)
        if (game.HighScoreScores[game.GameMode][row] == TheTiles->Score &&
            game.HighScoreLevels[game.GameMode][row] == TheTiles->Level)
            return row;
    return -1;
}

void StepTableMode(Uint8 direction) { TheGame->GameMode = StepSwitch(TheGame->GameMode, direction); }

bool StepHighScoresScreen(Uint8 direction) {
    Uint8& selection = TheGame->MenuSelection;
    // With two lines, up and down both swap between 0 and 1; left and right change the table only
    // on the title line.
    switch (direction) {
    case InputUp: selection = selection == 0 ? 1 : selection - 1; return true;
    case InputDown: selection = selection == 0 ? 1 : 0; return true;
    case InputLeft:
    case InputRight:
        if (selection != TableTitleLine) return false;
        StepTableMode(direction);
        return true;
    default: return false;
    }
}

bool TableTitleClickTarget(int x, int y, Uint8& direction) {
    if (y < TableTitleBandTop || y > TableTitleBandBottom || x == MiddleColumn) return false;
    direction = x < MiddleColumn ? InputLeft : InputRight;
    return true;
}

char* NewRowName() {
    Game& game = *TheGame;
    if (!GameModeHasTable(game.GameMode) || game.NewHighScoreRank >= HighScoreRows)
        return nullptr;
    return game.HighScoreNames[game.GameMode][game.NewHighScoreRank];
}

// The key '<' acts as Backspace and always reports a reaction, even with no row to type into; with
// "AB" at position 2 it clears name[2], steps back to 1 and clears name[1], which leaves "A".
bool TypeNameKey(Uint8 key) {
    Game& game = *TheGame;
    char* name = NewRowName();
    Uint8& position = game.NameInputPosition;
    if (key == '<') {
        if (name && position <= NameLength) {
            name[position] = 0;
            if (position > 0) {
                position--;
                name[position] = 0;
            }
        }
        return true;
    }
    // Key 0 and '>' are not characters to type, and a name that already has NameLength characters
    // takes no more.
    if (key == 0 || key == '>') return false;
    if (!name || position >= NameLength) return false;
    name[position] = char(key);
    position++;
    return true;
}

// --- Information pages -----------------------------------------------------

const InfoBook HowToPlayBook = {"HOW TO PLAY", HowToPlayLines, HowToPlayLineCount,
                                HowToPlayPageStarts,
                                int(sizeof HowToPlayPageStarts / sizeof HowToPlayPageStarts[0])};
const InfoBook HistoryBook = {"HISTORY", HistoryLines, HistoryLineCount, HistoryPageStarts,
                              int(sizeof HistoryPageStarts / sizeof HistoryPageStarts[0])};

// Paging stops at the first and last pages without wrapping, and InfoFirstLine follows from
// PageStarts for DrawPage to use.
void StepInfoPage(const InfoBook& book, Uint8 direction) {
    Game& game = *TheGame;
    if (direction == InputUp && game.InfoPage > 0) game.InfoPage--;
    if (direction == InputDown && game.InfoPage < book.PageCount - 1) game.InfoPage++;
    // A page number from outside the book (never set by the game) falls back to the first.
    if (game.InfoPage < 0 || game.InfoPage >= book.PageCount) game.InfoPage = 0;
    game.InfoFirstLine = book.PageStarts[game.InfoPage];
}

int LinesOnPage(const InfoBook& book, int firstLine, int lines[InfoSlotCount]) {
    int shown = 0;
    for (int i = firstLine < 0 ? 0 : firstLine; i < book.LineCount && shown < InfoSlotCount; i++)
        lines[shown++] = i;
    return shown;
}
