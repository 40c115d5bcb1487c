// Saving the files whenever they change, as the game does where a page can
// be closed at any moment: an option changed is saved at once and an
// unchanged one never rewritten; a high-score row is saved once its name
// is done, ranked into the file as another copy left it, and never added
// twice however often the game saves afterwards.  Every test works in its
// own temporary folder with HOME and the XDG variables pointing into it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FrontEnd.h"
#include "PlayerHome.h"
#include "SavedFiles.h"
#include "TempFolder.h"
#include "TestWorld.h"

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

const char* const DefaultRows =
    "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n";

class SavedOnEachChange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        std::string home = Temp.Path + "/home";
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        Player.reset(new PlayerHome(home, Temp.Path));
        World.reset(new TestWorld());
        TheUserFolders = Folders = new UserFolders();
        Settings = std::string(Folders->ApplicationDataFolder) + SettingsFileName;
        Scores = std::string(Folders->SharedDocumentsFolder) + HighScoreFileName;
        TheGame->GameMode = 0;
    }

    void TearDown() override {
        World.reset();
        delete Folders;
        TheUserFolders = nullptr;
        Player.reset();
        ASSERT_TRUE(Temp.Remove());
    }

    // A finished game of mode 0 ranked as the game over does, its name typed
    // while the name entry shows; the screen then goes to the table.
    void AddRow(const char* name, Uint32 score, bool nameDone = true) {
        TheTiles->Score = score;
        TheTiles->Level = 3;
        InsertHighScore();
        ASSERT_LT(TheGame->NewHighScoreRank, HighScoreRows) << name << " takes a row";
        TheGame->ScreenToDisplay = ScreenId::NameInputScreen;
        SaveChangedFiles();
        std::strcpy(TheGame->HighScoreNames[0][TheGame->NewHighScoreRank], name);
        SaveChangedFiles();
        if (nameDone) TheGame->ScreenToDisplay = ScreenId::HighScoresScreen;
    }

    TempFolder Temp{"munchor-each-change"};
    std::unique_ptr<PlayerHome> Player;
    std::unique_ptr<TestWorld> World;
    UserFolders* Folders = nullptr;
    std::string Settings, Scores;
};

TEST_F(SavedOnEachChange, AnOptionIsSavedWhenItChangesAndOnlyThen) {
    WriteFile(Settings, "0\n1\n1\n1\n64\n64\n");
    LoadSettingsAndHighScores();
    // A file of another form that reads as the same options is no change.
    WriteFile(Settings, "0\n1\n1\n1\n64\n64\nkept while nothing changes\n");
    SaveChangedFiles();
    EXPECT_EQ(ReadFile(Settings), "0\n1\n1\n1\n64\n64\nkept while nothing changes\n");

    StepOption(GameSpeedLine, InputRight);
    SaveChangedFiles();
    EXPECT_EQ(ReadFile(Settings), "0\n2\n1\n1\n64\n64\n");

    std::remove(Settings.c_str());
    SaveChangedFiles();
    EXPECT_FALSE(Exists(Settings)) << "saved again though nothing changed since";

    StepTableMode(InputRight);  // the table shown on the high-score screen is an option too
    SaveChangedFiles();
    EXPECT_EQ(ReadFile(Settings), "1\n2\n1\n1\n64\n64\n");
    EXPECT_FALSE(Exists(Scores)) << "the tables did not change";
}

TEST_F(SavedOnEachChange, ARowIsSavedOnceItsNameIsDone) {
    LoadSettingsAndHighScores();
    AddRow("Ann", 4500, false);
    EXPECT_FALSE(Exists(Scores)) << "saved while the name was being typed";
    TheGame->ScreenToDisplay = ScreenId::HighScoresScreen;
    SaveChangedFiles();
    EXPECT_EQ(ReadFile(Scores), std::string("Zub+Ora\n10\n5000\nAnn\n3\n4500\nquorquorle\n9\n4000\n") +
                                    "S.D.L.\n8\n3000\nYib\n7\n2000\n" + DefaultRows);
}

// Another copy of the game (another tab) saves its own row between this
// copy's saves: every save ranks only the rows added since the last one, so
// each row stands once, also after the save at exit.
TEST_F(SavedOnEachChange, RowsOfAnotherCopyStayAndNoRowIsAddedTwice) {
    LoadSettingsAndHighScores();
    AddRow("Ann", 4500);
    SaveChangedFiles();
    WriteFile(Scores, std::string("Eve\n9\n9999\nZub+Ora\n10\n5000\nAnn\n3\n4500\n") +
                          "quorquorle\n9\n4000\nS.D.L.\n8\n3000\n" + DefaultRows);
    SaveChangedFiles();
    AddRow("Bob", 3500);
    SaveChangedFiles();
    SaveChangedFiles();
    const std::string expected = std::string("Eve\n9\n9999\nZub+Ora\n10\n5000\nAnn\n3\n4500\n") +
                                 "quorquorle\n9\n4000\nBob\n3\n3500\n" + DefaultRows;
    EXPECT_EQ(ReadFile(Scores), expected);
    SaveSettingsAndHighScores();
    EXPECT_EQ(ReadFile(Scores), expected) << "after the save at exit";
}

// A stored table that cannot be read whole (a line far too long) goes
// through the same reader as at start-up: the row is still saved over it.
TEST_F(SavedOnEachChange, ABrokenStoredTableStillTakesTheRow) {
    LoadSettingsAndHighScores();
    WriteFile(Scores, "Eve\n9\n9999\n" + std::string(5000, '7') + "\n");
    AddRow("Ann", 4500);
    SaveChangedFiles();
    std::string text = ReadFile(Scores);
    EXPECT_EQ(text.substr(0, 38), "Eve\n9\n9999\nAnn\n3\n4500\n77777777777\n0\n0\n");
}

// A row whose save fails (the table's place taken by a folder) stays this
// run's: the save is not tried again at every frame, but at the next save
// (an option's), and once the table can be written the row is in it.
TEST_F(SavedOnEachChange, AFailedSaveIsTriedAgainAtTheNextSaveNotEveryFrame) {
    ASSERT_EQ(mkdir(Scores.c_str(), 0755), 0);
    AddRow("Ann", 4500);
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 5; frame++) SaveChangedFiles();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "Could not save the high scores: " + Scores + ": not a plain file\n");
    ASSERT_EQ(rmdir(Scores.c_str()), 0);
    SaveChangedFiles();
    EXPECT_FALSE(Exists(Scores)) << "not at a frame without a save";
    TheGame->GameSpeed = 2;  // an option's save
    SaveChangedFiles();
    EXPECT_EQ(ReadFile(Scores).rfind("Zub+Ora\n10\n5000\nAnn\n3\n4500\n", 0), 0u);
}

}  // namespace
