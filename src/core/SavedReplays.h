// SavedReplays: the replays kept with the high-score rows, and the last
// game played.  Beside a table, the folder "replays" holds one file for
// each row that a game won there, named by the row and by the replay's own
// bytes, "<row>-<replay>.replay" with sixteen hexadecimal digits each: the
// row's part (of its mode, name, level and score) links the file to its row
// whatever its rank, so the table's own file stays as it is; the replay's
// part keeps apart two games that made rows alike.  Rows alike are one row
// to a reader, so the file of either serves either.  The files beside a
// table are never more than the rows that name them (the table's, and those
// waiting there for the shared table): a row pushed off takes its file with
// it.  Other files there are left alone and never read by a save.
#pragma once
#include <string>
#include <vector>

#include "Replay.h"
#include "SavedFiles.h"

// A game finished, with its replay's bytes: kept with the row it won, if
// any, when the row is saved, and as the last game played.
void KeepFinishedGame(Uint8 mode, Uint32 score, Uint16 level, const std::string& replay);
// The same for a finished game's replay as the recording hands it over
// (the recording's ReplayFinishedHook; a watched replay is never handed).
void KeepReplayOfFinishedGame(const Replay& replay);

// The replays of the rows that `rows` marks as added, each the newest
// finished game not yet given a row that made it (rows without one have
// none): kept with the rows should the run end without a word.
std::vector<std::string> ReplaysOfRows(const HighScoreTables& rows);
// A replay kept with rows that a run left unsaved, taken in with them: kept
// with its row when the row is saved.  One that cannot be read is one line.
void KeepReplayOfRowTakenIn(const std::string& replay);

// The name of a row's replay file, for the row and the replay's bytes.
std::string ReplayFileName(int mode, const char* name, Uint16 level, Uint32 score,
                           const std::string& replay);

// The following run under the lock of the folders they write in.
// Writes the replays of the rows that `rows` marks as added, those of this
// run's finished games, beside the table in folder.
void SaveReplaysOfRows(const std::string& folder, const HighScoreTables& rows);
// Copies the replays of the rows that `rows` marks as added from beside one
// table to beside another (the waiting rows' into the shared table's).
void CopyReplaysOfRows(const std::string& from, const std::string& to, const HighScoreTables& rows);
// Removes the replays beside the table in folder that no row there names
// any more (the table's, and the rows waiting there), as the files are now.
void DropReplaysOfRowsGone(const std::string& folder);

// Writes the last game played into the player's own folder, once.
void SaveLastReplay();
