// SavedFiles: the settings file and the high-score file, read once at
// start-up and written at a normal exit (in a browser, where a page has no
// sure exit, also whenever they change).  Each file is one value a
// line; a line of more than 19 characters gives its first 19 and spoils the
// rest of the file, which then reads as empty lines, like a missing end.
// Several copies of the game may share the high-score file: each one, at
// exit and under the folder's lock, ranks only the rows it added into the
// file as it then is.  A shared table that cannot be read or locked is left
// as it is, and the rows go to the player's own table instead.
#include "SavedFiles.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Audio.h"
#include "Game.h"
#include "Platform.h"
#include "UserFolders.h"

namespace {
const size_t LineBufferSize = 20;  // a line holds at most 19 characters

// Takes the lines of a file one by one: at most 19 characters; a longer
// line fails the reader, and from then on, as past the end of the file,
// every line is empty.
class LineReader {
public:
    explicit LineReader(const std::string& text) : Failed(false), At(0) {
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
            Failed = true;  // the line did not fit
        return line;
    }

private:
    std::string Text;
    bool Failed;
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

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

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
    return tables;
}

void PutTables(const HighScoreTables& tables, Game& game) {
    std::memcpy(game.HighScoreNames, tables.Names, sizeof tables.Names);
    std::memcpy(game.HighScoreLevels, tables.Levels, sizeof tables.Levels);
    std::memcpy(game.HighScoreScores, tables.Scores, sizeof tables.Scores);
}

void ParseHighScoreTables(const std::string& text, HighScoreTables& tables) {
    LineReader reader(text);
    for (int mode = 0; mode < GameModeCount; mode++) {
        for (int row = 0; row < HighScoreRows; row++) {
            std::string name = NameFrom(reader.NextLine());
            std::memset(tables.Names[mode][row], 0, HighScoreNameSize);
            std::memcpy(tables.Names[mode][row], name.data(), name.size());
            tables.Levels[mode][row] = Uint16(NextNumber(reader));
            tables.Scores[mode][row] = Uint32(NextNumber(reader));
        }
    }
}

std::string FormatHighScoreTables(const HighScoreTables& tables) {
    std::string text;
    for (int mode = 0; mode < GameModeCount; mode++) {
        for (int row = 0; row < HighScoreRows; row++) {
            text.append(tables.Names[mode][row],
                        strnlen(tables.Names[mode][row], HighScoreNameSize));
            text += '\n';
            text += Number(tables.Levels[mode][row]);
            // Written as "%d" of an int, so that every score reads back the same.
            text += Number(int(tables.Scores[mode][row]));
        }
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
bool SameRow(const HighScoreTables& a, int mode, int rowA, const HighScoreTables& b, int rowB) {
    return a.Levels[mode][rowA] == b.Levels[mode][rowB] &&
           a.Scores[mode][rowA] == b.Scores[mode][rowB] &&
           std::strncmp(a.Names[mode][rowA], b.Names[mode][rowB], HighScoreNameSize) == 0;
}

// The rows of one mode's table now that the start-up table does not hold,
// best first.
std::vector<int> AddedRows(const HighScoreTables& atStartUp, const HighScoreTables& now, int mode) {
    bool matched[HighScoreRows] = {};
    std::vector<int> added;
    for (int row = 0; row < HighScoreRows; row++) {
        int old = 0;
        while (old < HighScoreRows && (matched[old] || !SameRow(now, mode, row, atStartUp, old)))
            old++;
        if (old < HighScoreRows)
            matched[old] = true;
        else
            added.push_back(row);
    }
    return added;
}

// Ranks one added row into the tables by the game's own ranking rule.
void RankRow(HighScoreTables& tables, int mode, const HighScoreTables& from, int fromRow) {
    int rank = HighScoreRankFor(tables.Scores[mode], from.Scores[mode][fromRow]);
    if (rank == HighScoreRows) return;
    OpenHighScoreRow(tables.Names[mode], tables.Levels[mode], tables.Scores[mode], rank);
    std::memcpy(tables.Names[mode][rank], from.Names[mode][fromRow], HighScoreNameSize);
    tables.Levels[mode][rank] = from.Levels[mode][fromRow];
    tables.Scores[mode][rank] = from.Scores[mode][fromRow];
}
}  // namespace

bool TablesGainedRows(const HighScoreTables& atStartUp, const HighScoreTables& now) {
    for (int mode = 0; mode < GameModeCount; mode++)
        if (!AddedRows(atStartUp, now, mode).empty()) return true;
    return false;
}

HighScoreTables MergeAddedRows(const HighScoreTables& atStartUp, const HighScoreTables& now,
                               const HighScoreTables& onDisk) {
    HighScoreTables merged = onDisk;
    for (int mode = 0; mode < GameModeCount; mode++) {
        std::vector<int> added = AddedRows(atStartUp, now, mode);
        for (auto row = added.rbegin(); row != added.rend(); ++row)
            RankRow(merged, mode, now, *row);
    }
    return merged;
}

namespace {
// The tables a run starts from when the file gives none.
HighScoreTables DefaultTables() { return TablesOf(Game()); }

// The tables as this run read them at start-up: the file's text over the
// defaults, or the defaults when it was not read.
HighScoreTables TablesAtStartUp() {
    HighScoreTables tables = DefaultTables();
    if (TheUserFolders->HighScoreFileWasRead)
        ParseHighScoreTables(TheUserFolders->HighScoreTextAtStartUp, tables);
    return tables;
}

void SaveSettingsFile(const std::string& folder) {
    FolderLock lock(folder, LockFor::Writing);
    if (lock.Held()) RemoveStaleSaveFiles(folder);
    std::string failure;
    if (!WriteWholeFile(folder + SettingsFileName, FormatSettingsText(), false, &failure) &&
        !failure.empty())
        fprintf(stderr, "Could not save the settings: %s\n", failure.c_str());
}

// Ranks this run's new rows into the table in a folder, under the folder's
// lock.  A table that is there but cannot be read is never replaced.  False
// when the table was not written; why then says so, or stays empty when the
// player simply may not write there.
bool MergeIntoTable(const std::string& folder, const HighScoreTables& atStartUp,
                    const HighScoreTables& now, std::string& why) {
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
    if (ReadWholeFile(path, shared, text, &why))
        ParseHighScoreTables(text, onDisk);
    else if (!why.empty())
        return false;
    return WriteWholeFile(path, FormatHighScoreTables(MergeAddedRows(atStartUp, now, onDisk)),
                          shared, &why);
}

// When the shared table refuses this run's rows, they go to the player's
// own table: the end of the line that says where they went.
std::string KeepRowsInPlayersOwnTable(const HighScoreTables& atStartUp,
                                      const HighScoreTables& now) {
    std::string folder;
    if (!FindPlayersHighScoreFolder(folder))
        return "; the player's own folder could not be had either";
    std::string why;
    if (MergeIntoTable(folder, atStartUp, now, why))
        return "; this run's rows are kept in " + folder + HighScoreFileName;
    if (why.empty()) why = folder + HighScoreFileName + ": the player may not write it";
    return "; nor could this run's rows be kept in " + why;
}

void SaveHighScoreFile(const std::string& folder) {
    bool shared = FolderIsShared(folder);
    std::string path = folder + HighScoreFileName;
    HighScoreTables atStartUp = TablesAtStartUp();
    HighScoreTables now = TablesOf(*TheGame);
    bool gained = TablesGainedRows(atStartUp, now);
    std::string text, why;
    // A run that added no row leaves a table that is there as it is, even
    // one that reads badly; only the first run writes the table.
    if (!gained && (ReadWholeFile(path, shared, text, &why) || !why.empty())) return;
    why.clear();
    if (MergeIntoTable(folder, atStartUp, now, why)) return;
    // A file the player may not write is left alone without a word, unless
    // that loses a row this run added.
    if (why.empty() && !gained) return;
    if (why.empty()) why = path + ": the player may not write it";
    if (shared && gained) why += KeepRowsInPlayersOwnTable(atStartUp, now);
    fprintf(stderr, "Could not save the high scores: %s\n", why.c_str());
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

    folders.HighScoreFileWasRead = false;
    folder = folders.SharedDocumentsFolder;
    if (folder.empty()) return;
    // Shared, so that another copy's save is never seen half-way.
    FolderLock lock(folder, LockFor::Reading);
    if (ReadWholeFile(folder + HighScoreFileName, FolderIsShared(folder), text)) {
        ParseHighScoresText(text);
        folders.HighScoreFileWasRead = true;
        folders.HighScoreTextAtStartUp = text;
    }
}

void SaveSettingsAndHighScores() {
    if (!TheUserFolders) return;
    // One file's failure does not stop the other.
    std::string folder = TheUserFolders->ApplicationDataFolder;
    if (!folder.empty()) SaveSettingsFile(folder);
    folder = TheUserFolders->SharedDocumentsFolder;
    if (!folder.empty()) SaveHighScoreFile(folder);
}

void SaveChangedFiles() {
    if (!TheUserFolders) return;
    UserFolders& folders = *TheUserFolders;
    std::string settings = FormatSettingsText();
    if (settings != folders.SettingsTextSaved) {
        if (folders.ApplicationDataFolder[0]) SaveSettingsFile(folders.ApplicationDataFolder);
        folders.SettingsTextSaved = settings;
    }
    // A row whose name is still being typed is saved once the name is done.
    if (!folders.SharedDocumentsFolder[0] || TheGame->ScreenToDisplay == ScreenId::NameInputScreen)
        return;
    if (!TablesGainedRows(TablesAtStartUp(), TablesOf(*TheGame))) return;
    SaveHighScoreFile(folders.SharedDocumentsFolder);
    folders.HighScoreTextAtStartUp = FormatHighScoresText();
    folders.HighScoreFileWasRead = true;
}
