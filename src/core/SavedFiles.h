// SavedFiles: the settings file and the high-score file — their text
// (reading it into Game and Audio, writing it from them), merging this run's
// new high-score rows into the table as another copy of the game may have
// left it, and the load at start-up and save at exit.  The parsing,
// formatting and ranking here call neither SDL nor the operating system;
// the file work itself goes through Platform.
#pragma once
#include <string>

#include "Game.h"

// Read both files at start-up; write both at a normal exit.  The settings
// file is the player's own, and the last copy of the game to exit wins it.
// The high-score file may be shared: at exit, under the folder's lock, the
// rows this run added are ranked into the file as it is now.  A run that
// added no row leaves the file as it is.  A shared file that is there but
// cannot be read, or whose lock cannot be had, is never written; the rows
// then go to the player's own table, and one line on stderr says so.
void LoadSettingsAndHighScores();
void SaveSettingsAndHighScores();

// The settings file: game mode, game speed, playfield map, background,
// music volume, sound volume, one number a line.
void ParseSettingsText(const std::string& text);
std::string FormatSettingsText();

// Both high-score tables, as Game holds them.
struct HighScoreTables {
    char Names[GameModeCount][HighScoreRows][HighScoreNameSize];
    Uint16 Levels[GameModeCount][HighScoreRows];
    Uint32 Scores[GameModeCount][HighScoreRows];
};
HighScoreTables TablesOf(const Game& game);
void PutTables(const HighScoreTables& tables, Game& game);

// The high-score file: for mode 0 then mode 1, five rows of name, level
// and score, one a line.  The Text forms work on TheGame's tables.
void ParseHighScoreTables(const std::string& text, HighScoreTables& tables);
std::string FormatHighScoreTables(const HighScoreTables& tables);
void ParseHighScoresText(const std::string& text);
std::string FormatHighScoresText();

// The rows this run added are those of its tables now that the tables as
// read at start-up do not hold (row for row, so that a second row equal to
// an old one still counts).  Merging ranks them into the tables of the file
// as it is now by the game's own ranking (a row goes above an equal score),
// worst first so that they keep their order among themselves.
bool TablesGainedRows(const HighScoreTables& atStartUp, const HighScoreTables& now);
HighScoreTables MergeAddedRows(const HighScoreTables& atStartUp, const HighScoreTables& now,
                               const HighScoreTables& onDisk);

// A number as the files hold it: leading white space, an optional sign and
// digits up to the first other character; no digits give 0.  A number
// beyond the range of int gives INT_MAX or INT_MIN.
int ReadSavedNumber(const char* text);

// Where the game may end at any moment without its exit (a browser tab can
// be closed), the files are also saved whenever they change.  Called once a
// frame there: the settings are saved when they differ from those last read
// or saved, and the high scores when the tables gained a row since they
// were last read or saved and no name is being typed into it.  Each save is
// the exit's own, the new rows ranked into the file as it is now; after it
// the tables count as read, so that no row is added twice.
void SaveChangedFiles();
