// The replays kept with the high-score rows: a row a game won keeps its
// replay through the save and the next run; two copies of the game saving
// into one shared table keep both; a row pushed off takes its replay with
// it; a row waiting for the shared table keeps its replay in the player's
// own folder until the row moves in; files in the replays folder that are
// not the game's, or damaged, or a link in place of the folder, never stop
// a save or get read.  The last game played is kept as well.
#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <dirent.h>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "FrontEnd.h"
#include "PlayerHome.h"
#include "Recording.h"
#include "SavedFiles.h"
#include "SavedReplays.h"
#include "TempFolder.h"
#include "TestWorld.h"

namespace {

const char* const DefaultRows =
    "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n";

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string CapturedError(void (*work)()) {
    fflush(stderr);
    testing::internal::CaptureStderr();
    work();
    fflush(stderr);
    return testing::internal::GetCapturedStderr();
}

class KeptReplays : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        Home = Temp.Path + "/home";
        Own = Home + "/.local/share/munchor-vesper/";
        ASSERT_EQ(system(("mkdir -p '" + Own + "'").c_str()), 0);
        Player.reset(new PlayerHome(Home, Temp.Path));
        ASSERT_TRUE(Player->MakeSharedFolder());
        Shared = Player->SharedPath;
        Table = Shared + "Munchor5.0.02.HishScores";
        WriteFile(Table, std::string("Old\n4\n4200\nLow\n1\n100\n\n0\n0\n\n0\n0\n\n0\n0\n") + DefaultRows);
    }
    void TearDown() override {
        Player.reset();
        TheUserFolders = nullptr;
        ASSERT_TRUE(Temp.Remove());
    }

    // A game of mode 0 finishes with this replay and wins a row named so, as
    // the frame loop and the name entry would leave it.
    static void WinRow(const char* name, Uint32 score, const std::string& replay, Uint8 level = 3) {
        TheGame->GameMode = 0;
        TheTiles->Score = score;
        TheTiles->Level = level;
        KeepFinishedGame(0, score, level, replay);
        InsertHighScore();
        ASSERT_LT(TheGame->NewHighScoreRank, HighScoreRows) << name << " takes a row";
        std::strcpy(TheGame->HighScoreNames[0][TheGame->NewHighScoreRank], name);
    }

    static std::string FileOf(const char* name, Uint32 score, const std::string& replay, Uint8 level = 3) {
        return ReplayFileName(0, name, level, score, replay);
    }

    TempFolder Temp{"munchor-replays"};
    std::unique_ptr<PlayerHome> Player;
    std::string Home, Own, Shared, Table;
};

TEST_F(KeptReplays, ARowKeepsItsReplayThroughTheSaveAndTheNextRun) {
    const std::string replay("MVR\x01 a game's own bytes\0\xff", 25);
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WinRow("Ann", 4500, replay);
        KeepFinishedGame(0, 50, 1, "a later game that won nothing");
        EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), "");
    }
    EXPECT_EQ(FilesIn(Shared + "replays"), std::vector<std::string>{FileOf("Ann", 4500, replay)});
    EXPECT_EQ(ReadFile(Shared + "replays/" + FileOf("Ann", 4500, replay)), replay);
    struct stat info;
    ASSERT_EQ(stat((Shared + "replays/" + FileOf("Ann", 4500, replay)).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u) << "as the shared table's own mode";
    EXPECT_EQ(ReadFile(Own + "last.replay"), "a later game that won nothing") << "table or not";
    EXPECT_EQ(ReadFile(Table), std::string("Ann\n3\n4500\nOld\n4\n4200\nLow\n1\n100\n\n0\n0\n\n0\n0\n") +
                                   DefaultRows)
        << "the table's own text is as it always was";
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WinRow("Bob", 50, "Bob's");
        SaveSettingsAndHighScores();
    }
    EXPECT_EQ(ReadFile(Shared + "replays/" + FileOf("Ann", 4500, replay)), replay) << "survives the next save";
}

// Two copies start from one table; each wins a row and saves at its exit,
// whichever first: both rows keep their replays.  Then a third run's rows
// push rows off: their replays go with them, and the folder never holds
// more files than the table has rows.
TEST_F(KeptReplays, TwoCopiesKeepBothReplaysAndARowPushedOffTakesItsOwn) {
    for (int lastToSave = 0; lastToSave < 2; lastToSave++) {
        SCOPED_TRACE(lastToSave ? "Bob saved last" : "Ann saved last");
        system(("rm -rf '" + Shared + "replays'").c_str());
        WriteFile(Table, std::string("Old\n4\n4200\nLow\n1\n100\n\n0\n0\n\n0\n0\n\n0\n0\n") + DefaultRows);
        TestWorld world;
        Game* worldGame = TheGame;
        Game games[2];
        UserFolders folders[2];
        for (int copy = 0; copy < 2; copy++) {
            TheGame = &games[copy];
            TheUserFolders = &folders[copy];
            LoadSettingsAndHighScores();
        }
        const char* names[2] = {"Ann", "Bob"};
        const Uint32 points[2] = {4500, 100};
        for (int turn = 0; turn < 2; turn++) {
            int copy = turn == 0 ? 1 - lastToSave : lastToSave;
            TheGame = &games[copy];
            TheUserFolders = &folders[copy];
            WinRow(names[copy], points[copy], std::string("game of ") + names[copy]);
            SaveSettingsAndHighScores();
        }
        TheGame = worldGame;
        std::vector<std::string> both = {FileOf("Ann", 4500, "game of Ann"), FileOf("Bob", 100, "game of Bob")};
        std::sort(both.begin(), both.end());
        EXPECT_EQ(FilesIn(Shared + "replays"), both);
        for (const char* name : names)
            EXPECT_EQ(ReadFile(Shared + "replays/" + FileOf(name, name[0] == 'A' ? 4500 : 100,
                                                            std::string("game of ") + name)),
                      std::string("game of ") + name);
    }
    // Four rows better than all but Ann's: Bob's (and Low's, which had none)
    // go; so does a row's replay left by a run that died before its table.
    WriteFile(Shared + "replays/" + FileOf("Low", 100, "never saved"), "never saved");
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        for (const char* name : {"Cy", "Di", "Ed", "Fa"}) WinRow(name, 4300, std::string("game of ") + name);
        SaveSettingsAndHighScores();
    }
    std::vector<std::string> expected = {FileOf("Ann", 4500, "game of Ann")};
    for (const char* name : {"Cy", "Di", "Ed", "Fa"})
        expected.push_back(FileOf(name, 4300, std::string("game of ") + name));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(Shared + "replays"), expected);
}

// A row the shared table refused waits in the player's own folder with its
// replay; the run that moves the row in moves the replay too.
TEST_F(KeptReplays, AWaitingRowKeepsItsReplayUntilItMovesIn) {
    ASSERT_EQ(unlink(Table.c_str()), 0);
    ASSERT_EQ(mkfifo(Table.c_str(), 0664), 0);  // a table the game refuses
    const std::string name = FileOf("Ann", 4500, "Ann's game");
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WinRow("Ann", 4500, "Ann's game");
        CapturedError(SaveSettingsAndHighScores);
    }
    EXPECT_EQ(FilesIn(Own + "replays"), std::vector<std::string>{name});
    EXPECT_EQ(FilesIn(Shared + "replays"), std::vector<std::string>{});
    ASSERT_EQ(unlink(Table.c_str()), 0);
    WriteFile(Table, DefaultRows + std::string(DefaultRows));
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), "");
    }
    EXPECT_EQ(ReadFile(Table).substr(0, 27), "Zub+Ora\n10\n5000\nAnn\n3\n4500\n");
    EXPECT_EQ(FilesIn(Shared + "replays"), std::vector<std::string>{name});
    EXPECT_EQ(ReadFile(Shared + "replays/" + name), "Ann's game");
    EXPECT_EQ(FilesIn(Own + "replays"), std::vector<std::string>{}) << "the row waits no more";
}

// Rows a run kept unsaved (a browser page left before its save) go with
// the replays of their games; the run that takes the rows in keeps each
// replay it can read and saves it with its row.  A replay it cannot read
// is one line, and its row is saved all the same.
TEST_F(KeptReplays, ReplaysKeptWithUnsavedRowsAreSavedWithThemByTheRunThatTakesThemIn) {
    Replay game;
    game.Version = ReplayFormatVersion;
    game.GameVersion = ReplayGameVersion;
    game.Generator = RandomStateForSeed(5);
    game.GameMode = 0;
    game.GameSpeed = 1;
    game.MazeHash = 1;
    game.DebugUsed = 0;
    game.Frames.assign(40, ReplayInput{0, 0});
    game.Outcome = {4500, 3, 0, 450, {10, 20, 30}, {{5, 4500}}};
    const std::string bytes = FormatReplay(game);
    std::vector<std::string> kept;
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WinRow("Ann", 4500, bytes);
        KeepFinishedGame(0, 50, 1, "a later game that won nothing");
        kept = ReplaysOfRows(TablesOf(*TheGame));
    }
    EXPECT_EQ(kept, std::vector<std::string>{bytes}) << "the row's own game, not the later one";

    const struct {
        const char* what;
        std::string replay;
        const char* line;  // the one line said, or "" when the replay is kept
    } cases[] = {
        {"the row's game", bytes, ""},
        {"cut short", bytes.substr(0, bytes.size() / 2), "A replay kept with rows a run left is not kept: "},
        {"no replay", "1\nAnn\n3\n4500\n", "A replay kept with rows a run left is not kept: not a replay"},
        {"larger than any", std::string(LargestReplayBytes + 1, 'M'),
         "A replay kept with rows a run left is not kept: it is larger than a replay\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system(("rm -rf '" + Shared + "replays'").c_str());
        WriteFile(Table, std::string("Old\n4\n4200\nLow\n1\n100\n\n0\n0\n\n0\n0\n\n0\n0\n") + DefaultRows);
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WinRow("Ann", 4500, "");  // the row as taken in: no game of this run's
        TheUserFolders->FinishedGames.clear();
        static std::string replay;
        replay = c.replay;
        std::string said = CapturedError([] { KeepReplayOfRowTakenIn(replay); });
        if (*c.line)
            EXPECT_EQ(said.rfind(c.line, 0), 0u) << said;
        else
            EXPECT_EQ(said, "");
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), *c.line ? 1 : 0) << said;
        EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), "");
        EXPECT_EQ(ReadFile(Table).substr(0, 11), "Ann\n3\n4500\n") << "the row is saved all the same";
        EXPECT_EQ(FilesIn(Shared + "replays"),
                  *c.line ? std::vector<std::string>{}
                          : std::vector<std::string>{FileOf("Ann", 4500, bytes)});
    }
}

// A run that watches a replay writes no saved file, whatever its options
// and tables came to: the watched game's row and options are not the
// player's.
TEST_F(KeptReplays, WatchingAReplayWritesNothing) {
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WatchReplay(Replay());
        WinRow("Ann", 4500, "the watched game");
        TheGame->GameSpeed = 2;
        SaveChangedFiles();
        SaveSettingsAndHighScores();
        StopWatchingReplay();
    }
    EXPECT_EQ(ReadFile(Table), std::string("Old\n4\n4200\nLow\n1\n100\n\n0\n0\n\n0\n0\n\n0\n0\n") + DefaultRows);
    EXPECT_EQ(FilesIn(Shared), std::vector<std::string>{"Munchor5.0.02.HishScores"});
    EXPECT_EQ(FilesIn(Own), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(Home + "/.config/munchor-vesper"), std::vector<std::string>{});
}

// What a player or another program leaves in the replays folder: a file of
// its own, a damaged file named like a row's replay, a folder and a link
// named like one; or a link, or a file, in place of the folder.  The save
// writes the table and the row all the same, removes nothing but replays of
// rows gone, and writes nothing through a link.
struct StrangeCase {
    const char* Name;
    const char* Setup;     // shell commands run in the shared folder
    const char* Line;      // what the save says
    const char* Remains;   // the names in the folder then, "@" for the new row's replay ("" when not looked at)
};

const StrangeCase StrangeCases[] = {
    {"foreign files beside the replays",
     "mkdir replays && echo hi > replays/notes.txt && mkdir replays/0000000000000000-0000000000000000.replay",
     "", "0000000000000000-0000000000000000.replay @ notes.txt"},
    {"a damaged replay of a row still there",
     "mkdir replays && printf '\\377\\000garbage' > replays/$OLD", "", "$OLD @"},
    {"a link named like a replay",
     "mkdir replays && ln -s ../../outside replays/0000000000000000-1111111111111111.replay", "",
     "0000000000000000-1111111111111111.replay @"},
    {"a link in place of the folder", "mkdir ../../outside && ln -s ../../outside replays",
     "The rows' replays are not kept: @replays: a symbolic link\n", ""},
    {"a file in place of the folder", "echo x > replays",
     "The rows' replays are not kept: @replays: not a folder\n", ""},
};

void PrintTo(const StrangeCase& c, std::ostream* out) { *out << c.Name; }

class StrangeReplaysFolder : public KeptReplays, public ::testing::WithParamInterface<StrangeCase> {};

std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

TEST_P(StrangeReplaysFolder, NeverStopsASave) {
    const StrangeCase& c = GetParam();
    const std::string old = FileOf("Old", 4200, "Old's game", 4);
    ASSERT_EQ(system(("cd '" + Shared + "' && OLD=" + old + " && " + c.Setup).c_str()), 0);
    {
        TestWorld world;
        UserFolders folders;
        TheUserFolders = &folders;
        LoadSettingsAndHighScores();
        WinRow("Ann", 4500, "Ann's game");
        EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), Replaced(c.Line, "@", Shared));
    }
    EXPECT_EQ(ReadFile(Table).substr(0, 11), "Ann\n3\n4500\n") << "the row is saved";
    if (*c.Remains) {
        std::vector<std::string> expected;
        std::istringstream names(Replaced(Replaced(c.Remains, "$OLD", old), "@", FileOf("Ann", 4500, "Ann's game")));
        for (std::string name; names >> name;) expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(Shared + "replays"), expected);
    }
    EXPECT_EQ(FilesIn(Temp.Path + "/outside"), std::vector<std::string>{}) << "nothing written through a link";
}

INSTANTIATE_TEST_SUITE_P(Leftovers, StrangeReplaysFolder, ::testing::ValuesIn(StrangeCases), CaseName());

}  // namespace
