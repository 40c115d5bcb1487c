// The two saved files on disk: which folders are chosen (XDG variables set,
// unset or empty; the shared games folder when it may be written), a first
// run, saving that never loses the old file, and the shared folder's
// refusal to follow a symbolic or a hard link.  Several copies of the game
// sharing one high-score file, files the player may not write, a file size
// limit, stale temporary files and a sticky shared folder.  Shared tables
// the game refuses and locks held elsewhere, which leave the table as it is
// while a run's rows wait for it in the player's own folder; lock files an
// outsider could hold; a table not read whole kept once before it is
// replaced; a run that added nothing leaves the table untouched; every
// failed save says so on one line.  Every test works in its own temporary
// folder with HOME and the XDG variables pointing into it.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Files.h"
#include "FolderLock.h"
#include "Folders.h"
#include "FrontEnd.h"
#include "PlayerHome.h"
#include "SavedFiles.h"
#include "Screens.h"
#include "TempFolder.h"
#include "TestWorld.h"
#include "WindowFile.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Root may write anywhere.  To see what a player sees, a test run as root
// hands its temporary tree to the "nobody" user and takes that identity for
// a while, keeping root as its saved identity to come back afterwards.
// Without a tree, the files stay whose they are: another player's.
class AsOrdinaryPlayer {
public:
    explicit AsOrdinaryPlayer(const std::string& tree) {
        if (geteuid() != 0) return;
        if (!tree.empty())
            nftw(tree.c_str(), [](const char* path, const struct stat*, int, FTW*) {
                return lchown(path, Nobody, Nobody);
            }, 16, FTW_PHYS);
        Active = setresgid(Nobody, Nobody, 0) == 0 && setresuid(Nobody, Nobody, 0) == 0;
    }
    ~AsOrdinaryPlayer() {
        if (!Active) return;
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0) abort();
    }
    bool Active = false;
    static const uid_t Nobody = 65534;
};

// A finished game of the current mode ranked and named as the name entry does.
void AddRow(const char* name, Uint32 score, Uint8 level = 3) {
    TheTiles->Score = score;
    TheTiles->Level = level;
    InsertHighScore();
    ASSERT_LT(TheGame->NewHighScoreRank, HighScoreRows) << name << " takes a row";
    std::strcpy(TheGame->HighScoreNames[TheGame->GameMode][TheGame->NewHighScoreRank], name);
}

std::string CapturedError(void (*work)()) {
    fflush(stderr);
    testing::internal::CaptureStderr();
    work();
    fflush(stderr);
    return testing::internal::GetCapturedStderr();
}

// The end of the line that says a run's rows wait for the shared table.
std::string WaitLine(const std::string& waiting) {
    return "; this run's rows wait in " + waiting + " for the next run that can write the shared table\n";
}

const char* const DefaultRows =
    "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n";

// A table of five equal rows in mode 0 and the defaults in mode 1.
std::string FiveRowsOf(const char* name, Uint32 score) {
    std::string rows;
    for (int row = 0; row < HighScoreRows; row++)
        rows += std::string(name) + "\n1\n" + std::to_string(score) + "\n";
    return rows + DefaultRows;
}

// A temporary home with the environment pointing into it; everything is
// put back afterwards.
class FilesOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        Root = Temp.Path;
        Home = Root + "/home";
        ASSERT_EQ(mkdir(Home.c_str(), 0755), 0);
        Player.reset(new PlayerHome(Home, Root));
        SharedPath = Player->SharedPath;  // absent until a test makes it
    }

    void TearDown() override {
        Player.reset();
        delete Made;
        TheUserFolders = nullptr;
        ASSERT_TRUE(Temp.Remove());
    }

    void MakeSharedFolder() { ASSERT_TRUE(Player->MakeSharedFolder()); }

    // The folders as the game finds them at start-up (after the test world,
    // which clears TheUserFolders).
    void FindFolders() {
        delete Made;
        testing::internal::CaptureStdout();
        TheUserFolders = Made = new UserFolders();
        Messages = testing::internal::GetCapturedStdout();
    }

    TempFolder Temp{"munchor-files"};
    std::unique_ptr<PlayerHome> Player;
    UserFolders* Made = nullptr;
    std::string Root, Home, SharedPath, Messages;
};

struct FolderCase {
    const char* Variable;
    const char* Value;  // null: unset; "@" stands for the temporary root
    const char* Expected;  // below the temporary root
};

const FolderCase FolderCases[] = {
    {"XDG_CONFIG_HOME", nullptr, "/home/.config/munchor-vesper/"},
    {"XDG_CONFIG_HOME", "", "/home/.config/munchor-vesper/"},
    {"XDG_CONFIG_HOME", "@/config", "/config/munchor-vesper/"},
    {"XDG_CONFIG_HOME", "@/config/", "/config/munchor-vesper/"},
    {"XDG_CONFIG_HOME", "relative/path", "/home/.config/munchor-vesper/"},
    {"XDG_DATA_HOME", nullptr, "/home/.local/share/munchor-vesper/"},
    {"XDG_DATA_HOME", "", "/home/.local/share/munchor-vesper/"},
    {"XDG_DATA_HOME", "@/data", "/data/munchor-vesper/"},
};

TEST_F(FilesOnDisk, UserFoldersFollowTheXdgVariables) {
    for (const FolderCase& c : FolderCases) {
        std::string value = c.Value ? c.Value : "";
        if (!value.empty() && value[0] == '@') value = Root + value.substr(1);
        if (c.Value)
            setenv(c.Variable, value.c_str(), 1);
        else
            unsetenv(c.Variable);
        std::string folder;
        bool found = std::strcmp(c.Variable, "XDG_CONFIG_HOME") == 0
                         ? FindSettingsFolder(folder)
                         : FindHighScoreFolder(folder);
        EXPECT_TRUE(found) << c.Variable << "=" << value;
        EXPECT_EQ(folder, Root + c.Expected) << c.Variable << "=" << value;
        EXPECT_TRUE(IsFolder(folder)) << "made when missing: " << folder;
        unsetenv(c.Variable);
    }
}

TEST_F(FilesOnDisk, HighScoresGoToTheSharedFolderWhenItExists) {
    std::string folder;
    ASSERT_TRUE(FindHighScoreFolder(folder));
    EXPECT_EQ(folder, Root + "/home/.local/share/munchor-vesper/");
    EXPECT_FALSE(FolderIsShared(folder));

    MakeSharedFolder();
    ASSERT_TRUE(FindHighScoreFolder(folder));
    EXPECT_EQ(folder, SharedPath);
    EXPECT_TRUE(FolderIsShared(folder));
}

TEST_F(FilesOnDisk, SharedFolderThatCannotBeWrittenIsPassedOver) {
    MakeSharedFolder();
    chmod(SharedPath.c_str(), 0555);
    std::string folder;
    AsOrdinaryPlayer player(Root);
    ASSERT_TRUE(FindHighScoreFolder(folder));
    EXPECT_EQ(folder, Root + "/home/.local/share/munchor-vesper/");
}

// Installed set-group-id games, the program may write in a folder of the
// games group that the player as such may not.
TEST_F(FilesOnDisk, SharedFolderCountsForTheProgramsEffectiveGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to take another identity";
    const gid_t GamesGroup = 60;
    MakeSharedFolder();
    ASSERT_EQ(chmod(Root.c_str(), 0755), 0);
    ASSERT_EQ(chown(SharedPath.c_str(), 0, GamesGroup), 0);
    ASSERT_EQ(chmod(SharedPath.c_str(), 02775), 0);
    std::string folder;
    bool found = false;
    if (setresgid(AsOrdinaryPlayer::Nobody, GamesGroup, 0) == 0 &&
        setresuid(AsOrdinaryPlayer::Nobody, AsOrdinaryPlayer::Nobody, 0) == 0)
        found = FindHighScoreFolder(folder);
    if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0) abort();
    EXPECT_TRUE(found);
    EXPECT_EQ(folder, SharedPath);
}

TEST_F(FilesOnDisk, NoFolderAtAllWritesTheMessagesAndNothingElse) {
    std::string notAFolder = Root + "/plain-file";
    WriteFile(notAFolder, "x");
    setenv("HOME", notAFolder.c_str(), 1);
    TestWorld world;
    FindFolders();
    EXPECT_EQ(Messages,
              "error getting the common documents folder\n"
              "error getting the application data folder\n");
    EXPECT_STREQ(TheUserFolders->SharedDocumentsFolder, "");
    EXPECT_STREQ(TheUserFolders->ApplicationDataFolder, "");

    LoadSettingsAndHighScores();
    TheGame->GameMode = 0;
    SaveSettingsAndHighScores();
    EXPECT_EQ(FilesIn(Root).size(), 2u) << "only the home folder and the plain file";
    EXPECT_EQ(FilesIn(Home), std::vector<std::string>{});
}

TEST_F(FilesOnDisk, FirstRunKeepsTheDefaultsAndWritesBothFiles) {
    TestWorld world;
    FindFolders();
    EXPECT_EQ(Messages, "");
    std::string settings = Root + "/home/.config/munchor-vesper/Munchor5.0.02.config";
    std::string scores = Root + "/home/.local/share/munchor-vesper/Munchor5.0.02.HishScores";

    LoadSettingsAndHighScores();
    EXPECT_EQ(TheGame->GameMode, 1);
    EXPECT_EQ(TheAudio->MusicVolume, 64);
    SaveSettingsAndHighScores();
    EXPECT_EQ(ReadFile(settings), "1\n1\n1\n1\n64\n64\n");
    EXPECT_EQ(ReadFile(scores), std::string(DefaultRows) + DefaultRows);
    struct stat info;
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(FilesIn(Root + "/home/.config/munchor-vesper"),
              std::vector<std::string>{"Munchor5.0.02.config"})
        << "no temporary file is left behind";
}

TEST_F(FilesOnDisk, OptionsAndTablesComeBackInTheNextRun) {
    {
        TestWorld world;
        FindFolders();
        TheGame->GameMode = 0;
        TheGame->GameSpeed = 2;
        TheAudio->SoundVolume = 128;
        AddRow("Nyx", 2000);
        SaveSettingsAndHighScores();
    }
    TestWorld world;
    FindFolders();
    LoadSettingsAndHighScores();
    EXPECT_EQ(TheGame->GameMode, 0);
    EXPECT_EQ(TheGame->GameSpeed, 2);
    EXPECT_EQ(TheAudio->SoundVolume, 128);
    EXPECT_STREQ(TheGame->HighScoreNames[0][3], "Nyx");
    EXPECT_STREQ(TheGame->HighScoreNames[1][3], "Yib");
}

TEST_F(FilesOnDisk, MissingSettingsFileLeavesTheOptionsButReadsTheTables) {
    TestWorld world;
    FindFolders();
    std::string scores = std::string(TheUserFolders->SharedDocumentsFolder) + "Munchor5.0.02.HishScores";
    WriteFile(scores, std::string("Solo\n2\n99999\n") + "\n\n\n\n\n\n\n\n\n\n\n\n" + DefaultRows);
    LoadSettingsAndHighScores();
    EXPECT_EQ(TheGame->GameMode, 1);
    EXPECT_EQ(TheAudio->MusicVolume, 64);
    EXPECT_STREQ(TheGame->HighScoreNames[0][0], "Solo");
    EXPECT_EQ(TheGame->HighScoreScores[0][0], 99999u);
    EXPECT_STREQ(TheGame->HighScoreNames[0][1], "");
    EXPECT_STREQ(TheGame->HighScoreNames[1][0], "Zub+Ora");
}

TEST_F(FilesOnDisk, FailedSaveLeavesTheOldFileWhole) {
    FindFolders();
    std::string folder = TheUserFolders->ApplicationDataFolder;
    std::string settings = folder + "Munchor5.0.02.config";
    WriteFile(settings, "0\n0\n0\n0\n0\n0\n");

    // A disk that takes only a few bytes: the write fails half-way.
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit tiny = before;
    tiny.rlim_cur = 4;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool written = WriteWholeFile(settings, "1\n1\n1\n1\n64\n64\n", false);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(settings), "0\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Munchor5.0.02.config"});
}

TEST_F(FilesOnDisk, ReadOnlyFolderKeepsTheOldFileAndTheOtherFileIsStillWritten) {
    TestWorld world;
    FindFolders();
    std::string folder = TheUserFolders->ApplicationDataFolder;
    WriteFile(folder + "Munchor5.0.02.config", "old\n");
    chmod(folder.c_str(), 0555);
    {
        AsOrdinaryPlayer player(Root);
        SaveSettingsAndHighScores();
    }
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFile(folder + "Munchor5.0.02.config"), "old\n");
    EXPECT_EQ(ReadFile(std::string(TheUserFolders->SharedDocumentsFolder) +
                       "Munchor5.0.02.HishScores"),
              std::string(DefaultRows) + DefaultRows);
}

TEST_F(FilesOnDisk, OneFileFailingDoesNotStopTheOther) {
    TestWorld world;
    FindFolders();
    // The settings folder vanishes before the save.
    std::string folder = TheUserFolders->ApplicationDataFolder;
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    SaveSettingsAndHighScores();
    EXPECT_FALSE(IsFolder(folder));
    EXPECT_EQ(ReadFile(std::string(TheUserFolders->SharedDocumentsFolder) +
                       "Munchor5.0.02.HishScores"),
              std::string(DefaultRows) + DefaultRows);
}

// What stands at the shared high-score path in place of a table the game
// may read: a symbolic link or a second name (hard link) of somebody's other
// file, a pipe, a table its owner made unreadable.  The game neither
// publishes nor writes through it, and never replaces it: the entry stays
// byte for byte, a run's new row waits for it in a file of the player's own
// folder and one line says what was wrong and where the row went; a run that
// added no row says nothing and writes nothing.
struct RefusedTableCase {
    const char* Name;
    // Puts the entry at path; someone else's file is at other.
    int (*Make)(const std::string& other, const std::string& path);
    const char* Reason;
};

const RefusedTableCase RefusedTableCases[] = {
    {"symbolic_link",
     [](const std::string& other, const std::string& path) { return symlink(other.c_str(), path.c_str()); },
     ": a symbolic link"},
    {"hard_link",
     [](const std::string& other, const std::string& path) { return link(other.c_str(), path.c_str()); },
     ": a file with 2 names (hard links)"},
    {"pipe", [](const std::string&, const std::string& path) { return mkfifo(path.c_str(), 0664); },
     ": not a plain file"},
    {"folder", [](const std::string&, const std::string& path) { return mkdir(path.c_str(), 0775); },
     ": not a plain file"},
    {"unreadable_table",  // write-only: it could be replaced
     [](const std::string&, const std::string& path) {
         WriteFile(path, "Old\n1\n4242\n");
         return chmod(path.c_str(), 0200);
     },
     ": Permission denied"},
};

void PrintTo(const RefusedTableCase& c, std::ostream* out) { *out << c.Name; }

// An entry's number, kind and mode, names, size and link target as lstat
// shows them.
std::string EntryShown(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return "missing";
    std::string shown = std::to_string(info.st_ino) + " mode " + std::to_string(info.st_mode) +
                        " names " + std::to_string(info.st_nlink) + " size " +
                        std::to_string(info.st_size);
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        shown += " to " + std::string(target, length > 0 ? size_t(length) : 0);
    }
    return shown;
}

class RefusedSharedTable : public FilesOnDisk,
                           public ::testing::WithParamInterface<RefusedTableCase> {};

TEST_P(RefusedSharedTable, IsLeftAsItIsAndTheRowWaitsForIt) {
    const RefusedTableCase& c = GetParam();
    std::string privateFile = Root + "/someone-elses-secret";
    std::string scores = SharedPath + "Munchor5.0.02.HishScores";
    std::string own = Home + "/.local/share/munchor-vesper/Munchor5.0.02.HishScores";
    std::string waiting = own + ".waiting";
    for (bool addARow : {false, true}) {
        SCOPED_TRACE(addARow ? "a run that added a row" : "a run that added nothing");
        MakeSharedFolder();
        WriteFile(privateFile, "Mallory\n1\n999999\n");
        if (c.Make(privateFile, scores) != 0)
            GTEST_SKIP() << "this system allows no " << c.Name << " here: " << strerror(errno);
        std::string entryBefore = EntryShown(scores), privateBefore = EntryShown(privateFile);
        std::string errors;
        {
            TestWorld world;
            AsOrdinaryPlayer player(Root);  // so that an unreadable file is unreadable
            FindFolders();
            ASSERT_STREQ(TheUserFolders->SharedDocumentsFolder, SharedPath.c_str());
            LoadSettingsAndHighScores();
            EXPECT_STREQ(TheGame->HighScoreNames[0][0], "Zub+Ora") << "the entry was not read";
            TheGame->GameMode = 0;
            if (addARow) AddRow("Ann", 4500);
            errors = CapturedError(SaveSettingsAndHighScores);
        }
        EXPECT_EQ(EntryShown(scores), entryBefore) << "the entry stays as it was";
        EXPECT_EQ(EntryShown(privateFile), privateBefore);
        EXPECT_EQ(ReadFile(privateFile), "Mallory\n1\n999999\n") << "nothing written through it";
        if (std::string(c.Name) == "unreadable_table") EXPECT_EQ(ReadFile(scores), "Old\n1\n4242\n");
        std::vector<std::string> left = FilesIn(SharedPath);
        EXPECT_EQ(left, std::vector<std::string>{"Munchor5.0.02.HishScores"}) << "no temporary file";
        EXPECT_EQ(EntryShown(own), "missing") << "the player's own table is not the shared one";
        if (addARow) {
            EXPECT_EQ(ReadFile(waiting), "1\nAnn\n3\n4500\n0\n");
            EXPECT_EQ(errors, "Could not save the high scores: " + scores + c.Reason + WaitLine(waiting));
        } else {
            EXPECT_EQ(EntryShown(waiting), "missing");
            EXPECT_EQ(errors, "");
        }
        std::string clear = "rm -rf '" + Root + "/games' '" + Home + "/.local' '" + privateFile + "'";
        ASSERT_EQ(system(clear.c_str()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedSharedTable, ::testing::ValuesIn(RefusedTableCases),
                         [](const ::testing::TestParamInfo<RefusedTableCase>& info) {
                             return std::string(info.param.Name);
                         });

// The table read well at start-up and then, while the game ran, got a
// second name (a hard-link backup of the whole disk) or a pipe in its
// place: the exit leaves it so and the run's row waits for it in the
// player's own folder.
TEST_F(FilesOnDisk, ATableChangedWhileTheGameRunsIsLeftAsItIs) {
    const std::string table = std::string("Old\n4\n4200\n") + "\n\n\n\n\n\n\n\n\n\n\n\n" + DefaultRows;
    std::string scores = SharedPath + "Munchor5.0.02.HishScores";
    std::string backup = Root + "/backup-of-the-table";
    std::string waiting = Home + "/.local/share/munchor-vesper/Munchor5.0.02.HishScores.waiting";
    for (bool pipeInItsPlace : {false, true}) {
        SCOPED_TRACE(pipeInItsPlace ? "a pipe in its place" : "a hard-link backup");
        MakeSharedFolder();
        WriteFile(scores, table);
        TestWorld world;
        FindFolders();
        LoadSettingsAndHighScores();
        ASSERT_STREQ(TheGame->HighScoreNames[0][0], "Old");
        TheGame->GameMode = 0;
        AddRow("Ann", 4500);
        if (pipeInItsPlace) {
            ASSERT_EQ(unlink(scores.c_str()), 0);
            ASSERT_EQ(mkfifo(scores.c_str(), 0664), 0);
        } else {
            ASSERT_EQ(link(scores.c_str(), backup.c_str()), 0);
        }
        std::string entryBefore = EntryShown(scores);
        std::string errors = CapturedError(SaveSettingsAndHighScores);
        EXPECT_EQ(EntryShown(scores), entryBefore);
        if (!pipeInItsPlace) EXPECT_EQ(ReadFile(scores), table);
        EXPECT_EQ(ReadFile(waiting), "1\nAnn\n3\n4500\n0\n");
        EXPECT_EQ(errors.rfind("Could not save the high scores: " + scores + ": ", 0), 0u) << errors;
        EXPECT_NE(errors.find(WaitLine(waiting)), std::string::npos) << errors;
        std::string clear = "rm -rf '" + Root + "/games' '" + Home + "/.local' '" + backup + "'";
        ASSERT_EQ(system(clear.c_str()), 0);
    }
}

// Rows the shared table refused wait for it in a file of their own beside
// the player's table, however the player's own table ranks (it is not the
// table shown); each refused save ranks its rows among them; the game shows
// them merged into the shared table; and the next run that can write the
// shared table moves them in, under its lock, and empties their file.
TEST_F(FilesOnDisk, RowsWaitingForTheSharedTableAreShownAndMovedIn) {
    MakeSharedFolder();
    std::string scores = SharedPath + "Munchor5.0.02.HishScores";
    std::string ownFolder = Home + "/.local/share/munchor-vesper/";
    std::string waiting = ownFolder + "Munchor5.0.02.HishScores.waiting";
    ASSERT_EQ(system(("mkdir -p '" + ownFolder + "'").c_str()), 0);
    const std::string ownTable = FiveRowsOf("Top", 90000);
    WriteFile(ownFolder + "Munchor5.0.02.HishScores", ownTable);
    ASSERT_EQ(mkfifo(scores.c_str(), 0664), 0);
    struct Run {
        const char* Name;
        Uint32 Score;
        const char* Waiting;
    } runs[] = {
        {"Ann", 4500, "1\nAnn\n3\n4500\n0\n"},
        {"Bob", 4500, "2\nBob\n3\n4500\nAnn\n3\n4500\n0\n"},
        {"Cy", 3500, "3\nBob\n3\n4500\nAnn\n3\n4500\nCy\n3\n3500\n0\n"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.Name);
        TestWorld world;
        FindFolders();
        LoadSettingsAndHighScores();
        TheGame->GameMode = 0;
        AddRow(run.Name, run.Score);
        EXPECT_EQ(CapturedError(SaveSettingsAndHighScores),
                  "Could not save the high scores: " + scores + ": not a plain file" + WaitLine(waiting));
        EXPECT_EQ(ReadFile(waiting), run.Waiting);
    }
    EXPECT_EQ(ReadFile(ownFolder + "Munchor5.0.02.HishScores"), ownTable) << "the player's own table stays";

    // The shared table can be written again, and holds a row of another's.
    ASSERT_EQ(unlink(scores.c_str()), 0);
    WriteFile(scores, std::string("Eve\n9\n4000\n") + "\n0\n0\n\n0\n0\n\n0\n0\n\n0\n0\n" + DefaultRows);
    TestWorld world;
    FindFolders();
    LoadSettingsAndHighScores();
    const char* shown[] = {"Bob", "Ann", "Eve", "Cy", ""};
    for (int row = 0; row < HighScoreRows; row++)
        EXPECT_STREQ(TheGame->HighScoreNames[0][row], shown[row]) << "row " << row;
    EXPECT_EQ(ReadFile(waiting), runs[2].Waiting) << "reading moves nothing";
    EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), "");
    EXPECT_EQ(ReadFile(scores), std::string("Bob\n3\n4500\nAnn\n3\n4500\nEve\n9\n4000\nCy\n3\n3500\n") +
                                    "\n0\n0\n" + DefaultRows);
    EXPECT_EQ(ReadFile(waiting), "0\n0\n") << "nothing waits any more";
}

TEST_F(FilesOnDisk, OnlyRegularFilesAreRead) {
    FindFolders();
    std::string settings = std::string(TheUserFolders->ApplicationDataFolder) + "Munchor5.0.02.config";
    ASSERT_EQ(mkfifo(settings.c_str(), 0644), 0);  // would block a plain open
    std::string text;
    EXPECT_FALSE(ReadWholeFile(settings, false, text));
    ASSERT_EQ(unlink(settings.c_str()), 0);
    ASSERT_EQ(mkdir(settings.c_str(), 0755), 0);
    EXPECT_FALSE(ReadWholeFile(settings, false, text));
}

// Two copies of the game start from one file, each adds a row and each
// saves at its exit: whichever exits last, both rows are in the file, and
// the row that was there before as well.
TEST_F(FilesOnDisk, TwoCopiesOnOneFileKeepEachOthersNewRows) {
    for (int lastToSave = 0; lastToSave < 2; lastToSave++) {
        TestWorld world;
        FindFolders();
        std::string scores = std::string(TheUserFolders->SharedDocumentsFolder) + "Munchor5.0.02.HishScores";
        WriteFile(scores, std::string("Old\n4\n4200\n") + "\n\n\n\n\n\n\n\n\n\n\n\n" + DefaultRows);
        Game* worldGame = TheGame;
        UserFolders* worldFolders = TheUserFolders;
        Game games[2];
        UserFolders folders[2];
        for (int copy = 0; copy < 2; copy++) {
            TheGame = &games[copy];
            TheUserFolders = &folders[copy];
            LoadSettingsAndHighScores();
            TheGame->GameMode = 0;
        }
        const char* names[2] = {"Ann", "Bob"};
        const Uint32 points[2] = {4500, 100};
        for (int turn = 0; turn < 2; turn++) {
            int copy = turn == 0 ? 1 - lastToSave : lastToSave;
            TheGame = &games[copy];
            TheUserFolders = &folders[copy];
            AddRow(names[copy], points[copy]);
            SaveSettingsAndHighScores();
        }
        TheGame = worldGame;
        TheUserFolders = worldFolders;
        EXPECT_EQ(ReadFile(scores), std::string("Ann\n3\n4500\nOld\n4\n4200\nBob\n3\n100\n") +
                                        "\n0\n0\n\n0\n0\n" + DefaultRows)
            << (lastToSave ? "Bob" : "Ann") << " saved last";
    }
}

// A new row equal, name, level and score, to the row it pushes off the
// bottom of the table is still new: of two copies each adding a row to a
// table of equal scores, both rows are kept, whichever saves first.
TEST_F(FilesOnDisk, ANewRowEqualToTheRowItPushesOffIsStillNew) {
    for (int lastToSave = 0; lastToSave < 2; lastToSave++) {
        TestWorld world;
        FindFolders();
        std::string scores = std::string(TheUserFolders->SharedDocumentsFolder) + "Munchor5.0.02.HishScores";
        WriteFile(scores, std::string("X\n3\n100\nX\n3\n100\nX\n3\n100\nX\n3\n100\nG\n3\n100\n") + DefaultRows);
        Game* worldGame = TheGame;
        Game games[2];
        const char* names[2] = {"G", "B"};
        for (int copy = 0; copy < 2; copy++) {
            TheGame = &games[copy];
            LoadSettingsAndHighScores();
            TheGame->GameMode = 0;
            AddRow(names[copy], 100);
        }
        for (int turn = 0; turn < 2; turn++) {
            TheGame = &games[turn == 0 ? 1 - lastToSave : lastToSave];
            SaveSettingsAndHighScores();
        }
        TheGame = worldGame;
        std::string last = names[lastToSave], first = names[1 - lastToSave];
        EXPECT_EQ(ReadFile(scores), last + "\n3\n100\n" + first + "\n3\n100\nX\n3\n100\nX\n3\n100\nX\n3\n100\n" +
                                        DefaultRows)
            << last << " saved last";
    }
}

// A table a row of which the reader lost (a line too long spoils the rows
// after it) is kept beside it before a save replaces it: once, as the
// first such text found, never overwritten; one line says so.  In the
// shared folder and in the player's own.
TEST_F(FilesOnDisk, ATableNotReadWholeIsKeptOnceBeforeItIsReplaced) {
    const std::string rows = std::string(DefaultRows) + DefaultRows;
    const std::string spoiled[2] = {
        "Zub+Ora\n10\n5000\nABCDEFGHIJKLMNOPQRST\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\n",
        rows.substr(0, rows.size() - 5) + "12345678901234567890\n",
    };
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "in the shared folder" : "in the player's own folder");
        if (shared) MakeSharedFolder();
        for (int run = 0; run < 2; run++) {
            TestWorld world;
            FindFolders();
            std::string folder = TheUserFolders->SharedDocumentsFolder;
            ASSERT_EQ(FolderIsShared(folder), shared);
            std::string scores = folder + "Munchor5.0.02.HishScores", copy = scores + ".unread";
            WriteFile(scores, spoiled[run]);
            LoadSettingsAndHighScores();
            TheGame->GameMode = 0;
            AddRow("Ann", 99999);
            std::string errors = CapturedError(SaveSettingsAndHighScores);
            EXPECT_EQ(ReadFile(copy), spoiled[0]) << "run " << run;
            EXPECT_EQ(ReadFile(scores).rfind("Ann\n3\n99999\n", 0), 0u) << "the row is saved";
            std::string line = scores + ": a line the game cannot read spoiled the rows after it; " +
                               (run == 0 ? "its text is kept in " + copy
                                         : copy + " keeps an earlier such table");
            EXPECT_EQ(errors, line + "\n");
            if (shared) {
                struct stat info;
                ASSERT_EQ(stat(copy.c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, 0664u) << "the group may read it as the table";
            }
        }
        std::string clear = "rm -rf '" + Root + "/games' '" + Home + "/.local'";
        ASSERT_EQ(system(clear.c_str()), 0);
    }
}

// Whether a save keeps the table it replaces beside it: only when a row of
// the table as found was lost to the reader.  A table is thirty lines (two
// modes, five rows of name, level and score); a line of more than 19
// characters among them is cut, and every row after it reads as empty.
// What follows the thirtieth line is never read, and losing it loses no row.
struct TableCopyCase {
    const char* Name;
    std::string Text;
    bool Kept;
};

TEST_F(FilesOnDisk, ATableIsKeptBeforeItIsReplacedOnlyWhenARowWasLost) {
    const std::string rows = std::string(DefaultRows) + DefaultRows;
    const TableCopyCase cases[] = {
        {"a row after the last", rows + "Trailing\n1\n2\n", false},
        {"a long note after the last row", rows + "saved by hand, with a note of more than 19 characters\n",
         false},
        {"a short table", "Old\n4\n4200\n", false},
        {"a name of 20 characters", "ABCDEFGHIJKLMNOPQRST\n9\n4000\n" + rows, true},
        {"the last score cut", rows.substr(0, rows.size() - 5) + "12345678901234567890\n", true},
    };
    for (const TableCopyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld world;
        FindFolders();
        std::string scores = std::string(TheUserFolders->SharedDocumentsFolder) + "Munchor5.0.02.HishScores";
        std::string copy = scores + ".unread";
        unlink(copy.c_str());
        WriteFile(scores, c.Text);
        LoadSettingsAndHighScores();
        TheGame->GameMode = 0;
        AddRow("Ann", 99999);
        std::string errors = CapturedError(SaveSettingsAndHighScores);
        EXPECT_EQ(ReadFile(scores).rfind("Ann\n3\n99999\n", 0), 0u) << "the row is saved";
        if (c.Kept) {
            EXPECT_EQ(ReadFile(copy), c.Text);
            EXPECT_EQ(errors, scores + ": a line the game cannot read spoiled the rows after it; its text "
                                       "is kept in " + copy + "\n");
        } else {
            EXPECT_FALSE(std::ifstream(copy).good()) << copy << " is not made";
            EXPECT_EQ(errors, "");
        }
    }
}

// A run that added no row writes the file as it found it at exit: rows that
// another copy saved meanwhile stay.
TEST_F(FilesOnDisk, ARunThatAddedNothingKeepsAnotherCopysRows) {
    TestWorld world;
    FindFolders();
    std::string scores = std::string(TheUserFolders->SharedDocumentsFolder) + "Munchor5.0.02.HishScores";
    LoadSettingsAndHighScores();
    const std::string other = "Eve\n9\n9999\nZub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\n"
                              "Yib\n7\n2000\n" + std::string(DefaultRows);
    WriteFile(scores, other);  // saved by another copy while this one runs
    SaveSettingsAndHighScores();
    EXPECT_EQ(ReadFile(scores), other);
}

// Tables that the reader takes only in part: a line it cannot take (a name
// of 20 characters written by another program) spoils the rows after it.
// A run that added no row leaves such a file byte for byte, the very same
// file, in the shared folder and in the player's own.
struct UntouchedTableCase {
    const char* Name;
    const char* Text;
};

const UntouchedTableCase UntouchedTableCases[] = {
    {"a name of 20 characters",
     "Zub+Ora\n10\n5000\nABCDEFGHIJKLMNOPQRST\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n"
     "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n"},
    {"a table without its last line end", "Old\n4\n4200"},
    {"Windows line ends", "Old\r\n4\r\n4200\r\n"},
};

TEST_F(FilesOnDisk, ARunThatAddedNothingLeavesTheFileUntouched) {
    for (bool shared : {false, true}) {
        for (const UntouchedTableCase& c : UntouchedTableCases) {
            SCOPED_TRACE(std::string(c.Name) + (shared ? " in the shared folder" : ""));
            if (shared) MakeSharedFolder();
            TestWorld world;
            FindFolders();
            std::string folder = TheUserFolders->SharedDocumentsFolder;
            ASSERT_EQ(FolderIsShared(folder), shared);
            std::string scores = folder + "Munchor5.0.02.HishScores";
            WriteFile(scores, c.Text);
            struct stat before, after;
            ASSERT_EQ(stat(scores.c_str(), &before), 0);
            LoadSettingsAndHighScores();
            TheGame->GameMode = 0;
            TheGame->GameSpeed = 2;  // the settings change, the tables do not
            EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), "");
            EXPECT_EQ(ReadFile(scores), c.Text);
            ASSERT_EQ(stat(scores.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced by a copy";
            EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Munchor5.0.02.HishScores"});
            std::string clear = "rm -rf '" + Root + "/games' '" + Home + "/.local'";
            ASSERT_EQ(system(clear.c_str()), 0);
        }
    }
}

// Shortens the wait for a folder's lock while a test runs.
class ShortLockWait {
public:
    explicit ShortLockWait(int milliseconds) : Saved(FolderLockWaitMilliseconds) {
        FolderLockWaitMilliseconds = milliseconds;
    }
    ~ShortLockWait() { FolderLockWaitMilliseconds = Saved; }

private:
    int Saved;
};

// A process that takes the lock of a folder and holds it until it is
// killed or, stopped, keeps it as long as it is not continued.
class LockHolder {
public:
    enum Kind { Waiting, Stopped };
    LockHolder(const std::string& folder, Kind kind) {
        int ready[2];
        if (pipe(ready) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(ready[0]);
            FolderLock lock(folder, LockFor::Writing);
            char held = lock.Held() ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(1);
            if (kind == Stopped) raise(SIGSTOP);
            for (;;) pause();
        }
        close(ready[1]);
        char held = 'n';
        Held = Pid > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
        int status = 0;
        if (Held && kind == Stopped)
            Held = waitpid(Pid, &status, WUNTRACED) == Pid && WIFSTOPPED(status);
    }
    ~LockHolder() {
        if (Pid <= 0) return;
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    pid_t Pid = -1;
    bool Held = false;
};

struct HeldLockCase {
    const char* Name;
    int Holder;  // -1: this process, else a LockHolder::Kind
    bool Shared;
};

const HeldLockCase HeldLockCases[] = {
    {"this process, shared folder", -1, true},
    {"another process, shared folder", LockHolder::Waiting, true},
    {"a stopped process, shared folder", LockHolder::Stopped, true},
    {"another process, the player's own folder", LockHolder::Waiting, false},
};

// A copy of the game that holds the folder's lock and does not let it go
// (hung, stopped, or only slow beyond all reason): after the wait the
// shared table is left as it is and this run's row waits for it in the
// player's own folder, which one line says.  In the player's own folder
// there is no other place, and the line says the row is lost.
TEST_F(FilesOnDisk, ALockHeldElsewhereLeavesTheTableAndTheRowWaits) {
    ShortLockWait wait(300);
    const std::string original = std::string("Old\n4\n4200\n") + "\n\n\n\n\n\n\n\n\n\n\n\n" + DefaultRows;
    for (const HeldLockCase& c : HeldLockCases) {
        SCOPED_TRACE(c.Name);
        if (c.Shared) MakeSharedFolder();
        TestWorld world;
        FindFolders();
        std::string folder = TheUserFolders->SharedDocumentsFolder;
        ASSERT_EQ(FolderIsShared(folder), c.Shared);
        std::string scores = folder + "Munchor5.0.02.HishScores";
        std::string own = Home + "/.local/share/munchor-vesper/Munchor5.0.02.HishScores";
        WriteFile(scores, original);
        LoadSettingsAndHighScores();
        TheGame->GameMode = 0;
        AddRow("Ann", 99999);
        std::string errors;
        std::string waiting = own + ".waiting";
        {
            std::unique_ptr<FolderLock> here;
            std::unique_ptr<LockHolder> there;
            if (c.Holder < 0) {
                here.reset(new FolderLock(folder, LockFor::Writing));
                ASSERT_TRUE(here->Held());
            } else {
                there.reset(new LockHolder(folder, LockHolder::Kind(c.Holder)));
                ASSERT_TRUE(there->Held);
            }
            {
                FolderLock reader(folder, LockFor::Reading);
                EXPECT_FALSE(reader.Held()) << "the lock keeps another reader out";
            }
            errors = CapturedError(SaveSettingsAndHighScores);
        }
        EXPECT_EQ(ReadFile(scores), original);
        std::string line = "Could not save the high scores: " + scores + ": could not lock " + folder +
                           ".munchor-lock: held by another copy of the game for 300 ms";
        if (c.Shared) {
            EXPECT_EQ(errors, line + WaitLine(waiting));
            EXPECT_EQ(ReadFile(waiting), "1\nAnn\n3\n99999\n0\n");
        } else {
            EXPECT_EQ(errors, line + "\n");
        }
        std::string clear = "rm -rf '" + Root + "/games' '" + Home + "/.local'";
        ASSERT_EQ(system(clear.c_str()), 0);
    }
}

// A copy that holds the lock for a long while (a slow disk) and then saves
// its own row: the copy waiting for the lock saves after it, into its
// table, and both rows are kept.  The holder is slower than a short wait
// would allow.
TEST_F(FilesOnDisk, ASlowLockHolderDoesNotLoseTheWaitingCopysRow) {
    const unsigned SlowHolderMilliseconds = 2500;
    MakeSharedFolder();
    TestWorld world;
    FindFolders();
    std::string scores = SharedPath + "Munchor5.0.02.HishScores";
    LoadSettingsAndHighScores();
    TheGame->GameMode = 0;
    AddRow("Ann", 4500);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t slow = fork();
    if (slow == 0) {
        close(ready[0]);
        FolderLock lock(SharedPath, LockFor::Writing);
        if (!lock.Held() || write(ready[1], "y", 1) != 1) _exit(1);
        usleep(SlowHolderMilliseconds * 1000);
        std::string rows = std::string("Slo\n8\n6000\nZub+Ora\n10\n5000\nquorquorle\n9\n4000\n"
                                       "S.D.L.\n8\n3000\nYib\n7\n2000\n") + DefaultRows;
        _exit(WriteWholeFile(scores, rows, true) ? 0 : 1);
    }
    ASSERT_GT(slow, 0);
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    std::string errors = CapturedError(SaveSettingsAndHighScores);
    int status = 0;
    ASSERT_EQ(waitpid(slow, &status, 0), slow);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(ReadFile(scores), std::string("Slo\n8\n6000\nZub+Ora\n10\n5000\nAnn\n3\n4500\n"
                                            "quorquorle\n9\n4000\nS.D.L.\n8\n3000\n") + DefaultRows);
}

// The lock of the shared folder is a file of the games group that a player
// outside the group can neither open nor make: only the game's own copies
// can hold it.  The folder itself, which everybody may read and lock, is no
// longer the lock.
TEST_F(FilesOnDisk, PlayersOutsideTheGroupCannotHoldTheSharedLock) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a player outside the group";
    const gid_t GamesGroup = 60;
    MakeSharedFolder();
    ASSERT_EQ(chmod(Root.c_str(), 0755), 0);
    ASSERT_EQ(chmod((Root + "/games").c_str(), 0755), 0);
    ASSERT_EQ(chown(SharedPath.c_str(), 0, GamesGroup), 0);
    ASSERT_EQ(chmod(SharedPath.c_str(), 02775), 0);
    std::string lockFile = SharedPath + ".munchor-lock";
    int outsidersFolder = -1, outsidersLockFile = -1;
    bool outsiderHeldTheGamesLock = true;
    {
        FolderLock member(SharedPath, LockFor::Writing);
        ASSERT_TRUE(member.Held());
        struct stat info;
        ASSERT_EQ(lstat(lockFile.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0660u);
        EXPECT_EQ(info.st_gid, GamesGroup);
        {
            AsOrdinaryPlayer outsider("");
            ASSERT_TRUE(outsider.Active);
            outsidersLockFile = open(lockFile.c_str(), O_RDONLY | O_NONBLOCK);
            EXPECT_EQ(errno, EACCES);
            outsidersFolder = open(SharedPath.c_str(), O_RDONLY | O_DIRECTORY);
            EXPECT_GE(outsidersFolder, 0) << "the folder is readable by everybody";
            EXPECT_EQ(flock(outsidersFolder, LOCK_EX | LOCK_NB), 0);
        }
    }
    EXPECT_EQ(outsidersLockFile, -1);
    EXPECT_NE(access(lockFile.c_str(), F_OK), 0) << "the last holder removed the lock file";
    {
        AsOrdinaryPlayer outsider("");
        ShortLockWait wait(100);
        FolderLock attempt(SharedPath, LockFor::Writing);
        outsiderHeldTheGamesLock = attempt.Held();
    }
    EXPECT_FALSE(outsiderHeldTheGamesLock) << "an outsider may not make the lock file";
    {
        // With the folder locked by the outsider, a member's save goes on.
        ShortLockWait wait(100);
        TestWorld world;
        FindFolders();
        LoadSettingsAndHighScores();
        TheGame->GameMode = 0;
        AddRow("Ann", 4500);
        EXPECT_EQ(CapturedError(SaveSettingsAndHighScores), "");
    }
    close(outsidersFolder);
    EXPECT_EQ(ReadFile(SharedPath + "Munchor5.0.02.HishScores").rfind("Zub+Ora\n10\n5000\nAnn\n3\n4500\n", 0),
              0u);
}

struct UnwritableCase {
    const char* Name;
    bool Settings;    // else the high-score file
    mode_t Mode;
    bool AddARow;
    bool Reported;
};

const UnwritableCase UnwritableCases[] = {
    {"read-only settings", true, 0444, false, false},
    {"unreadable settings", true, 0000, false, false},
    {"read-only high scores", false, 0444, false, false},
    {"unreadable high scores", false, 0000, false, false},
    {"read-only high scores that lose a new row", false, 0444, true, true},
};

// A lock file that a player outside the folder's group could hold (open
// to every user, or owned by such a player, who may open it up at will) is
// never trusted: made again when nobody holds it, refused at once while
// somebody does, the run's row then waiting; either says so on one line.
TEST_F(FilesOnDisk, ALockFileAnOutsiderCouldHoldIsNotTrusted) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the lock file to another user";
    const struct {
        const char* Name;
        mode_t Mode;
        uid_t Owner;
        const char* How;
    } cases[] = {
        {"open to every user", 0666, 0, "open to every user (mode 0666)"},
        {"readable by every user", 0644, 0, "open to every user (mode 0644)"},
        {"owned by an outsider", 0660, AsOrdinaryPlayer::Nobody,
         "owned by user 65534, who is outside the folder's group"},
    };
    std::string scores = SharedPath + "Munchor5.0.02.HishScores", lockFile = SharedPath + ".munchor-lock";
    std::string waiting = Home + "/.local/share/munchor-vesper/Munchor5.0.02.HishScores.waiting";
    for (const auto& c : cases) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (held ? ", held" : ", not held"));
            MakeSharedFolder();
            WriteFile(scores, DefaultRows);
            int fd = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(fchmod(fd, c.Mode), 0);
            ASSERT_EQ(fchown(fd, c.Owner, -1), 0);
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            pid_t holder = -1;
            if (held) {
                holder = fork();
                if (holder == 0) {
                    if (flock(fd, LOCK_EX) != 0 || write(ready[1], "y", 1) != 1) _exit(1);
                    for (;;) pause();
                }
                char got = 0;
                ASSERT_EQ(read(ready[0], &got, 1), 1);
            }
            close(ready[0]);
            close(ready[1]);
            close(fd);
            std::string errors;
            {
                TestWorld world;
                FindFolders();
                errors = CapturedError(LoadSettingsAndHighScores);
                TheGame->GameMode = 0;
                AddRow("Ann", 99999);
                errors += CapturedError(SaveSettingsAndHighScores);
            }
            if (holder > 0) {
                kill(holder, SIGKILL);
                waitpid(holder, nullptr, 0);
            }
            if (held) {
                EXPECT_EQ(errors, "Could not save the high scores: " + scores + ": could not lock " +
                                      lockFile + ": " + c.How + ", so the game does not take it" +
                                      WaitLine(waiting));
                EXPECT_EQ(ReadFile(scores), DefaultRows);
                EXPECT_EQ(ReadFile(waiting), "1\nAnn\n3\n99999\n0\n");
            } else {
                EXPECT_EQ(errors, lockFile + ": " + c.How + "; the game made it again\n");
                EXPECT_EQ(ReadFile(scores).rfind("Ann\n3\n99999\n", 0), 0u);
            }
            std::string clear = "rm -rf '" + Root + "/games' '" + Home + "/.local'";
            ASSERT_EQ(system(clear.c_str()), 0);
        }
    }
}

// A file its owner made read-only or unreadable is one the player may not
// write: it stays byte for byte, and only a lost new row is worth a line.
TEST_F(FilesOnDisk, FilesThePlayerMayNotWriteAreKeptByteForByte) {
    const std::string original = "3\n2\n0\n0\n7\n9\nnot quite a table\n";
    for (const UnwritableCase& c : UnwritableCases) {
        TestWorld world;
        FindFolders();
        std::string folder = c.Settings ? TheUserFolders->ApplicationDataFolder
                                        : TheUserFolders->SharedDocumentsFolder;
        std::string path = folder + (c.Settings ? "Munchor5.0.02.config" : "Munchor5.0.02.HishScores");
        WriteFile(path, original);
        ASSERT_EQ(chmod(path.c_str(), c.Mode), 0);
        std::string errors;
        {
            AsOrdinaryPlayer player(Root);
            LoadSettingsAndHighScores();
            TheGame->GameMode = 0;
            if (c.AddARow) AddRow("Ann", 99999);
            errors = CapturedError(SaveSettingsAndHighScores);
        }
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(ReadFile(path), original) << c.Name;
        EXPECT_EQ(FilesIn(folder).size(), 1u) << c.Name << ": no temporary file";
        if (c.Reported) {
            EXPECT_EQ(errors.rfind("Could not save the high scores: " + path, 0), 0u) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        } else {
            EXPECT_EQ(errors, "") << c.Name;
        }
        std::string other = c.Settings ? std::string(TheUserFolders->SharedDocumentsFolder) + "Munchor5.0.02.HishScores"
                                       : std::string(TheUserFolders->ApplicationDataFolder) + "Munchor5.0.02.config";
        EXPECT_NE(ReadFile(other), "") << c.Name << ": the other file is written";
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_EQ(unlink(other.c_str()), 0);
    }
}

// A settings folder whose path with a file's name is longer than the system
// allows: the folder is there, its files cannot be named.
std::string FolderOfLongPath(const std::string& root) {
    std::string path = root;
    const std::string part(200, 'x');
    while (path.size() + part.size() + 1 + std::strlen("/munchor-vesper/") < 4090) {
        path += "/" + part;
        if (mkdir(path.c_str(), 0755) != 0) return "";
    }
    path += "/" + std::string(4090 - path.size() - std::strlen("/munchor-vesper/"), 'y');
    return mkdir(path.c_str(), 0755) == 0 ? path : "";
}

struct FailedSaveCase {
    const char* Name;
    bool LongPath;       // else a folder in the file's place
    const char* File;    // in the settings folder
    void (*Save)();
    const char* Line;    // the line's start, before the file's path
    const char* Reason;  // after it
};

const FailedSaveCase FailedSaveCases[] = {
    {"a folder for the window file", false, "Munchor5.0.02.window", SaveWindowChoice,
     "Could not save the window size: ", ": Is a directory"},
    {"a folder for the settings file", false, "Munchor5.0.02.config", SaveSettingsAndHighScores,
     "Could not save the settings: ", ": Is a directory"},
    {"a settings path too long", true, "Munchor5.0.02.config", SaveSettingsAndHighScores,
     "Could not save the settings: ", ": File name too long"},
    {"a window path too long", true, "Munchor5.0.02.window", SaveWindowChoice,
     "Could not save the window size: ", ": File name too long"},
};

// Every save that fails says so on one line: the file and the reason.
TEST_F(FilesOnDisk, EverySaveThatFailsSaysSoOnOneLine) {
    for (const FailedSaveCase& c : FailedSaveCases) {
        SCOPED_TRACE(c.Name);
        std::string config = Root + "/config";
        ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
        if (c.LongPath) {
            std::string longFolder = FolderOfLongPath(config);
            ASSERT_NE(longFolder, "");
            setenv("XDG_CONFIG_HOME", longFolder.c_str(), 1);
        } else {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        }
        TestWorld world;
        FindFolders();
        std::string folder = TheUserFolders->ApplicationDataFolder;
        ASSERT_NE(folder, "");
        std::string path = folder + c.File;
        ASSERT_GE(path.size(), 4096u * c.LongPath);
        if (!c.LongPath) ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        std::string errors = CapturedError(c.Save);
        EXPECT_EQ(errors, c.Line + path + c.Reason + "\n");
        if (!c.LongPath) EXPECT_TRUE(IsFolder(path));
        unsetenv("XDG_CONFIG_HOME");
        std::string clear = "rm -rf '" + config + "' '" + Home + "/.local'";
        ASSERT_EQ(system(clear.c_str()), 0);
    }
}

// Saves with a file size limit of 4 bytes, SIGXFSZ at its default of ending
// the process, and exits normally when the save returns.  The game's lines
// go through a pipe, which knows no size limit, and are passed on once the
// limit is lifted.
void SaveUnderATinyFileSizeLimit() {
    signal(SIGXFSZ, SIG_DFL);
    int lines[2];
    if (pipe(lines) != 0) exit(2);
    int err = dup(2);
    dup2(lines[1], 2);
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit tiny = before;
    tiny.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &tiny);
    SaveSettingsAndHighScores();
    setrlimit(RLIMIT_FSIZE, &before);
    fflush(stderr);
    dup2(err, 2);
    close(lines[1]);
    char text[1024];
    ssize_t got = read(lines[0], text, sizeof text - 1);
    text[got > 0 ? got : 0] = 0;
    fprintf(stderr, "%sthe game goes on\n", text);
}

// Over a file size limit the save fails like any other: the old files stay
// whole, no temporary file is left, a line says so and the game goes on to
// end normally (rather than being killed by SIGXFSZ).
TEST_F(FilesOnDisk, FileSizeLimitFailsTheSaveAndTheGameEndsNormally) {
    TestWorld world;
    FindFolders();
    std::string settingsFolder = TheUserFolders->ApplicationDataFolder;
    std::string scoresFolder = TheUserFolders->SharedDocumentsFolder;
    WriteFile(settingsFolder + "Munchor5.0.02.config", "0\n0\n0\n0\n0\n0\n");
    WriteFile(scoresFolder + "Munchor5.0.02.HishScores", "Old\n1\n1\n");
    TheGame->GameMode = 0;
    AddRow("Ann", 99999);
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The death test's child is a fresh run of this test with a temporary
    // folder of its own, which it removes before it ends.
    EXPECT_EXIT(
        {
            SaveUnderATinyFileSizeLimit();
            Temp.Remove();
            exit(0);
        },
        testing::ExitedWithCode(0),
        "Could not save the settings: .*File too large\n"
        "Could not save the high scores: .*File too large\n"
        "the game goes on");
    EXPECT_EQ(ReadFile(settingsFolder + "Munchor5.0.02.config"), "0\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(ReadFile(scoresFolder + "Munchor5.0.02.HishScores"), "Old\n1\n1\n");
    EXPECT_EQ(FilesIn(settingsFolder), std::vector<std::string>{"Munchor5.0.02.config"});
    EXPECT_EQ(FilesIn(scoresFolder), std::vector<std::string>{"Munchor5.0.02.HishScores"});
}

// Makes a file look untouched for the given number of seconds.
void Age(const std::string& path, time_t seconds) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Temporary files that an interrupted save left behind an hour ago or more
// go at the next save in that folder; a fresh one, which another copy may
// be about to rename, links and other players' files named like them stay.
TEST_F(FilesOnDisk, StaleTemporaryFilesOfThePlayerAreRemoved) {
    TestWorld world;
    FindFolders();
    std::string folder = TheUserFolders->ApplicationDataFolder;
    std::string target = Root + "/not-the-games";
    WriteFile(target, "keep\n");
    WriteFile(folder + ".munchor-save-a1B2c3", "1\n");
    Age(folder + ".munchor-save-a1B2c3", 2 * 60 * 60);
    WriteFile(folder + ".munchor-save-d4E5f6", "1\n");
    Age(folder + ".munchor-save-d4E5f6", 60 * 60 + 5);
    WriteFile(folder + ".munchor-save-live01", "another copy's save\n");
    Age(folder + ".munchor-save-live01", 60 * 60 - 60);
    WriteFile(folder + ".munchor-save-live02", "another copy's save\n");
    ASSERT_EQ(symlink(target.c_str(), (folder + ".munchor-save-link").c_str()), 0);
    Age(folder + ".munchor-save-link", 2 * 60 * 60);
    WriteFile(folder + "munchor-save-notes", "mine\n");
    Age(folder + "munchor-save-notes", 2 * 60 * 60);
    std::vector<std::string> expected = {".munchor-save-link", ".munchor-save-live01",
                                         ".munchor-save-live02", "Munchor5.0.02.config",
                                         "munchor-save-notes"};
    if (geteuid() == 0) {
        WriteFile(folder + ".munchor-save-theirs", "2\n");
        Age(folder + ".munchor-save-theirs", 2 * 60 * 60);
        ASSERT_EQ(chown((folder + ".munchor-save-theirs").c_str(), AsOrdinaryPlayer::Nobody,
                        AsOrdinaryPlayer::Nobody), 0);
        expected.insert(expected.begin() + 3, ".munchor-save-theirs");
    }
    SaveSettingsAndHighScores();
    std::vector<std::string> left = FilesIn(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadFile(target), "keep\n");
    EXPECT_EQ(ReadFile(folder + ".munchor-save-live02"), "another copy's save\n");
}

// A shared folder that everybody may write, with the sticky bit: a player
// may not rename over another player's file there, so the file is rewritten
// in place when the player may write it (here through its group), and a
// save that cannot happen says so on one line.
TEST_F(FilesOnDisk, StickySharedFolderRewritesAnotherPlayersFileInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second player";
    MakeSharedFolder();
    ASSERT_EQ(chmod((Root + "/games").c_str(), 0755), 0);
    ASSERT_EQ(chmod(Root.c_str(), 0755), 0);
    ASSERT_EQ(chmod(SharedPath.c_str(), 01777), 0);
    std::string scores = SharedPath + "Munchor5.0.02.HishScores";
    {
        TestWorld world;
        FindFolders();
        ASSERT_STREQ(TheUserFolders->SharedDocumentsFolder, SharedPath.c_str());
        LoadSettingsAndHighScores();
        TheGame->GameMode = 0;
        AddRow("Root", 4500);
        SaveSettingsAndHighScores();
    }
    ASSERT_EQ(chown(scores.c_str(), 0, AsOrdinaryPlayer::Nobody), 0);  // the players' group
    std::string afterRoot = ReadFile(scores);
    ASSERT_EQ(afterRoot.rfind("Zub+Ora\n10\n5000\nRoot\n3\n4500\n", 0), 0u) << afterRoot;

    for (mode_t mode : {mode_t(0664), mode_t(0644)}) {
        ASSERT_EQ(chmod(scores.c_str(), mode), 0);
        std::string before = ReadFile(scores);
        std::string errors;
        {
            TestWorld world;
            AsOrdinaryPlayer player("");
            ASSERT_TRUE(player.Active);
            FindFolders();
            ASSERT_STREQ(TheUserFolders->SharedDocumentsFolder, SharedPath.c_str());
            LoadSettingsAndHighScores();
            TheGame->GameMode = 0;
            AddRow("Nob", 3500);
            errors = CapturedError(SaveSettingsAndHighScores);
        }
        struct stat info;
        ASSERT_EQ(stat(scores.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u) << "still root's file";
        if (mode == 0664) {
            EXPECT_EQ(errors, "");
            EXPECT_EQ(ReadFile(scores).rfind("Zub+Ora\n10\n5000\nRoot\n3\n4500\nquorquorle\n9\n4000\n"
                                             "Nob\n3\n3500\nS.D.L.\n8\n3000\n", 0), 0u)
                << ReadFile(scores);
        } else {
            EXPECT_EQ(ReadFile(scores), before);
            EXPECT_EQ(errors.rfind("Could not save the high scores: " + scores, 0), 0u) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        }
        EXPECT_EQ(FilesIn(SharedPath), std::vector<std::string>{"Munchor5.0.02.HishScores"});
    }
}

}  // namespace
