// Rows waiting in the player's own folder for the shared table go into it
// at most once, whatever fails and wherever the run dies on the way: each
// case makes one step of a save fail (a full disk, a file the player cannot
// replace) or ends the run there as a crash would, then two more runs
// start, show the tables and save.  After every run no row is in the shared
// table twice and the tables shown hold each row once; after the last, every
// row is in the shared table exactly once and nothing of the move is left.
// Each run is a process of its own, so that one can die in the middle.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CaseName.h"
#include "Files.h"
#include "FrontEnd.h"
#include "PlayerHome.h"
#include "SavedFiles.h"
#include "TempFolder.h"
#include "TestWorld.h"

namespace {

const char* const Others = "Eve\n9\n9000\nZed\n1\n100\nZed\n1\n90\nZed\n1\n80\nZed\n1\n70\n";
const char* const DefaultRows =
    "Zub+Ora\n10\n5000\nquorquorle\n9\n4000\nS.D.L.\n8\n3000\nYib\n7\n2000\nYou!\n6\n1000\n";
const char* const Waiting = "2\nAnn\n4\n4500\nBob\n3\n3500\n0\n";
const char* const Moved = "Eve\n9\n9000\nAnn\n4\n4500\nBob\n3\n3500\nZed\n1\n100\nZed\n1\n90\n";
const char* const TableEnd = "games/munchor-vesper/Munchor5.0.02.HishScores";

struct FaultCase {
    const char* Name;
    FileStep Step;
    const char* PathEnd;  // the file the step works on
    int Error;            // 0: the run dies there
    int Runs;             // how many runs in a row meet the fault
    const char* Line;     // what the first run says ("" for none)
};

const FaultCase FaultCases[] = {
    {"killed as the rows are marked as moving", FileStep::Rename, ".waiting.moving", 0, 1, ""},
    {"killed as the waiting file is emptied", FileStep::Rename, ".waiting", 0, 1, ""},
    {"killed as the table is replaced", FileStep::Rename, TableEnd, 0, 1, ""},
    {"killed as the mark goes", FileStep::Remove, ".waiting.moving", 0, 1, ""},
    {"disk full marking the rows", FileStep::Sync, ".waiting.moving", ENOSPC, 1,
     "The rows waiting in @.waiting stay there, not moved into ^: @.waiting.moving: No space left on device\n"},
    {"disk full emptying the waiting file", FileStep::Sync, ".waiting", ENOSPC, 1,
     "The rows waiting in @.waiting stay there, not moved into ^: @.waiting: No space left on device\n"},
    {"disk full writing the table", FileStep::Sync, TableEnd, ENOSPC, 1,
     "Could not save the high scores: ^: No space left on device\n"},
    {"the mark cannot be removed", FileStep::Remove, ".waiting.moving", EIO, 1, ""},
    {"a waiting file the player cannot replace", FileStep::MayReplace, ".waiting", EACCES, 2,
     "The rows waiting in @.waiting stay there, not moved into ^: @.waiting: the player may not "
     "replace it\n"},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.Name; }

const FaultCase* Fault = nullptr;

bool EndsWith(const std::string& text, const char* end) {
    size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

int Inject(FileStep step, const std::string& path) {
    if (step != Fault->Step || !EndsWith(path, Fault->PathEnd)) return 0;
    if (!Fault->Error) raise(SIGKILL);
    return Fault->Error;
}

int Count(const std::string& text, const std::string& row) {
    int count = 0;
    for (size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + 1)) count++;
    return count;
}

std::string Replaced(std::string text, const std::string& mark, const std::string& with) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

class WaitingRowsMove : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.Ok());
        Home = Temp.Path + "/home";
        Own = Home + "/.local/share/munchor-vesper/";
        ASSERT_EQ(system(("mkdir -p '" + Own + "'").c_str()), 0);
        Player.reset(new PlayerHome(Home, Temp.Path));
        ASSERT_TRUE(Player->MakeSharedFolder());
        Table = Player->SharedPath + "Munchor5.0.02.HishScores";
        WriteFile(Table, std::string(Others) + DefaultRows);
        WriteFile(Own + "Munchor5.0.02.HishScores.waiting", Waiting);
    }
    void TearDown() override {
        Player.reset();
        ASSERT_TRUE(Temp.Remove());
    }

    // One run: start, show the tables (kept in shown), exit.  Its status as
    // waitpid gives it; what it wrote on stderr in said.
    int Run(bool faulty, std::string& shown, std::string& said) {
        std::string shownPath = Temp.Path + "/shown", saidPath = Temp.Path + "/said";
        fflush(stderr);
        pid_t run = fork();
        if (run == 0) {
            if (!freopen(saidPath.c_str(), "w", stderr)) _exit(3);
            if (faulty) FileStepFault = Inject;
            TestWorld world;
            UserFolders folders;
            TheUserFolders = &folders;
            LoadSettingsAndHighScores();
            WriteFile(shownPath, FormatHighScoresText());
            SaveSettingsAndHighScores();
            fflush(stderr);
            _exit(0);
        }
        int status = -1;
        waitpid(run, &status, 0);
        shown = ReadFile(shownPath);
        said = ReadFile(saidPath);
        return status;
    }

    TempFolder Temp{"munchor-waiting"};
    std::unique_ptr<PlayerHome> Player;
    std::string Home, Own, Table;
};

TEST_P(WaitingRowsMove, PutsEachRowInTheTableOnce) {
    const FaultCase& c = GetParam();
    Fault = &c;
    const int Runs = 3;
    for (int run = 0; run < Runs; run++) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        std::string shown, said;
        int status = Run(run < c.Runs, shown, said);
        if (run == 0 && !c.Error)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "died at that step";
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
        std::string table = ReadFile(Table);
        for (const char* row : {"Ann\n4\n4500\n", "Bob\n3\n3500\n"}) {
            EXPECT_LE(Count(table, row), 1) << row << " in\n" << table;
            EXPECT_EQ(Count(shown, row), 1) << row << " shown in\n" << shown;
        }
        EXPECT_EQ(Count(said, ": \n"), 0) << "every line names its reason:\n" << said;
        if (run == 0)
            EXPECT_EQ(said, Replaced(Replaced(c.Line, "@", Own + "Munchor5.0.02.HishScores"), "^", Table));
        else if (run >= c.Runs)
            EXPECT_EQ(said, "") << "a run after the fault settles it without a word";
        if (run < c.Runs && c.Step == FileStep::MayReplace)
            EXPECT_EQ(ReadFile(Own + "Munchor5.0.02.HishScores.waiting"), Waiting) << "never merged";
    }
    EXPECT_EQ(ReadFile(Table), std::string(Moved) + DefaultRows);
    EXPECT_EQ(ReadFile(Own + "Munchor5.0.02.HishScores.waiting"), "0\n0\n");
    struct stat info;
    EXPECT_NE(lstat((Own + "Munchor5.0.02.HishScores.waiting.moving").c_str(), &info), 0)
        << "the mark is gone";
}

INSTANTIATE_TEST_SUITE_P(Faults, WaitingRowsMove, ::testing::ValuesIn(FaultCases), CaseName());

}  // namespace
