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
// then wait for the shared table in a file of their own in the player's
// folder (shown merged into the tables the game shows, and moved into the
// shared table by the next run that can write it), and one line on stderr
// says so.  A table whose text the reader did not take whole is kept once
// as a copy beside it before a save replaces it.
void LoadSettingsAndHighScores();
void SaveSettingsAndHighScores();

// The settings file: game mode, game speed, playfield map, background,
// music volume, sound volume, one number a line.
void ParseSettingsText(const std::string& text);
std::string FormatSettingsText();

// Both high-score tables, as Game holds them.  Added marks the rows a run
// added (nonzero); a row read from a file has 0.
struct HighScoreTables {
    char Names[GameModeCount][HighScoreRows][HighScoreNameSize];
    Uint16 Levels[GameModeCount][HighScoreRows];
    Uint32 Scores[GameModeCount][HighScoreRows];
    Uint8 Added[GameModeCount][HighScoreRows];
};
HighScoreTables TablesOf(const Game& game);
void PutTables(const HighScoreTables& tables, Game& game);

// The high-score file: for mode 0 then mode 1, five rows of name, level
// and score, one a line.  The Text forms work on TheGame's tables.  Rows
// read count as not added.
void ParseHighScoreTables(const std::string& text, HighScoreTables& tables);
std::string FormatHighScoreTables(const HighScoreTables& tables);
void ParseHighScoresText(const std::string& text);
std::string FormatHighScoresText();

// True when the tables hold a row marked as added.
bool TablesGainedRows(const HighScoreTables& tables);
// Ranks the rows that `from` marks as added into `into` by the game's own
// ranking (a row goes above an equal score), worst first so that they keep
// their order among themselves; each keeps its mark.
HighScoreTables MergeAddedRows(const HighScoreTables& from, const HighScoreTables& into);

// True when the reader takes every row of a table's text whole: none of
// its thirty lines (two modes of five rows of three lines) is too long for
// it, which would cut that line and spoil every row after it.  What follows
// the last row is never read, and no row is lost with it.
bool HighScoreRowsReadWhole(const std::string& text);

// The file of rows waiting for the shared table: for mode 0 then mode 1,
// the number of rows (0 to 5), then each row's name, level and score, one
// a line, best first.  The rows parsed are marked as added, the rest of the
// tables are empty rows.
void ParseWaitingRows(const std::string& text, HighScoreTables& waiting);
std::string FormatWaitingRows(const HighScoreTables& waiting);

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
// the rows count as saved, so that no row is added twice.  A save that
// failed keeps its rows as this run's and is tried again at the next save
// (an option's or a new row's) and at the exit, not at every frame.  The
// rows not yet saved, a row whose name is being typed among them, are kept
// for a run that ends without a word (UnsavedRows), and the next start ranks
// such rows into the tables it read as rows of its own, to be saved.
void SaveChangedFiles();
