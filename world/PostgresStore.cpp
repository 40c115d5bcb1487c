// PostgresStore: the world table on PostgreSQL, shared by any number of
// servers.  Connections come from a small pool; workers take jobs with
// SKIP LOCKED so each is verified once; the schema is migrated under an
// advisory lock so that servers starting together migrate it once.
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "Store.h"

namespace {

// Only servers that lock with the same key wait for each other, so every server sharing the
// database must use this value.
const int64_t MigrationLockKey = 0x4d756e63686f72;  // any number the site's other programs do not use
// At most this many connections exist at once; Acquire blocks further callers until one is
// released.
const size_t PoolSize = 8;

// Entry k holds schema version k + 1. Versions are recorded by number, so entries are only ever
// appended.
const char* const Migrations[] = {
    // 1: jobs (one per ticket used), verified games, the precomputed tables.
    "CREATE TABLE jobs ("
    " id BIGSERIAL PRIMARY KEY,"
    " ticket_id TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL, mode SMALLINT NOT NULL, speed SMALLINT NOT NULL,"
    " replay BYTEA, replay_digest TEXT NOT NULL, submitted_ms BIGINT NOT NULL,"
    " state TEXT NOT NULL DEFAULT 'waiting', worker TEXT NOT NULL DEFAULT '',"
    " lease_until_ms BIGINT NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0,"
    " line TEXT NOT NULL DEFAULT '', score BIGINT NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 0,"
    " rank BIGINT NOT NULL DEFAULT 0, ranked BIGINT NOT NULL DEFAULT 0, replay_id BIGINT NOT NULL DEFAULT 0);"
    "CREATE INDEX jobs_open ON jobs(id) WHERE state IN ('waiting', 'working');"
    "CREATE TABLE scores ("
    " id BIGSERIAL PRIMARY KEY,"
    " mode SMALLINT NOT NULL, speed SMALLINT NOT NULL, name TEXT NOT NULL,"
    " score BIGINT NOT NULL, level INTEGER NOT NULL, frames BIGINT NOT NULL,"
    " replay BYTEA NOT NULL, ticket_id TEXT NOT NULL UNIQUE, verified_ms BIGINT NOT NULL);"
    "CREATE INDEX scores_rank ON scores(mode, score DESC, id DESC);"
    "CREATE TABLE tables (mode SMALLINT PRIMARY KEY, body TEXT NOT NULL, etag TEXT NOT NULL);",
};

// Any word not listed here reads as Missing.
JobState StateFromWord(const std::string& word) {
    if (word == "waiting") return JobState::Waiting;
    if (word == "working") return JobState::Working;
    if (word == "accepted") return JobState::Accepted;
    if (word == "refused") return JobState::Refused;
    return JobState::Missing;
}

// libpqxx messages can span several lines; only the first line is kept, so a StoreError stays on
// one line.
std::string OneLine(const std::exception& error) {
    std::string line = error.what();
    size_t end = line.find('\n');
    if (end != std::string::npos) line.erase(end);
    return "PostgreSQL: " + line;
}

class PostgresStore : public Store {
public:
    explicit PostgresStore(const std::string& address) : Address(address) {
        // The first connection now, so that a wrong address stops the start.
        Release(Acquire());
    }

    void Migrate() override {
        WithConnection([&](pqxx::connection& connection) {
            // Advisory locks belong to the session, not the transaction, so the unlock runs
            // outside the migration transaction and after it.
            auto unlock = [&] {
                try {
                    pqxx::nontransaction work(connection);
                    work.exec_params("SELECT pg_advisory_unlock($1)", MigrationLockKey);
                } catch (const std::exception&) {
                    // A connection that broke has let go of its lock already.
                }
            };
            {
                // A nontransaction of its own, so the lock is held before the migration
                // transaction starts and until after it commits. pg_advisory_lock blocks while
                // another server holds the key.
                pqxx::nontransaction lock(connection);
                lock.exec_params("SELECT pg_advisory_lock($1)", MigrationLockKey);
            }
            try {
                pqxx::work work(connection);
                work.exec("CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY,"
                          " applied_ms BIGINT NOT NULL)");
                // coalesce turns an empty schema_versions table into version 0.
                int64_t version = work.exec("SELECT coalesce(max(version), 0) FROM schema_versions")[0][0].as<int64_t>();
                int64_t newest = int64_t(sizeof Migrations / sizeof Migrations[0]);
                // A database migrated by a newer server is refused rather than used with an
                // unknown schema.
                if (version > newest)
                    throw StoreError("database schema version " + std::to_string(version) +
                                     " is newer than this server's " + std::to_string(newest));
                // For example, version 0 with newest 1 runs Migrations[0] and records version 1.
                // The migrations and their records commit together, or none of them do.
                for (int64_t next = version + 1; next <= newest; next++) {
                    work.exec(Migrations[next - 1]);
                    work.exec_params("INSERT INTO schema_versions VALUES ($1, extract(epoch from now()) * 1000)", next);
                }
                // The tables' rows exist from the start: ranking a game locks its mode's row.
                work.exec("INSERT INTO tables (mode, body, etag) VALUES (0, '', ''), (1, '', '') ON CONFLICT DO NOTHING");
                work.commit();
            } catch (...) {
                // By the time this handler runs, the transaction object has been destroyed and
                // rolled back. Unlocking here lets another server retry the migration.
                unlock();
                throw;
            }
            unlock();
        });
    }

    void Ping() override {
        WithConnection([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            work.exec("SELECT 1");
        });
    }

    // A second job with the same ticket inserts nothing. The stored digest then tells a resend of
    // the same game apart from a different game on a used ticket, and jobId names the existing job
    // in both cases.
    AddResult AddJob(const Job& job, int64_t& jobId) override {
        AddResult result = AddResult::Added;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            pqxx::result added = work.exec_params(
                "INSERT INTO jobs (ticket_id, name, mode, speed, replay, replay_digest, submitted_ms)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (ticket_id) DO NOTHING RETURNING id",
                job.TicketId, job.Name, int(job.GameMode), int(job.GameSpeed),
                pqxx::binarystring(job.Replay.data(), job.Replay.size()), job.ReplayDigest, job.SubmittedMs);
            if (!added.empty()) {
                jobId = added[0][0].as<int64_t>();
                result = AddResult::Added;
            } else {
                // The ON CONFLICT path means a row with this ticket exists, which exec_params1
                // requires: exactly one row.
                pqxx::row first = work.exec_params1("SELECT id, replay_digest FROM jobs WHERE ticket_id = $1",
                                                    job.TicketId);
                jobId = first[0].as<int64_t>();
                result = first[1].as<std::string>() == job.ReplayDigest ? AddResult::SameGameAgain
                                                                         : AddResult::TicketUsed;
            }
            work.commit();
        });
        return result;
    }

    // One statement takes the oldest waiting job, or a working job whose lease ended before nowMs.
    // SKIP LOCKED sends concurrent workers to different rows instead of making them wait, and
    // attempts counts each take.
    bool TakeJob(const std::string& worker, int64_t nowMs, int64_t leaseMs, Job& job) override {
        bool taken = false;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            pqxx::result take = work.exec_params(
                "UPDATE jobs SET state = 'working', worker = $1, lease_until_ms = $2, attempts = attempts + 1"
                " WHERE id = (SELECT id FROM jobs WHERE state = 'waiting'"
                "   OR (state = 'working' AND lease_until_ms < $3) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED)"
                " RETURNING id, ticket_id, name, mode, speed, replay, replay_digest, submitted_ms, attempts",
                worker, nowMs + leaseMs, nowMs);
            // An empty result means no job was free, so taken stays false.
            work.commit();
            if (take.empty()) return;
            const pqxx::row& row = take[0];
            job.Id = row[0].as<int64_t>();
            job.TicketId = row[1].as<std::string>();
            job.Name = row[2].as<std::string>();
            job.GameMode = Uint8(row[3].as<int>());
            job.GameSpeed = Uint8(row[4].as<int>());
            // Turns the bytea column back into raw bytes.
            job.Replay = pqxx::binarystring(row[5]).str();
            job.ReplayDigest = row[6].as<std::string>();
            job.SubmittedMs = row[7].as<int64_t>();
            job.Attempts = row[8].as<int>();
            taken = true;
        });
        return taken;
    }

    // Succeeds only while the job is still working under this worker. False tells the caller the
    // lease lapsed and the job was taken by another worker or finished.
    bool RenewLease(int64_t jobId, const std::string& worker, int64_t untilMs) override {
        bool mine = false;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            pqxx::result renewed = work.exec_params(
                "UPDATE jobs SET lease_until_ms = $3 WHERE id = $1 AND worker = $2 AND state = 'working'", jobId,
                worker, untilMs);
            work.commit();
            mine = renewed.affected_rows() == 1;
        });
        return mine;
    }

    // Undoes the attempts increment from TakeJob, so a job given back does not count as tried.
    // Nothing changes if another worker now holds it.
    void ReleaseJob(int64_t jobId, const std::string& worker) override {
        WithConnection([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            work.exec_params("UPDATE jobs SET state = 'waiting', worker = '', lease_until_ms = 0,"
                             " attempts = attempts - 1 WHERE id = $1 AND worker = $2 AND state = 'working'",
                             jobId, worker);
            work.commit();
        });
    }

    // One transaction checks ownership, ranks the game, copies it into scores, rebuilds the mode's
    // table and stores the verdict, so readers see either all of it or none of it.
    bool AcceptJob(int64_t jobId, const std::string& worker, const VerifiedGame& game, int64_t nowMs) override {
        bool accepted = false;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            pqxx::result mine = work.exec_params(
                "SELECT ticket_id, name, mode, speed, replay FROM jobs"
                " WHERE id = $1 AND worker = $2 AND state = 'working' FOR UPDATE",
                jobId, worker);
            // The job is no longer this worker's: nothing is written and false is returned.
            if (mine.empty()) return;
            int mode = mine[0][2].as<int>();
            // One ranking at a time per mode, so that each sees the others' rows.
            work.exec_params("SELECT mode FROM tables WHERE mode = $1 FOR UPDATE", mode);
            // Rank is one plus the number of strictly higher scores, counted before the insert.
            // With scores 900, 500 and 500, a new 500 ranks 2, so tied scores share the best
            // place.
            int64_t rank = work.exec_params1("SELECT count(*) FROM scores WHERE mode = $1 AND score > $2", mode,
                                             int64_t(game.Score))[0].as<int64_t>() + 1;
            // INSERT ... SELECT copies the replay inside the database. It must run before the jobs
            // update below sets that replay to NULL.
            int64_t replayId =
                work.exec_params1(
                        "INSERT INTO scores (mode, speed, name, score, level, frames, replay, ticket_id, verified_ms)"
                        " SELECT mode, speed, name, $2, $3, $4, replay, ticket_id, $5 FROM jobs WHERE id = $1"
                        " RETURNING id",
                        jobId, int64_t(game.Score), int(game.Level), int64_t(game.Frames), nowMs)[0]
                    .as<int64_t>();
            // Counted after the insert, so the total includes this game.
            int64_t ranked =
                work.exec_params1("SELECT count(*) FROM scores WHERE mode = $1", mode)[0].as<int64_t>();
            std::vector<TableRow> rows;
            // The order is the scores_rank index order, with the newer id first among equal
            // scores, and the list is cut at TableRows.
            for (const pqxx::row& row :
                 work.exec_params("SELECT name, score, level, speed, verified_ms, id FROM scores WHERE mode = $1"
                                  " ORDER BY score DESC, id DESC LIMIT $2",
                                  mode, TableRows))
                rows.push_back({row[0].as<std::string>(), Uint32(row[1].as<int64_t>()), Uint8(row[2].as<int>()),
                                Uint8(row[3].as<int>()), row[4].as<int64_t>(), row[5].as<int64_t>()});
            // The body and ETag are stored ready-made, so ReadTable serves them without ranking
            // anything.
            TableSnapshot table = MakeTableSnapshot(Uint8(mode), rows);
            work.exec_params("UPDATE tables SET body = $2, etag = $3 WHERE mode = $1", mode, table.Body, table.ETag);
            work.exec_params("UPDATE jobs SET state = 'accepted', replay = NULL, line = $2, score = $3, level = $4,"
                             " rank = $5, ranked = $6, replay_id = $7 WHERE id = $1",
                             jobId, game.Line, int64_t(game.Score), int(game.Level), rank, ranked, replayId);
            work.commit();
            accepted = true;
        });
        return accepted;
    }

    // A refused job also loses its name and replay. False if the job is no longer working under
    // this worker.
    bool RefuseJob(int64_t jobId, const std::string& worker, const std::string& line) override {
        bool refused = false;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::work work(connection);
            pqxx::result done = work.exec_params(
                "UPDATE jobs SET state = 'refused', replay = NULL, name = '', line = $3"
                " WHERE id = $1 AND worker = $2 AND state = 'working'",
                jobId, worker, line);
            work.commit();
            refused = done.affected_rows() == 1;
        });
        return refused;
    }

    // Without a row the verdict keeps its default values.
    JobVerdict ReadVerdict(int64_t jobId) override {
        JobVerdict verdict;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            pqxx::result read = work.exec_params(
                "SELECT state, line, score, level, mode, rank, ranked, replay_id FROM jobs WHERE id = $1", jobId);
            if (read.empty()) return;
            const pqxx::row& row = read[0];
            verdict.State = StateFromWord(row[0].as<std::string>());
            verdict.Line = row[1].as<std::string>();
            verdict.Score = Uint32(row[2].as<int64_t>());
            verdict.Level = Uint8(row[3].as<int>());
            verdict.GameMode = Uint8(row[4].as<int>());
            verdict.Rank = row[5].as<int64_t>();
            verdict.Ranked = row[6].as<int64_t>();
            verdict.ReplayId = row[7].as<int64_t>();
        });
        return verdict;
    }

    TableSnapshot ReadTable(Uint8 mode) override {
        TableSnapshot table;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            pqxx::result read = work.exec_params("SELECT body, etag FROM tables WHERE mode = $1", int(mode));
            if (!read.empty()) table = {read[0][0].as<std::string>(), read[0][1].as<std::string>()};
        });
        // Rows seeded by Migrate hold an empty body until the first game of the mode is accepted;
        // an empty table is built for them.
        if (table.Body.empty()) table = MakeTableSnapshot(mode, {});
        return table;
    }

    // replayId is a scores id, the one AcceptJob stores as the job's replay_id.
    bool ReadReplay(int64_t replayId, std::string& bytes) override {
        bool found = false;
        WithConnection([&](pqxx::connection& connection) {
            pqxx::nontransaction work(connection);
            pqxx::result read = work.exec_params("SELECT replay FROM scores WHERE id = $1", replayId);
            if (read.empty()) return;
            bytes = pqxx::binarystring(read[0][0]).str();
            found = true;
        });
        return found;
    }

private:
    // Runs the work on a pooled connection; a connection that broke is
    // dropped, and every failure leaves as one StoreError line.
    template <typename Work>
    void WithConnection(Work work) {
        // May block when all PoolSize connections are in use.
        std::unique_ptr<pqxx::connection> connection = Acquire();
        try {
            work(*connection);
        } catch (const StoreError&) {
            Release(std::move(connection));
            throw;
        } catch (const pqxx::broken_connection& error) {
            // The broken connection is dropped; releasing null frees its slot so a new connection
            // can be made.
            Release(nullptr);
            throw StoreError(OneLine(error));
        } catch (const std::exception& error) {
            // After any other failure the connection is kept only if it is still open.
            Release(connection->is_open() ? std::move(connection) : nullptr);
            throw StoreError(OneLine(error));
        }
        Release(std::move(connection));
    }

    // Reuses the most recently freed idle connection. Otherwise it reserves a slot under the lock
    // and connects outside it, so a slow connect does not hold up other callers.
    std::unique_ptr<pqxx::connection> Acquire() {
        {
            std::unique_lock<std::mutex> hold(Lock);
            Freed.wait(hold, [&] { return !Idle.empty() || Open < PoolSize; });
            if (!Idle.empty()) {
                std::unique_ptr<pqxx::connection> connection = std::move(Idle.back());
                Idle.pop_back();
                return connection;
            }
            // The slot is counted before connecting, so concurrent callers cannot open more than
            // PoolSize connections.
            Open++;
        }
        try {
            return std::make_unique<pqxx::connection>(Address);
        } catch (const std::exception& error) {
            // Gives the reserved slot back and wakes a waiter before the error leaves.
            Release(nullptr);
            throw StoreError(OneLine(error));
        }
    }

    // Null for a connection that is gone.
    void Release(std::unique_ptr<pqxx::connection> connection) {
        std::lock_guard<std::mutex> hold(Lock);
        if (connection)
            Idle.push_back(std::move(connection));
        else
            Open--;
        // One waiter is woken for each connection or slot freed.
        Freed.notify_one();
    }

    std::string Address;
    std::mutex Lock;
    std::condition_variable Freed;
    std::vector<std::unique_ptr<pqxx::connection>> Idle;
    // Counts every connection that exists, idle or in use, plus those being opened.
    size_t Open = 0;
};
}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& address) {
    return std::make_unique<PostgresStore>(address);
}
