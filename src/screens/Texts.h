// Texts: every word the front-end and play screens show, as tables — the
// thank-you page, the splashes' web addresses, the title footer, the labels
// of the options and high-score screens, the lines of the how-to-play page,
// the history page and the staff roll, the game-start page and the words
// over the playfield.
#pragma once
#include "SDL.h"

#include "Colours.h"

// A line of a page or roll: its words, its colour and its justification.
struct TextLine {
    const char* Text;
    Colour Ink;
    Uint8 Justification;
};

// A text with its own place on the screen (font 0 or 1).
struct PlacedText {
    Uint8 Font;
    const char* Text;
    Colour Ink;
    Sint16 X, Y;
    Uint8 Justification;
};

// Draws a table of placed texts, outlined, in order.
void DrawPlacedTexts(const PlacedText* texts, int count);

extern const char* const StudioWebAddress;
extern const char* const SdlWebAddress;
extern const char* const ShortRule;  // 31 underscores
extern const char* const LongRule;   // 34 underscores
// The marks that point at the selected line or button from its two sides.
extern const char* const LeftMark;   // "<="
extern const char* const RightMark;  // "=>"
extern const char* const TrademarkText;

const int ThankYouTextCount = 18;
extern const PlacedText ThankYouTexts[ThankYouTextCount];
extern const PlacedText SdlSplashText;
extern const PlacedText MakerSplashText;

const int TitleFooterCount = 3;
extern const PlacedText TitleFooter[TitleFooterCount];
extern const char* const TitleVersionText;

// Options screen (the labels stand in OptionRows, FrontEnd.h).
extern const char* const OptionsTitle;
extern const char* const GameModeTexts[2];
extern const char* const GameModeDescriptions[2];
extern const char* const GameSpeedTexts[3];
extern const char* const OffOnTexts[2];
const int VolumeStepCount = 5;
struct VolumeText {
    int Volume;
    const char* Text;
};
extern const VolumeText VolumeTexts[VolumeStepCount];

// High-score screens.
extern const char* const HighScoresTitle;
extern const char* const HighScoreColumnHeads[3];  // name, level, score
extern const char* const HighScoreTableTitles[2];
const int NameInputTextCount = 7;  // the rule and button at the foot come after the name
extern const PlacedText NameInputTexts[NameInputTextCount];

// The play screens: the word over the paused playfield, the one when the
// last life is gone, the mark before the lives left, and the debug
// overlay's wish (by direction, none first) and walls (up, down, left,
// right).
extern const char* const GamePausedText;
extern const char* const GameOverText;
extern const char* const LivesMark;
extern const char* const NextDirectionTexts[5];
extern const char* const WallTexts[4];

// Information pages and the staff roll.
const int HowToPlayLineCount = 38;
extern const TextLine HowToPlayLines[HowToPlayLineCount];
const int HistoryLineCount = 71;
extern const TextLine HistoryLines[HistoryLineCount];
const int StaffRollLineCount = 32;
extern const TextLine StaffRollLines[StaffRollLineCount];

// The game-start page: the studio's lines at its foot (white, yellow,
// white), the in-game tracks by number, and the words about the choice.
extern const char* const CreditLines[3];
extern const char* const TrackNames[5];
extern const char* const SelectMusicText;
extern const char* const ChangeTrackText;
extern const char* const StartGameText;
