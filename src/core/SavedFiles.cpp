// SavedFiles: the settings file and the high-score file, read once at
// start-up and written at a normal exit (in a browser, where a page has no
// sure exit, also whenever they change).  Each file is one value a
// line; a line of more than 19 characters gives its first 19 and spoils the
// rest of the file, which then reads as empty lines, like a missing end.
// Several copies of the game may share the high-score file: each one, at
// exit and under the folder's lock, ranks only the rows it added into the
// file as it then is.  A shared table that cannot be read or locked is left
// as it is, and the rows wait in the player's own folder until a run can
// write it.
#include "SavedFiles.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Audio.h"
#include "Files.h"
#include "FolderLock.h"
#include "Folders.h"
#include "Game.h"
#include "Recording.h"
#include "SavedReplays.h"
#include "UnsavedRows.h"
#include "UserFolders.h"

namespace {
const size_t LineBufferSize = 20;  // a line holds at most 19 characters
const int LinesPerRow = 3;          // name, level, score

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Takes the lines of a file one by one: at most 19 characters; a longer
// line fails the reader, and from then on, as past the end of the file,
// every line is empty.
class LineReader {
public:
    explicit LineReader(const std::string& text) : Failed(false), Spoiled(false), At(0) {
        // A file written on Windows ends its lines with "\r\n"; read it as
        // a text stream there would.
        Text.reserve(text.size());
        for (size_t i = 0; i < text.size(); i++)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                Text += text[i];
    }

    std::string NextLine() {
        std::string line;
        if (Failed || At >= Text.size()) {
            Failed = true;
            return line;
        }
        while (At < Text.size() && Text[At] != '\n' && line.size() < LineBufferSize - 1)
            line += Text[At++];
        if (At < Text.size() && Text[At] == '\n')
            At++;
        else if (At < Text.size())
            Failed = Spoiled = true;  // the line did not fit
        return line;
    }

    // A line so far was too long: it was cut, and every line after it read
    // as empty.
    bool CutALine() const { return Spoiled; }

private:
    std::string Text;
    bool Failed;
    bool Spoiled;
    size_t At;
};

// A name keeps at most 11 characters and its terminating zero; it ends at a
// zero byte, and carriage returns at its end (from a file edited on
// Windows) are no part of it.
std::string NameFrom(const std::string& line) {
    std::string name = line.substr(0, HighScoreNameSize - 1);
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == '\r') name.pop_back();
    return name;
}

int NextNumber(LineReader& reader) { return ReadSavedNumber(reader.NextLine().c_str()); }

std::string Number(long value) {
    char buffer[24];
    snprintf(buffer, sizeof buffer, "%ld\n", value);
    return buffer;
}
}  // namespace

int ReadSavedNumber(const char* text) {
    while (IsSpace(*text)) text++;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    const long long limit = (long long)INT_MAX + 1;  // enough to saturate either way
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 + (*text - '0');
        if (value > limit) value = limit;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

void ParseSettingsText(const std::string& text) {
    LineReader reader(text);
    Game& game = *TheGame;
    // Each number keeps as much as its field holds.
    game.GameMode = Uint8(NextNumber(reader));
    game.GameSpeed = Uint8(NextNumber(reader));
    game.DisplayPlayfieldMap = Uint8(NextNumber(reader));
    game.DisplayBackground = Uint8(NextNumber(reader));
    TheAudio->MusicVolume = NextNumber(reader);
    TheAudio->SoundVolume = NextNumber(reader);
    // The saved speed sets the pace from the first frame, not only after a
    // visit to the options screen.
    game.ApplyGameSpeed();
}

std::string FormatSettingsText() {
    const Game& game = *TheGame;
    return Number(game.GameMode) + Number(game.GameSpeed) + Number(game.DisplayPlayfieldMap) +
           Number(game.DisplayBackground) + Number(TheAudio->MusicVolume) +
           Number(TheAudio->SoundVolume);
}

HighScoreTables TablesOf(const Game& game) {
    HighScoreTables tables;
    std::memcpy(tables.Names, game.HighScoreNames, sizeof tables.Names);
    std::memcpy(tables.Levels, game.HighScoreLevels, sizeof tables.Levels);
    std::memcpy(tables.Scores, game.HighScoreScores, sizeof tables.Scores);
    std::memcpy(tables.Added, game.HighScoreRowAdded, sizeof tables.Added);
    return tables;
}

void PutTables(const HighScoreTables& tables, Game& game) {
    std::memcpy(game.HighScoreNames, tables.Names, sizeof tables.Names);
    std::memcpy(game.HighScoreLevels, tables.Levels, sizeof tables.Levels);
    std::memcpy(game.HighScoreScores, tables.Scores, sizeof tables.Scores);
    std::memcpy(game.HighScoreRowAdded, tables.Added, sizeof tables.Added);
}

namespace {
void ReadRow(LineReader& reader, HighScoreTables& tables, int mode, int row, Uint8 added) {
    std::string name = NameFrom(reader.NextLine());
    std::memset(tables.Names[mode][row], 0, HighScoreNameSize);
    std::memcpy(tables.Names[mode][row], name.data(), name.size());
    tables.Levels[mode][row] = Uint16(NextNumber(reader));
    tables.Scores[mode][row] = Uint32(NextNumber(reader));
    tables.Added[mode][row] = added;
}

std::string RowText(const HighScoreTables& tables, int mode, int row) {
    std::string text(tables.Names[mode][row], strnlen(tables.Names[mode][row], HighScoreNameSize));
    text += '\n';
    text += Number(tables.Levels[mode][row]);
    // Written as "%d" of an int, so that every score reads back the same.
    return text + Number(int(tables.Scores[mode][row]));
}

HighScoreTables EmptyTables() {
    HighScoreTables tables;
    std::memset(&tables, 0, sizeof tables);
    return tables;
}
}  // namespace

void ParseHighScoreTables(const std::string& text, HighScoreTables& tables) {
    LineReader reader(text);
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = 0; row < HighScoreRows; row++) ReadRow(reader, tables, mode, row, 0);
}

std::string FormatHighScoreTables(const HighScoreTables& tables) {
    std::string text;
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = 0; row < HighScoreRows; row++) text += RowText(tables, mode, row);
    return text;
}

bool HighScoreRowsReadWhole(const std::string& text) {
    LineReader reader(text);
    for (int line = 0; line < GameModeCount * HighScoreRows * LinesPerRow; line++)
        reader.NextLine();
    return !reader.CutALine();
}

void ParseWaitingRows(const std::string& text, HighScoreTables& waiting) {
    waiting = EmptyTables();
    LineReader reader(text);
    for (int mode = 0; mode < GameModeCount; mode++) {
        int count = NextNumber(reader);
        for (int row = 0; row < HighScoreRows && row < count; row++)
            ReadRow(reader, waiting, mode, row, 1);
    }
}

std::string FormatWaitingRows(const HighScoreTables& waiting) {
    std::string text;
    for (int mode = 0; mode < GameModeCount; mode++) {
        std::string rows;
        int count = 0;
        for (int row = 0; row < HighScoreRows; row++) {
            if (!waiting.Added[mode][row]) continue;
            rows += RowText(waiting, mode, row);
            count++;
        }
        text += Number(count) + rows;
    }
    return text;
}

void ParseHighScoresText(const std::string& text) {
    HighScoreTables tables = TablesOf(*TheGame);
    ParseHighScoreTables(text, tables);
    PutTables(tables, *TheGame);
}

std::string FormatHighScoresText() { return FormatHighScoreTables(TablesOf(*TheGame)); }

namespace {
// Ranks one added row into the tables by the game's own ranking rule.
void RankRow(HighScoreTables& tables, int mode, const HighScoreTables& from, int fromRow) {
    int rank = HighScoreRankFor(tables.Scores[mode], from.Scores[mode][fromRow]);
    if (rank == HighScoreRows) return;
    OpenHighScoreRow(tables.Names[mode], tables.Levels[mode], tables.Scores[mode],
                     tables.Added[mode], rank);
    std::memcpy(tables.Names[mode][rank], from.Names[mode][fromRow], HighScoreNameSize);
    tables.Levels[mode][rank] = from.Levels[mode][fromRow];
    tables.Scores[mode][rank] = from.Scores[mode][fromRow];
    tables.Added[mode][rank] = from.Added[mode][fromRow];
}
}  // namespace

bool TablesGainedRows(const HighScoreTables& tables) {
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = 0; row < HighScoreRows; row++)
            if (tables.Added[mode][row]) return true;
    return false;
}

HighScoreTables MergeAddedRows(const HighScoreTables& from, const HighScoreTables& into) {
    HighScoreTables merged = into;
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = HighScoreRows - 1; row >= 0; row--)
            if (from.Added[mode][row]) RankRow(merged, mode, from, row);
    return merged;
}

namespace {
// The tables a run starts from when the file gives none.
HighScoreTables DefaultTables() { return TablesOf(Game()); }

// Marks this run's rows apart from rows waiting already, to count them.
const Uint8 ThisRunsMark = 2;

void SaveSettingsFile(const std::string& folder) {
    FolderLock lock(folder, LockFor::Writing);
    if (lock.Held()) RemoveStaleSaveFiles(folder);
    std::string failure;
    if (!WriteWholeFile(folder + SettingsFileName, FormatSettingsText(), false, &failure) &&
        !failure.empty())
        fprintf(stderr, "Could not save the settings: %s\n", failure.c_str());
}

// Where rows wait that the shared table in this folder refused: the
// player's own folder, when the table is the shared one.
bool WaitingRowsFolderFor(const std::string& folder, std::string& own) {
    return FolderIsShared(folder) && FindPlayersHighScoreFolder(own) && own != folder;
}

// The rows waiting in the player's own folder, read under its lock (which
// the caller holds).  False when none wait; why then says what kept a file
// that is there from being read.
bool ReadWaitingRows(const std::string& own, HighScoreTables& waiting, std::string& why) {
    waiting = EmptyTables();
    std::string text;
    if (!ReadWholeFile(own + WaitingRowsFileName, false, text, &why)) return false;
    ParseWaitingRows(text, waiting);
    return TablesGainedRows(waiting);
}

// Before a save replaces a table a row of which the reader lost, the text
// is kept beside it, once: a copy that is there already is never
// overwritten.  False when the copy could not be made.
bool KeepUnreadCopy(const std::string& path, const std::string& text, bool shared,
                    std::string& why) {
    std::string copy = path + UnreadCopySuffix, old;
    if (ReadWholeFile(copy, shared, old, &why) || !why.empty()) {
        why.clear();
        fprintf(stderr, "%s: a line the game cannot read spoiled the rows after it; %s keeps "
                "an earlier such table\n", path.c_str(), copy.c_str());
        return true;
    }
    if (!WriteWholeFile(copy, text, shared, &why)) {
        if (why.empty()) why = copy + ": the player may not write it";
        return false;
    }
    fprintf(stderr, "%s: a line the game cannot read spoiled the rows after it; its text is "
            "kept in %s\n", path.c_str(), copy.c_str());
    return true;
}

// Rows on their way from the waiting file into the shared table.  Before the
// table is replaced, a mark beside the waiting file keeps them with the
// table's text before and after, and only then is the waiting file emptied;
// the mark goes once the table holds them.  A run that dies or fails between
// those steps leaves the mark, and the next run tells by the table's text
// whether the rows went in: so they go in at most once, and wait again when
// they did not.  The mark is a line of the three texts' lengths (-1 for a
// table that was not there), then the texts.
struct RowsBeingMoved {
    std::string Waiting;
    bool TableWasThere = false;
    std::string TableBefore, TableAfter;
};

std::string FormatMovingMark(const RowsBeingMoved& move) {
    return std::to_string(move.Waiting.size()) + " " +
           (move.TableWasThere ? std::to_string(move.TableBefore.size()) : std::string("-1")) + " " +
           std::to_string(move.TableAfter.size()) + "\n" + move.Waiting + move.TableBefore +
           move.TableAfter;
}

bool ParseMovingMark(const std::string& text, RowsBeingMoved& move) {
    size_t end = text.find('\n');
    long long waiting, before, after;
    char extra;
    if (end == std::string::npos ||
        sscanf(text.substr(0, end).c_str(), "%lld %lld %lld%c", &waiting, &before, &after, &extra) != 3 ||
        waiting < 0 || before < -1 || after < 0 ||
        (unsigned long long)(waiting + (before < 0 ? 0 : before) + after) != text.size() - end - 1)
        return false;
    size_t at = end + 1;
    move.Waiting = text.substr(at, size_t(waiting));
    at += size_t(waiting);
    move.TableWasThere = before >= 0;
    move.TableBefore = move.TableWasThere ? text.substr(at, size_t(before)) : "";
    move.TableAfter = text.substr(at + move.TableBefore.size());
    return true;
}

std::string MovingMarkPath(const std::string& own) {
    return own + WaitingRowsFileName + MovingMarkSuffix;
}

// Whether the rows of a mark went into the table, by its text now.
enum class MoveCame { In, NotIn, Unknown };
MoveCame HowTheMoveCame(const RowsBeingMoved& move, bool there, const std::string& table) {
    if (there && table == move.TableAfter) return MoveCame::In;
    if (there == move.TableWasThere && (!there || table == move.TableBefore)) return MoveCame::NotIn;
    return MoveCame::Unknown;  // another copy has saved since
}

// The rows of an unfinished move that are neither in the table nor waiting
// any more (the move had emptied their file), to show as waiting.
HighScoreTables RowsOfUnfinishedMove(const std::string& own, bool there, const std::string& table) {
    HighScoreTables rows = EmptyTables();
    std::string markText, waitingText;
    RowsBeingMoved move;
    if (!ReadWholeFile(MovingMarkPath(own), false, markText) || !ParseMovingMark(markText, move))
        return rows;
    bool stillWaiting = ReadWholeFile(own + WaitingRowsFileName, false, waitingText) &&
                        waitingText == move.Waiting;
    if (!stillWaiting && HowTheMoveCame(move, there, table) == MoveCame::NotIn)
        ParseWaitingRows(move.Waiting, rows);
    return rows;
}

// Settles the move an earlier run began and did not finish, under both
// locks: rows that did not go in wait again, and the mark goes.  False
// while the mark stays (no rows move then).
bool SettleUnfinishedMove(const std::string& own, const std::string& path, bool there,
                          const std::string& table) {
    std::string markPath = MovingMarkPath(own), waitingPath = own + WaitingRowsFileName;
    std::string markText, waitingText, why;
    if (!ReadWholeFile(markPath, false, markText, &why)) {
        if (why.empty()) return true;  // no move was left unfinished
        fprintf(stderr, "The rows waiting in %s are not moved into %s: %s\n", waitingPath.c_str(),
                path.c_str(), why.c_str());
        return false;
    }
    RowsBeingMoved move;
    if (!ParseMovingMark(markText, move)) {
        fprintf(stderr, "%s: not a mark the game wrote; the rows it held count as moved\n",
                markPath.c_str());
    } else {
        bool stillWaiting = ReadWholeFile(waitingPath, false, waitingText) && waitingText == move.Waiting;
        MoveCame came = HowTheMoveCame(move, there, table);
        if (!stillWaiting && came == MoveCame::NotIn) {
            HighScoreTables rows, waiting;
            ParseWaitingRows(move.Waiting, rows);
            ParseWaitingRows(waitingText, waiting);
            if (!WriteWholeFile(waitingPath, FormatWaitingRows(MergeAddedRows(rows, waiting)), false,
                                &why)) {
                if (why.empty()) why = waitingPath + ": the player may not replace it";
                fprintf(stderr, "The rows of an unfinished move stay in %s, not moved into %s: %s\n",
                        markPath.c_str(), path.c_str(), why.c_str());
                return false;
            }
        } else if (!stillWaiting && came == MoveCame::Unknown) {
            fprintf(stderr, "%s changed after a run began moving the rows of %s into it; they count "
                    "as moved\n", path.c_str(), waitingPath.c_str());
        }
    }
    if (RemoveFile(markPath, &why)) return true;
    fprintf(stderr, "The rows waiting in %s are not moved into %s: %s\n", waitingPath.c_str(),
            path.c_str(), why.c_str());
    return false;
}

// Takes the waiting rows out of their file for the table: the mark first,
// then the file emptied.  False, with one line saying why, when the rows
// stay waiting (a file the player cannot replace is read, never moved).
bool BeginMove(const std::string& own, const std::string& path, const RowsBeingMoved& move) {
    std::string waitingPath = own + WaitingRowsFileName, why, ignored;
    bool marked = WriteWholeFile(MovingMarkPath(own), FormatMovingMark(move), false, &why);
    if (marked && WriteWholeFile(waitingPath, FormatWaitingRows(EmptyTables()), false, &why))
        return true;
    if (why.empty())
        why = (marked ? waitingPath : MovingMarkPath(own)) + ": the player may not replace it";
    // A mark left by a failed removal is settled by the next run: the rows
    // still wait.
    if (marked) RemoveFile(MovingMarkPath(own), &ignored);
    fprintf(stderr, "The rows waiting in %s stay there, not moved into %s: %s\n", waitingPath.c_str(),
            path.c_str(), why.c_str());
    return false;
}

// The table was not replaced: the rows wait again, and the mark goes.
void UndoMove(const std::string& own, const std::string& path, const RowsBeingMoved& move) {
    std::string waitingPath = own + WaitingRowsFileName, why;
    if (!WriteWholeFile(waitingPath, move.Waiting, false, &why)) {
        if (why.empty()) why = waitingPath + ": the player may not replace it";
        fprintf(stderr, "The rows that waited for %s are kept in %s until the next run, not in %s: "
                "%s\n", path.c_str(), MovingMarkPath(own).c_str(), waitingPath.c_str(), why.c_str());
        return;
    }
    RemoveFile(MovingMarkPath(own), &why);  // a mark left now is settled as rows still waiting
}

// Ranks rows into the table in a folder, under the folder's lock: the rows
// waiting in waitingFolder (when given) and then `rows`' added ones.  Rows
// that waited leave their file before the table takes them, and come back
// to it when the table could not be written.  A table that is there but
// cannot be read is never replaced, nor one that would gain nothing.  False
// when the table was not written; why then says so, or stays empty when the
// player simply may not write there.
bool MergeIntoTable(const std::string& folder, const HighScoreTables& rows,
                    const std::string& waitingFolder, std::string& why) {
    bool shared = FolderIsShared(folder);
    std::string path = folder + HighScoreFileName;
    std::string lockFailure;
    FolderLock lock(folder, LockFor::Writing, &lockFailure);
    if (!lock.Held()) {
        why = lockFailure.empty() ? "" : path + ": could not lock " + lockFailure;
        return false;
    }
    RemoveStaleSaveFiles(folder);
    HighScoreTables onDisk = DefaultTables();
    std::string text;
    bool there = ReadWholeFile(path, shared, text, &why);
    if (there)
        ParseHighScoreTables(text, onDisk);
    else if (!why.empty())
        return false;
    // The player's own lock, always taken after the shared one.
    std::string ignored;
    std::unique_ptr<FolderLock> waitingLock;
    if (!waitingFolder.empty()) waitingLock.reset(new FolderLock(waitingFolder, LockFor::Writing));
    HighScoreTables waiting;
    RowsBeingMoved move;
    bool moving = waitingLock && waitingLock->Held() &&
                  SettleUnfinishedMove(waitingFolder, path, there, text) &&
                  ReadWaitingRows(waitingFolder, waiting, ignored) &&
                  ReadWholeFile(waitingFolder + WaitingRowsFileName, false, move.Waiting);
    if (there && !moving && !TablesGainedRows(rows)) return true;
    if (there && !HighScoreRowsReadWhole(text) && !KeepUnreadCopy(path, text, shared, why))
        return false;
    if (moving) {
        move.TableWasThere = there;
        move.TableBefore = there ? text : "";
        move.TableAfter = FormatHighScoreTables(MergeAddedRows(rows, MergeAddedRows(waiting, onDisk)));
        moving = BeginMove(waitingFolder, path, move);
        if (!moving && there && !TablesGainedRows(rows)) return true;
    }
    std::string table = moving ? move.TableAfter : FormatHighScoreTables(MergeAddedRows(rows, onDisk));
    // The rows' replays go first, so that a row never stands without its
    // own; those of rows the table does not keep go again after it.
    SaveReplaysOfRows(folder, rows);
    if (moving) CopyReplaysOfRows(waitingFolder, folder, waiting);
    if (!WriteWholeFile(path, table, shared, &why)) {
        if (moving) UndoMove(waitingFolder, path, move);
        return false;
    }
    DropReplaysOfRowsGone(folder);
    if (moving) {
        // A mark left now is settled by the next run: the table holds its rows.
        RemoveFile(MovingMarkPath(waitingFolder), &ignored);
        DropReplaysOfRowsGone(waitingFolder);
    }
    return true;
}

// When the shared table refuses this run's rows, they wait for it in the
// player's own folder: the end of the line that says where they went.
// kept tells whether the rows are safe there.
std::string KeepRowsWaiting(const std::string& own, const HighScoreTables& now, bool& kept) {
    std::string path = own + WaitingRowsFileName, why;
    FolderLock lock(own, LockFor::Writing, &why);
    HighScoreTables waiting;
    if (lock.Held()) {
        ReadWaitingRows(own, waiting, why);
        if (why.empty()) {
            HighScoreTables ours = now;
            int rows = 0, waitingNow = 0;
            for (int mode = 0; mode < GameModeCount; mode++)
                for (int row = 0; row < HighScoreRows; row++)
                    if (ours.Added[mode][row]) {
                        ours.Added[mode][row] = ThisRunsMark;
                        rows++;
                    }
            HighScoreTables merged = MergeAddedRows(ours, waiting);
            for (int mode = 0; mode < GameModeCount; mode++)
                for (int row = 0; row < HighScoreRows; row++)
                    if (merged.Added[mode][row] == ThisRunsMark) waitingNow++;
            if (WriteWholeFile(path, FormatWaitingRows(merged), false, &why)) {
                kept = true;
                SaveReplaysOfRows(own, ours);
                DropReplaysOfRowsGone(own);
                std::string where = " wait in " + path + " for the next run that can write the shared table";
                if (waitingNow == rows) return "; this run's rows" + where;
                return "; " + std::to_string(waitingNow) + " of this run's " + std::to_string(rows) +
                       " rows" + where + ", the others rank below five rows waiting there already";
            }
        }
    }
    if (why.empty()) why = path + ": the player may not write it";
    return "; nor could this run's rows wait in " + why;
}

// Saves the high-score table in a folder.  True when this run's rows are
// safe: in the table, or waiting for it.
bool SaveHighScoreFile(const std::string& folder) {
    bool shared = FolderIsShared(folder);
    std::string path = folder + HighScoreFileName;
    HighScoreTables now = TablesOf(*TheGame);
    bool gained = TablesGainedRows(now);
    std::string own, text, why;
    if (!WaitingRowsFolderFor(folder, own)) own.clear();
    // A run that added no row and has no rows waiting leaves a table that is
    // there as it is, even one that reads badly; only the first run writes
    // the table.
    bool anyWaiting = !own.empty() && (ReadWholeFile(own + WaitingRowsFileName, false, text) ||
                                       ReadWholeFile(MovingMarkPath(own), false, text));
    if (!gained && !anyWaiting && (ReadWholeFile(path, shared, text, &why) || !why.empty()))
        return true;
    why.clear();
    if (MergeIntoTable(folder, now, own, why)) return true;
    // A file the player may not write is left alone without a word, unless
    // that loses a row this run added.
    if (why.empty() && !gained) return true;
    if (why.empty()) why = path + ": the player may not write it";
    bool kept = false;
    if (!own.empty() && gained)
        why += KeepRowsWaiting(own, now, kept);
    else if (shared && gained)
        why += "; the player's own folder could not be had either";
    fprintf(stderr, "Could not save the high scores: %s\n", why.c_str());
    return kept || !gained;
}

// Rows saved count as this run's no longer.
void MarkRowsSaved() { std::memset(TheGame->HighScoreRowAdded, 0, sizeof TheGame->HighScoreRowAdded); }

// Rows this run kept for an ending without a word that another run took in
// after all (the page was frozen, not closed) are that run's to save.
void ForgetRowsTakenElsewhere() {
    if (!UnsavedRowsStoredElsewhere()) return;
    MarkRowsSaved();
    TheUserFolders->HighScoreTextNotSaved.clear();
}
}  // namespace

namespace {
void LoadHighScores(const std::string& folder) {
    std::string text;
    bool there = false;
    {
        // Shared, so that another copy's save is never seen half-way.
        FolderLock lock(folder, LockFor::Reading);
        there = ReadWholeFile(folder + HighScoreFileName, FolderIsShared(folder), text);
        if (there) ParseHighScoresText(text);
    }
    // Rows waiting for the shared table show in it, as rows read, and so do
    // those of a move into it that a run left unfinished.
    std::string own, ignored;
    if (!WaitingRowsFolderFor(folder, own)) return;
    FolderLock lock(own, LockFor::Reading);
    HighScoreTables waiting;
    bool anyWaiting = ReadWaitingRows(own, waiting, ignored);
    HighScoreTables unfinished = RowsOfUnfinishedMove(own, there, text);
    if (!anyWaiting && !TablesGainedRows(unfinished)) return;
    HighScoreTables shown = MergeAddedRows(unfinished, MergeAddedRows(waiting, TablesOf(*TheGame)));
    std::memset(shown.Added, 0, sizeof shown.Added);
    PutTables(shown, *TheGame);
}

// Rows that runs left unsaved when they ended without a word count as this
// run's: ranked into the tables and saved with its own rows.
void TakeInUnsavedRows() {
    const char* folder = TheUserFolders->SharedDocumentsFolder;
    if (!folder || !folder[0]) return;
    for (const UnsavedRowsOfAPage& kept : TakeUnsavedRows(std::string(folder) + HighScoreFileName)) {
        HighScoreTables left;
        ParseWaitingRows(kept.Rows, left);
        PutTables(MergeAddedRows(left, TablesOf(*TheGame)), *TheGame);
        for (const std::string& replay : kept.Replays) KeepReplayOfRowTakenIn(replay);
    }
}

// The rows to keep should the run end now without a word: this run's rows
// not yet saved, with their replays, told to the platform when they change.
void KeepRowsNotSaved() {
    HighScoreTables now = TablesOf(*TheGame);
    bool gained = TablesGainedRows(now);
    std::string rows = gained ? FormatWaitingRows(now) : "";
    std::vector<std::string> replays;
    if (gained) replays = ReplaysOfRows(now);
    // What was kept last: the rows, then the size of each replay (a row's
    // replay arrives with its row or just after it).
    std::string kept = rows;
    for (const std::string& replay : replays) kept += " " + std::to_string(replay.size());
    if (kept == TheUserFolders->UnsavedRowsKept) return;
    TheUserFolders->UnsavedRowsKept = kept;
    KeepUnsavedRows(rows, replays);
}
}  // namespace

void LoadSettingsAndHighScores() {
    if (!TheUserFolders) return;
    UserFolders& folders = *TheUserFolders;
    std::string text;
    std::string folder = folders.ApplicationDataFolder;
    if (!folder.empty() && ReadWholeFile(folder + SettingsFileName, false, text))
        ParseSettingsText(text);
    folders.SettingsTextSaved = FormatSettingsText();

    folder = folders.SharedDocumentsFolder;
    if (!folder.empty()) LoadHighScores(folder);
    TakeInUnsavedRows();
}

void SaveSettingsAndHighScores() {
    // A run that watches a replay is the replay's, not the player's: it
    // leaves every saved file as it found it.
    if (!TheUserFolders || WatchingReplay()) return;
    ForgetRowsTakenElsewhere();
    // One file's failure does not stop the other.
    std::string folder = TheUserFolders->ApplicationDataFolder;
    if (!folder.empty()) SaveSettingsFile(folder);
    folder = TheUserFolders->SharedDocumentsFolder;
    if (!folder.empty() && SaveHighScoreFile(folder)) MarkRowsSaved();
    KeepRowsNotSaved();
    SaveLastReplay();
}

namespace {
void SaveFilesThatChanged() {
    UserFolders& folders = *TheUserFolders;
    std::string settings = FormatSettingsText();
    bool settingsSaved = settings != folders.SettingsTextSaved;
    if (settingsSaved) {
        if (folders.ApplicationDataFolder[0]) SaveSettingsFile(folders.ApplicationDataFolder);
        folders.SettingsTextSaved = settings;
    }
    // A row whose name is still being typed is saved once the name is done.
    if (!folders.SharedDocumentsFolder[0] || TheGame->ScreenToDisplay == ScreenId::NameInputScreen)
        return;
    if (!TablesGainedRows(TablesOf(*TheGame))) return;
    // A save that failed is tried again at the next save (an option's or a
    // new row's) and at the exit, not at every frame; one whose lock another
    // copy took meanwhile, at once.
    std::string tables = FormatHighScoresText();
    if (!settingsSaved && tables == folders.HighScoreTextNotSaved && !FolderLockWasLost()) return;
    if (SaveHighScoreFile(folders.SharedDocumentsFolder)) {
        MarkRowsSaved();
        folders.HighScoreTextNotSaved.clear();
    } else {
        folders.HighScoreTextNotSaved = tables;
    }
}
}  // namespace

void SaveChangedFiles() {
    if (!TheUserFolders || WatchingReplay()) return;
    ForgetRowsTakenElsewhere();
    SaveFilesThatChanged();
    KeepRowsNotSaved();
    SaveLastReplay();
}
