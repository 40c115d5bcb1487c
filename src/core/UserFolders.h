// UserFolders: the two folders where the saved files live — the folder
// shared by all players for the high scores and the player's own folder for
// the settings.  Each path ends with a separator.  One instance, reached
// through TheUserFolders; the folders are found when it is made.
#pragma once
#include <string>
#include <vector>

#include "SDL.h"

class UserFolders {
public:
    UserFolders();
    ~UserFolders();

    char* SharedDocumentsFolder;
    char* ApplicationDataFolder;
    // The settings as last read or saved, which tells a change from none
    // where the files are saved whenever they change.
    std::string SettingsTextSaved;
    // The tables as a save that failed left them, so that it is tried again
    // at the next save rather than at every frame; empty after a save.
    std::string HighScoreTextNotSaved;
    // This run's rows not yet saved, as last kept for a run that ends
    // without a word (UnsavedRows), followed by the sizes of their replays.
    std::string UnsavedRowsKept;
    // This run's finished games that may have won a row, newest last, each
    // with its replay's bytes, to keep with its row when the row is saved.
    struct FinishedGame {
        Uint8 Mode;
        Uint16 Level;
        Uint32 Score;
        std::string Replay;
    };
    std::vector<FinishedGame> FinishedGames;
    // The last game played, kept whether or not it won a row; empty until a
    // game finished; LastReplaySaved once a save of it was tried (one try a
    // game).
    std::string LastReplay;
    bool LastReplaySaved = true;
};

extern UserFolders* TheUserFolders;

extern const char* const SettingsFileName;
extern const char* const HighScoreFileName;
// Beside the player's own table: rows that the shared table refused, which
// wait for the next run that can write it.
extern const char* const WaitingRowsFileName;
// Beside the waiting rows' file: the mark of rows on their way from it into
// the shared table.
extern const char* const MovingMarkSuffix;
// Beside a table: the folder of its rows' replays; and in the player's own
// folder, the last game played.
extern const char* const ReplaysFolderName;
extern const char* const LastReplayFileName;
// Beside a table: its text as found, when a save replaced it and a row of it
// was lost to the reader (a line too long for it).
extern const char* const UnreadCopySuffix;
