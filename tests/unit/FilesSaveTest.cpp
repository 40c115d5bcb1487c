// The two saved files on disk: which folders are chosen (XDG variables set,
// unset or empty; the shared games folder when it may be written), a first
// run, saving that never loses the old file, and the shared folder's
// refusal to follow a symbolic link.  Every test works in its own temporary
// folder with HOME and the XDG variables pointing into it.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Platform.h"
#include "SavedFiles.h"
#include "TestWorld.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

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
class AsOrdinaryPlayer {
public:
    explicit AsOrdinaryPlayer(const std::string& tree) {
        if (geteuid() != 0) return;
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

private:
    static const uid_t Nobody = 65534;
};

const char* const DefaultRows =
    "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n";

// A temporary home with the environment pointing into it; everything is
// put back afterwards.
class FilesOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/munchor-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Root = pattern;
        Home = Root + "/home";
        ASSERT_EQ(mkdir(Home.c_str(), 0755), 0);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = getenv(name);
            Saved.push_back({name, value != nullptr, value ? value : ""});
        }
        setenv("HOME", Home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        SavedShared = SharedGamesFolder;
        SharedPath = Root + "/games/munchor-vesper/";
        SharedGamesFolder = SharedPath.c_str();  // absent until a test makes it
    }

    void TearDown() override {
        for (const SavedVariable& v : Saved) {
            if (v.WasSet)
                setenv(v.Name, v.Value.c_str(), 1);
            else
                unsetenv(v.Name);
        }
        SharedGamesFolder = SavedShared;
        delete Made;
        TheUserFolders = nullptr;
        std::string command = "chmod -R u+rwx '" + Root + "' && rm -rf '" + Root + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    void MakeSharedFolder() {
        ASSERT_EQ(mkdir((Root + "/games").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(SharedPath.c_str(), 0775), 0);
    }

    // The folders as the game finds them at start-up (after the test world,
    // which clears TheUserFolders).
    void FindFolders() {
        delete Made;
        testing::internal::CaptureStdout();
        TheUserFolders = Made = new UserFolders();
        Messages = testing::internal::GetCapturedStdout();
    }

    struct SavedVariable {
        const char* Name;
        bool WasSet;
        std::string Value;
    };
    std::vector<SavedVariable> Saved;
    UserFolders* Made = nullptr;
    const char* SavedShared = nullptr;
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
        std::strcpy(TheGame->HighScoreNames[0][3], "Nyx");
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

TEST_F(FilesOnDisk, SharedFolderNeverFollowsALinkAtTheHighScorePath) {
    MakeSharedFolder();
    TestWorld world;
    FindFolders();
    ASSERT_STREQ(TheUserFolders->SharedDocumentsFolder, SharedPath.c_str());
    std::string privateFile = Root + "/someone-elses-secret";
    WriteFile(privateFile, "Mallory\n1\n999999\n");
    std::string scores = SharedPath + "Munchor5.0.02.HishScores";
    ASSERT_EQ(symlink(privateFile.c_str(), scores.c_str()), 0);

    LoadSettingsAndHighScores();
    EXPECT_STREQ(TheGame->HighScoreNames[0][0], "Zub+Ora") << "the link was not read";

    SaveSettingsAndHighScores();
    EXPECT_EQ(ReadFile(privateFile), "Mallory\n1\n999999\n") << "the link was not written through";
    struct stat info;
    ASSERT_EQ(lstat(scores.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0664u);
    EXPECT_EQ(ReadFile(scores), std::string(DefaultRows) + DefaultRows);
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

}  // namespace
