// FrontEnd: the rules of the menu screens, kept apart from their drawing so
// that they run without a display — stepping the options and the menu
// cursors, ranking a finished game, typing a name, paging the information
// pages.  They live in MenuRules.cpp; the screen handlers call them and
// then draw.
#pragma once
#include "SDL.h"

#include "Texts.h"

// --- Start-up screens ------------------------------------------------------
// The space bar, or either action newly pressed on any device.
bool SkipInputThisFrame();

// --- Title menu ------------------------------------------------------------
const int TitleButtonCount = 6;
// Up and down on the title menu's six buttons, wrapping at both ends.
Uint8 NextTitleSelection(Uint8 selection, Uint8 direction);

// A left click left of this column steps a setting down, right of it up;
// a click on it changes nothing.
const int MiddleColumn = 320;

// --- Options ---------------------------------------------------------------
// MenuSelection values of the options screen's lines and its Back button.
enum OptionsLine : Uint8 {
    GameModeLine = 0,
    GameSpeedLine = 1,
    PlayfieldMapLine = 5,
    BackgroundLine = 6,
    MusicVolumeLine = 7,
    SoundVolumeLine = 8,
    OptionsBackLine = 9,
};
const int OptionsSequenceLength = 7;
extern const Uint8 OptionsSequence[OptionsSequenceLength];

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
extern const OptionRow OptionRows[OptionRowCount];

// The next (InputDown) or previous (InputUp) line, wrapping between 0 and 9.
Uint8 NextOptionsSelection(Uint8 selection, Uint8 direction);
// Left (InputLeft) decreases, right (InputRight) increases the setting of a
// line, wrapping at both ends; the Back button and unknown lines do nothing.
void StepOption(Uint8 line, Uint8 direction);
// A two-way switch (0 and 1) under left (InputLeft) and right (InputRight):
// 0 becomes 1 either way; any other value steps down by one on the left and
// jumps to 0 on the right.  Other directions leave it as it is.
Uint8 StepSwitch(Uint8 value, Uint8 direction);
int StepVolume(int volume, Uint8 direction);
// Which line a left click at (x, y) changes and which way: false when the
// click lies outside the option bands or on the middle column.
bool OptionsClickTarget(int x, int y, Uint8& line, Uint8& direction);
// FrameDelay follows GameSpeed; an unknown speed leaves it as it is.
void ApplyGameSpeed();
// The text shown for a setting, or null for a value that has none.
const char* OptionValueText(Uint8 line);

// --- High scores -----------------------------------------------------------
// MenuSelection values of the high-score screen: the table title (left and
// right change the table) and the Back button.
enum HighScoresLine : Uint8 {
    TableTitleLine = 0,
    HighScoresBackLine = 1,
};
// Up, down, left or right on the high-score screen: moves between its two
// lines, or changes the table on the title line.  True when the screen
// reacts (redraw and a click); other directions do nothing.
bool StepHighScoresScreen(Uint8 direction);
// Which way a left click at (x, y) changes the table: false outside the
// table title's band or on the middle column.
bool TableTitleClickTarget(int x, int y, Uint8& direction);
// Ranks the finished game into the table of the current game mode.
void InsertHighScore();
// Left (InputLeft) or right (InputRight) on the table title: the game mode.
void StepTableMode(Uint8 direction);
// The row of the current table that holds the last game's score and level,
// or -1 (also for a game mode without a table).
int LastGameRow();
const Uint8 NameLength = 10;  // characters a typed name may have
// One key of the name entry; true when the screen reacts (redraw, click and
// a short input delay): a character typed or the Backspace key ("<").
bool TypeNameKey(Uint8 key);
// The name being typed, or null when there is no new row to type into.
char* NewRowName();

// --- Information pages -----------------------------------------------------
const int InfoSlotCount = 13;
struct InfoBook {
    const char* Title;
    const TextLine* Lines;
    int LineCount;
    const Sint16* PageStarts;
    int PageCount;
};
extern const InfoBook HowToPlayBook;
extern const InfoBook HistoryBook;
// Up (InputUp) or down (InputDown) one page, staying within the book.
void StepInfoPage(const InfoBook& book, Uint8 direction);
// The numbers of the lines shown from firstLine on, in slot order; returns
// how many slots are used.
int LinesOnPage(const InfoBook& book, int firstLine, int lines[InfoSlotCount]);
