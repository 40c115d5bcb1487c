// The store's rules on both sides, SQLite and PostgreSQL: one game per
// ticket, a job verified once however many workers take, a dead worker's job
// going to another after its lease, ranking and the precomputed table, and
// refusals that keep nothing.  The PostgreSQL cases run when
// WORLD_TEST_POSTGRES names a private cluster (private_postgres.py).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <thread>

#include "Store.h"

namespace {
// One fixed clock for every call, so the lease times below are exact offsets from it.
const int64_t Lease = 30000, Now = 1800000000000;

// Each test runs once per backend named by the parameter, against a database of its own.
class StoreTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            // mkdtemp replaces the six X's with a unique name and creates the folder.
            char folder[] = "/tmp/world-store-XXXXXX";
            ASSERT_NE(mkdtemp(folder), nullptr);
            Folder = folder;
            Address = Folder + "/world.sqlite";
        } else {
            const char* cluster = getenv("WORLD_TEST_POSTGRES");
            if (!cluster) GTEST_SKIP() << "no private PostgreSQL (ctest runs these through private_postgres.py)";
            // A database of its own for each test.
            static std::atomic<int> made{0};
            std::string name = "store_" + std::to_string(getpid()) + "_" + std::to_string(made++);
            pqxx::connection admin(cluster);
            pqxx::nontransaction work(admin);
            work.exec("CREATE DATABASE " + name);
            Address = cluster;
            // Swaps the database in the cluster address: the 10 characters "/postgres?" become,
            // say, "/store_4711_0?", so the address must name the postgres database and carry a
            // query part.
            Address.replace(Address.find("/postgres?"), 10, "/" + name + "?");
        }
        Data = Open();
    }
    void TearDown() override {
        Data.reset();
        // Closes the store before removing the SQLite folder; PostgreSQL runs leave Folder empty.
        if (!Folder.empty()) system(("rm -rf " + Folder).c_str());
    }
    // Each call opens a new connection and migrates it, as a separately started server would.
    std::unique_ptr<Store> Open() {
        std::unique_ptr<Store> store = OpenStore(Address);
        store->Migrate();
        return store;
    }

    static Job MakeJob(const std::string& ticket, Uint8 mode = 0, const std::string& replay = "replay bytes") {
        Job job;
        job.TicketId = ticket;
        job.Name = "VESPER";
        job.GameMode = mode;
        job.GameSpeed = 1;
        job.Replay = replay;
        // Equal replay text gives equal digests, the case the tests below expect AddJob to answer
        // with SameGameAgain.
        job.ReplayDigest = Sha256Hex(replay);
        job.SubmittedMs = Now;
        return job;
    }
    // Queues, takes and accepts one game; its verdict.
    JobVerdict Rank(const std::string& ticket, Uint32 score, Uint8 mode = 0) {
        // Expects the taken job to be the one just added, so it needs an empty queue; the accepted
        // game has the given score, level 3, 1200 frames and the line "verified".
        int64_t id;
        EXPECT_EQ(Data->AddJob(MakeJob(ticket, mode, "replay of " + ticket), id), AddResult::Added);
        Job job;
        EXPECT_TRUE(Data->TakeJob("worker", Now, Lease, job));
        EXPECT_EQ(job.Id, id);
        EXPECT_TRUE(Data->AcceptJob(id, "worker", {score, 3, 1200, "verified"}, Now));
        return Data->ReadVerdict(id);
    }
    nlohmann::json Table(Uint8 mode) { return nlohmann::json::parse(Data->ReadTable(mode).Body); }

    std::string Folder, Address;
    std::unique_ptr<Store> Data;
};

TEST_P(StoreTest, AcceptedGameIsRankedIntoItsModesTable) {
    TableSnapshot empty = Data->ReadTable(0);
    // A mode with no accepted games still gives a parseable table with an empty rows array.
    EXPECT_EQ(nlohmann::json::parse(empty.Body)["rows"].size(), 0u);

    JobVerdict first = Rank("t1", 4520);
    EXPECT_EQ(first.State, JobState::Accepted);
    EXPECT_EQ(first.Score, 4520u);
    EXPECT_EQ(first.Rank, 1);
    EXPECT_EQ(first.Ranked, 1);
    // Ranked above: a higher score, and an equal one (a new score goes above
    // an equal one, as in the game's own tables); below: a lower one.
    EXPECT_EQ(Rank("t2", 9000).Rank, 1);
    // t3 ties t1 at 4520 and goes above it, so the order is t2, t3, t1 and t3 ranks 2.
    EXPECT_EQ(Rank("t3", 4520).Rank, 2);
    JobVerdict last = Rank("t4", 100);
    // Ranked counts the mode's ranked games, here all four of mode 0.
    EXPECT_EQ(last.Rank, 4);
    EXPECT_EQ(last.Ranked, 4);
    EXPECT_EQ(Rank("c1", 50, 1).Rank, 1);  // the other mode's table is its own

    nlohmann::json rows = Table(0)["rows"];
    ASSERT_EQ(rows.size(), 4u);
    std::vector<Uint32> scores;
    for (auto& row : rows) scores.push_back(row["score"]);
    EXPECT_EQ(scores, (std::vector<Uint32>{9000, 4520, 4520, 100}));
    // Job ids run 1, 2, 3 in order of adding, so id 3 is t3, which the table lists second.
    EXPECT_EQ(rows[1]["replay"], Data->ReadVerdict(3).ReplayId);  // t3, the newer 4520
    EXPECT_EQ(rows[0]["name"], "VESPER");
    // Speed 1, as MakeJob sets it, shows as "normal" in the table.
    EXPECT_EQ(rows[0]["speed"], "normal");
    EXPECT_EQ(rows[0]["rank"], 1);
    // The ETag changes with the table's contents.
    EXPECT_NE(Data->ReadTable(0).ETag, empty.ETag);

    std::string bytes;
    ASSERT_TRUE(Data->ReadReplay(first.ReplayId, bytes));
    EXPECT_EQ(bytes, "replay of t1");
    EXPECT_FALSE(Data->ReadReplay(first.ReplayId + 1000, bytes));
}

TEST_P(StoreTest, TableKeepsTheTopRowsOnly) {
    // Scores run from 1000 to 1000 + TableRows + 4; the five lowest, 1000 to 1004, fall off,
    // leaving 1005 last.
    for (int i = 0; i < TableRows + 5; i++) Rank("t" + std::to_string(i), Uint32(1000 + i));
    nlohmann::json rows = Table(0)["rows"];
    ASSERT_EQ(rows.size(), size_t(TableRows));
    EXPECT_EQ(rows[0]["score"], 1000 + TableRows + 4);
    EXPECT_EQ(rows[TableRows - 1]["score"], 1005);
}

TEST_P(StoreTest, OneGamePerTicketButARetryFindsItsFirstSubmission) {
    int64_t first, again, other;
    EXPECT_EQ(Data->AddJob(MakeJob("t1", 0, "game A"), first), AddResult::Added);
    EXPECT_EQ(Data->AddJob(MakeJob("t1", 0, "game A"), again), AddResult::SameGameAgain);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Data->AddJob(MakeJob("t1", 0, "game B"), other), AddResult::TicketUsed);
    Job job;
    ASSERT_TRUE(Data->TakeJob("worker", Now, Lease, job));
    EXPECT_FALSE(Data->TakeJob("worker", Now, Lease, job));  // one job queued, not three
    // A refused game keeps its ticket used.
    ASSERT_TRUE(Data->RefuseJob(first, "worker", "replay used debug mode"));
    EXPECT_EQ(Data->AddJob(MakeJob("t1", 0, "game B"), other), AddResult::TicketUsed);
}

TEST_P(StoreTest, RefusedGameKeepsItsLineAndNothingElse) {
    int64_t id;
    Data->AddJob(MakeJob("t1"), id);
    Job job;
    ASSERT_TRUE(Data->TakeJob("worker", Now, Lease, job));
    EXPECT_EQ(job.Replay, "replay bytes");
    ASSERT_TRUE(Data->RefuseJob(id, "worker", "claims score 4520, plays to 4390 at frame 18,233"));
    JobVerdict verdict = Data->ReadVerdict(id);
    EXPECT_EQ(verdict.State, JobState::Refused);
    EXPECT_EQ(verdict.Line, "claims score 4520, plays to 4390 at frame 18,233");
    EXPECT_EQ(Table(0)["rows"].size(), 0u);
    std::string bytes;
    EXPECT_FALSE(Data->ReadReplay(1, bytes));
    EXPECT_FALSE(Data->AcceptJob(id, "worker", {1, 1, 1, ""}, Now));  // a verdict is final
}

TEST_P(StoreTest, DeadWorkersJobGoesToAnotherAfterItsLease) {
    int64_t id;
    Data->AddJob(MakeJob("t1"), id);
    Job job;
    ASSERT_TRUE(Data->TakeJob("dead", Now, Lease, job));
    // The lease taken at Now runs to Now + Lease; one millisecond before that it is still held.
    EXPECT_FALSE(Data->TakeJob("alive", Now + Lease - 1, Lease, job));
    // Renewing moves the end to Now + 2 * Lease, so Now + Lease + 1 no longer frees the job.
    EXPECT_TRUE(Data->RenewLease(id, "dead", Now + 2 * Lease));
    EXPECT_FALSE(Data->TakeJob("alive", Now + Lease + 1, Lease, job));  // renewed: still the first's
    // Past the renewed end another worker takes the job, and that take counts as a second attempt.
    ASSERT_TRUE(Data->TakeJob("alive", Now + 2 * Lease + 1, Lease, job));
    EXPECT_EQ(job.Id, id);
    EXPECT_EQ(job.Attempts, 2);
    // The first worker comes back too late: its verdict counts for nothing.
    EXPECT_FALSE(Data->RenewLease(id, "dead", Now + 3 * Lease));
    EXPECT_FALSE(Data->AcceptJob(id, "dead", {700, 2, 1200, "verified"}, Now));
    EXPECT_FALSE(Data->RefuseJob(id, "dead", "late"));
    EXPECT_TRUE(Data->AcceptJob(id, "alive", {700, 2, 1200, "verified"}, Now));
    // Nothing the first worker sent changed the table: only the one accepted game is ranked.
    EXPECT_EQ(Table(0)["rows"].size(), 1u);
}

TEST_P(StoreTest, ReleasedJobIsTakenAgainAtOnce) {
    int64_t id;
    Data->AddJob(MakeJob("t1"), id);
    Job job;
    ASSERT_TRUE(Data->TakeJob("stopping", Now, Lease, job));
    // Releasing ends the lease at once, so the next take needs no wait for it to run out.
    Data->ReleaseJob(id, "stopping");
    ASSERT_TRUE(Data->TakeJob("other", Now, Lease, job));
    EXPECT_EQ(job.Attempts, 1);  // giving back is no failed attempt
}

TEST_P(StoreTest, ManyWorkersTakeEachJobOnce) {
    const int jobs = TableRows - 10;  // all of them in the table
    for (int i = 0; i < jobs; i++) {
        int64_t id;
        Data->AddJob(MakeJob("t" + std::to_string(i)), id);
    }
    std::map<int64_t, int> takes;
    std::mutex lock;
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; w++)
        workers.emplace_back([&, w] {
            // Each thread gets its own connection, so takes race through the database rather than
            // one Store object.
            std::unique_ptr<Store> own = Open();  // a server of its own
            std::string name = "worker" + std::to_string(w);
            Job job;
            while (own->TakeJob(name, Now, Lease, job)) {
                // The score equals the job id, so the highest score is the last id added, which
                // equals jobs.
                EXPECT_TRUE(own->AcceptJob(job.Id, name, {Uint32(job.Id), 1, 100, "verified"}, Now));
                std::lock_guard<std::mutex> hold(lock);
                takes[job.Id]++;
            }
        });
    for (std::thread& worker : workers) worker.join();
    ASSERT_EQ(takes.size(), size_t(jobs));
    // A job taken twice shows here; one taken by nobody already failed the size check above.
    for (auto& taken : takes) EXPECT_EQ(taken.second, 1) << "job " << taken.first;
    nlohmann::json table = Table(0);
    EXPECT_EQ(table["rows"].size(), size_t(jobs));
    EXPECT_EQ(table["rows"][0]["score"], jobs);  // every ranking saw every other
}

TEST_P(StoreTest, ServersStartingTogetherMigrateOnce) {
    // Drops the migrated store so the race starts on a database nobody has migrated.
    Data.reset();
    if (GetParam() == "sqlite") {
        // A new file in the same temporary folder, removed by TearDown with the rest.
        Address = Folder + "/fresh.sqlite";
    } else {
        // A fresh database for this race.
        pqxx::connection admin(getenv("WORLD_TEST_POSTGRES"));
        pqxx::nontransaction work(admin);
        std::string name = "fresh_" + std::to_string(getpid());
        work.exec("CREATE DATABASE " + name);
        Address = getenv("WORLD_TEST_POSTGRES");
        Address.replace(Address.find("/postgres?"), 10, "/" + name + "?");
    }
    // Each connected first, then all migrating at one moment.
    std::vector<std::unique_ptr<Store>> starting;
    // All six connect before any migrates, so the migrations overlap instead of running one after
    // another.
    for (int i = 0; i < 6; i++) starting.push_back(OpenStore(Address));
    std::vector<std::thread> servers;
    std::atomic<int> failures{0}, ready{0};
    for (auto& store : starting)
        servers.emplace_back([&] {
            ready++;
            while (ready < int(starting.size())) std::this_thread::yield();
            try {
                store->Migrate();
            } catch (const StoreError& error) {
                ADD_FAILURE() << error.what();
                failures++;
            }
        });
    for (std::thread& server : servers) server.join();
    EXPECT_EQ(failures, 0);
    // After the race a new connection must find a working schema: a first ranked game ranks 1.
    Data = Open();
    EXPECT_EQ(Rank("t1", 10).Rank, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// An impossible SQLite path and an unreachable PostgreSQL socket must each throw StoreError with a
// single line naming the problem.
TEST(StoreOpen, UnreadableDatabaseIsOneLine) {
    struct Case {
        const char* Db;
        const char* Says;
    } cases[] = {
        {"/nonexistent-folder/world.sqlite", "cannot open database /nonexistent-folder/world.sqlite"},
        {"postgresql://nobody@/none?host=/nonexistent-folder&port=1", "PostgreSQL: "},
    };
    for (const Case& c : cases) {
        try {
            OpenStore(c.Db)->Migrate();
            ADD_FAILURE() << c.Db << " opened";
        } catch (const StoreError& error) {
            std::string line = error.what();
            EXPECT_NE(line.find(c.Says), std::string::npos) << line;
            // No newline anywhere in the message, so it logs as one line.
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}
}  // namespace
