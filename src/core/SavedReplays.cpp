// SavedReplays: the replays kept with the high-score rows, and the last
// game played.  A replay that cannot be kept costs its row nothing: the
// table is saved all the same, and one line says what was not kept.
#include "SavedReplays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "Files.h"
#include "FolderLock.h"
#include "Folders.h"
#include "UserFolders.h"

namespace {
const size_t HashDigits = 16;
const char* const ReplaySuffix = ".replay";
// Beyond this a file beside a table is nobody's replay, and is not copied.
const size_t LargestReplayFileBytes = 1 << 20;

// FNV-1a, 64 bits: the same name on every machine and build.
Uint64 HashOf(const std::string& bytes) {
    Uint64 hash = 14695981039346656037ULL;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ULL;
    return hash;
}

std::string Hex(Uint64 value) {
    char digits[HashDigits + 1];
    snprintf(digits, sizeof digits, "%016llx", (unsigned long long)value);
    return digits;
}

std::string RowPart(int mode, const char* name, Uint16 level, Uint32 score) {
    return Hex(HashOf(std::to_string(mode) + "\n" + std::string(name, strnlen(name, HighScoreNameSize)) +
                      "\n" + std::to_string(level) + "\n" + std::to_string(score) + "\n"));
}

// The row's part of a replay file's name, or "" for a name not of ours.
std::string RowPartOf(const std::string& name) {
    if (name.size() != 2 * HashDigits + 1 + std::strlen(ReplaySuffix) || name[HashDigits] != '-' ||
        name.compare(2 * HashDigits + 1, std::string::npos, ReplaySuffix) != 0)
        return "";
    for (size_t i = 0; i < 2 * HashDigits + 1; i++)
        if (i != HashDigits && !std::strchr("0123456789abcdef", name[i])) return "";
    return name.substr(0, HashDigits);
}

std::string ReplaysFolder(const std::string& folder) { return folder + ReplaysFolderName; }

// The replays folder beside a table, made when missing; false, with one
// line, when something else stands there.
bool HaveReplaysFolder(const std::string& folder) {
    std::string why;
    if (MakeFolder(ReplaysFolder(folder), FolderIsShared(folder), &why)) return true;
    fprintf(stderr, "The rows' replays are not kept: %s\n", why.c_str());
    return false;
}

void WriteReplay(const std::string& path, const std::string& bytes, bool shared) {
    std::string why, there;
    if (ReadFileUpTo(path, shared, LargestReplayFileBytes, there, &why) && there == bytes) return;
    if (WriteWholeFile(path, bytes, shared, &why)) return;
    if (why.empty()) why = path + ": the player may not write it";
    fprintf(stderr, "A row's replay is not kept: %s\n", why.c_str());
}

// How many rows of each row part the tables hold: all rows of a table, or
// only those marked as added.
void CountRows(const HighScoreTables& tables, bool addedOnly, std::map<std::string, int>& rows) {
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = 0; row < HighScoreRows; row++)
            if (!addedOnly || tables.Added[mode][row])
                rows[RowPart(mode, tables.Names[mode][row], tables.Levels[mode][row],
                             tables.Scores[mode][row])]++;
}
// The rows that `rows` marks as added, each with the newest finished game
// not yet given a row that made it.
struct RowGame {
    int Mode, Row;
    const UserFolders::FinishedGame* Game;
};
std::vector<RowGame> GamesOfRows(const HighScoreTables& rows) {
    std::vector<RowGame> found;
    if (!TheUserFolders) return found;
    const auto& games = TheUserFolders->FinishedGames;
    std::vector<bool> used(games.size(), false);
    for (int mode = 0; mode < GameModeCount; mode++)
        for (int row = 0; row < HighScoreRows; row++) {
            if (!rows.Added[mode][row]) continue;
            for (size_t i = games.size(); i-- > 0;) {
                const UserFolders::FinishedGame& game = games[i];
                if (used[i] || game.Mode != mode || game.Score != rows.Scores[mode][row] ||
                    game.Level != rows.Levels[mode][row])
                    continue;
                used[i] = true;
                found.push_back({mode, row, &game});
                break;
            }
        }
    return found;
}
}  // namespace

std::vector<std::string> ReplaysOfRows(const HighScoreTables& rows) {
    std::vector<std::string> replays;
    for (const RowGame& found : GamesOfRows(rows)) replays.push_back(found.Game->Replay);
    return replays;
}

void KeepReplayOfRowTakenIn(const std::string& bytes) {
    if (!TheUserFolders) return;
    Replay replay;
    std::string error;
    if (bytes.size() > LargestReplayFileBytes) error = "it is larger than a replay";
    if (error.empty() && ParseReplay(bytes, replay, error) && replay.GameMode < GameModeCount) {
        TheUserFolders->FinishedGames.push_back(
            {replay.GameMode, replay.Outcome.Level, replay.Outcome.Score, bytes});
        return;
    }
    if (error.empty()) error = "its game mode is none of the game's";
    fprintf(stderr, "A replay kept with rows a run left is not kept: %s\n", error.c_str());
}

std::string ReplayFileName(int mode, const char* name, Uint16 level, Uint32 score,
                           const std::string& replay) {
    return RowPart(mode, name, level, score) + "-" + Hex(HashOf(replay)) + ReplaySuffix;
}

void KeepFinishedGame(Uint8 mode, Uint32 score, Uint16 level, const std::string& replay) {
    if (!TheUserFolders) return;
    UserFolders& folders = *TheUserFolders;
    folders.LastReplay = replay;
    folders.LastReplaySaved = false;
    // Only the games of rows still waiting to be saved are worth keeping.
    const Game& game = *TheGame;
    auto hasNoRow = [&game](const UserFolders::FinishedGame& finished) {
        for (int row = 0; row < HighScoreRows; row++)
            if (game.HighScoreRowAdded[finished.Mode][row] &&
                game.HighScoreScores[finished.Mode][row] == finished.Score &&
                game.HighScoreLevels[finished.Mode][row] == finished.Level)
                return false;
        return true;
    };
    auto& games = folders.FinishedGames;
    games.erase(std::remove_if(games.begin(), games.end(), hasNoRow), games.end());
    if (mode < GameModeCount) games.push_back({mode, level, score, replay});
}

void KeepReplayOfFinishedGame(const Replay& replay) {
    KeepFinishedGame(replay.GameMode, replay.Outcome.Score, replay.Outcome.Level, FormatReplay(replay));
}

void SaveReplaysOfRows(const std::string& folder, const HighScoreTables& rows) {
    std::vector<RowGame> found = GamesOfRows(rows);
    if (found.empty() || !HaveReplaysFolder(folder)) return;
    for (const RowGame& row : found)
        WriteReplay(ReplaysFolder(folder) + ReplayFileName(row.Mode, rows.Names[row.Mode][row.Row],
                                                           row.Game->Level, row.Game->Score,
                                                           row.Game->Replay),
                    row.Game->Replay, FolderIsShared(folder));
}

void CopyReplaysOfRows(const std::string& from, const std::string& to, const HighScoreTables& rows) {
    std::map<std::string, int> wanted;
    CountRows(rows, true, wanted);
    std::vector<std::string> names = PlainFilesIn(ReplaysFolder(from));
    std::sort(names.begin(), names.end());
    bool haveFolder = false;
    for (const std::string& name : names) {
        auto row = wanted.find(RowPartOf(name));
        if (row == wanted.end() || row->second == 0) continue;
        std::string bytes;
        if (!ReadFileUpTo(ReplaysFolder(from) + name, false, LargestReplayFileBytes + 1, bytes) ||
            bytes.size() > LargestReplayFileBytes)
            continue;
        if (!haveFolder && !(haveFolder = HaveReplaysFolder(to))) return;
        row->second--;
        WriteReplay(ReplaysFolder(to) + name, bytes, FolderIsShared(to));
    }
}

void DropReplaysOfRowsGone(const std::string& folder) {
    std::string replays = ReplaysFolder(folder);
    std::vector<std::string> names = PlainFilesIn(replays);
    if (names.empty()) return;
    RemoveStaleSaveFiles(replays);
    bool shared = FolderIsShared(folder);
    std::map<std::string, int> rows;
    std::string text, why;
    // Rows on their way into the shared table are in neither file; they are
    // settled first.
    if (ReadWholeFile(folder + WaitingRowsFileName + MovingMarkSuffix, false, text, &why) || !why.empty())
        return;
    HighScoreTables tables;
    std::memset(&tables, 0, sizeof tables);
    if (ReadWholeFile(folder + HighScoreFileName, shared, text, &why)) {
        ParseHighScoreTables(text, tables);
        CountRows(tables, false, rows);
    } else if (!why.empty()) {
        return;  // a table that cannot be read tells nothing of its rows
    }
    if (ReadWholeFile(folder + WaitingRowsFileName, shared, text)) {
        ParseWaitingRows(text, tables);
        CountRows(tables, true, rows);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string row = RowPartOf(name);
        if (row.empty()) continue;  // not a replay of ours
        if (rows[row] > 0) {
            rows[row]--;
            continue;
        }
        if (!RemoveFile(replays + name, &why))
            fprintf(stderr, "The replay of a row gone from the table stays: %s\n", why.c_str());
    }
}

void SaveLastReplay() {
    if (!TheUserFolders || TheUserFolders->LastReplaySaved) return;
    // One try a game: where saves are tried every frame (the browser), a
    // store that fails says so once, not at every frame after it.
    TheUserFolders->LastReplaySaved = true;
    std::string own, why;
    if (!FindPlayersHighScoreFolder(own)) return;
    FolderLock lock(own, LockFor::Writing);
    if (!lock.Held()) {
        fprintf(stderr, "The last game played is not kept: %s could not be locked\n", own.c_str());
        return;
    }
    if (!WriteWholeFile(own + LastReplayFileName, TheUserFolders->LastReplay, false, &why) &&
        !why.empty())
        fprintf(stderr, "The last game played is not kept: %s\n", why.c_str());
}
