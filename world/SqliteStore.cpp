// SqliteStore: the world table in one SQLite file.  One connection behind a
// lock per process; several processes on one file take turns through
// SQLite's own locks (write-ahead log, a busy wait).
#include <sqlite3.h>

#include <mutex>

#include "Store.h"

namespace {

// Each entry brings the schema from the version before it to its own.
const char* const Migrations[] = {
    // 1: jobs (one per ticket used), verified games, the precomputed tables.
    "CREATE TABLE jobs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " ticket_id TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL, mode INTEGER NOT NULL, speed INTEGER NOT NULL,"
    " replay BLOB, replay_digest TEXT NOT NULL, submitted_ms INTEGER NOT NULL,"
    " state TEXT NOT NULL DEFAULT 'waiting', worker TEXT NOT NULL DEFAULT '',"
    " lease_until_ms INTEGER NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0,"
    " line TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 0,"
    " rank INTEGER NOT NULL DEFAULT 0, ranked INTEGER NOT NULL DEFAULT 0, replay_id INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX jobs_open ON jobs(id) WHERE state IN ('waiting', 'working');"
    "CREATE TABLE scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " mode INTEGER NOT NULL, speed INTEGER NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, level INTEGER NOT NULL, frames INTEGER NOT NULL,"
    " replay BLOB NOT NULL, ticket_id TEXT NOT NULL UNIQUE, verified_ms INTEGER NOT NULL);"
    "CREATE INDEX scores_rank ON scores(mode, score DESC, id DESC);"
    "CREATE TABLE tables (mode INTEGER PRIMARY KEY, body TEXT NOT NULL, etag TEXT NOT NULL);",
};

// Prepared on construction and finalized on destruction; any SQLite error in preparing or stepping
// throws StoreError.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : Db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &Handle, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(Handle); }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(Handle, index, value);
        return *this;
    }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries can be bound; the explicit
        // length keeps embedded zero bytes.
        sqlite3_bind_text(Handle, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int index, const std::string& bytes) {
        sqlite3_bind_blob(Handle, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row.
    bool Step() {
        // Errors other than a row or done, including SQLITE_BUSY once the busy wait runs out,
        // throw.
        int result = sqlite3_step(Handle);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) Fail();
        return false;
    }
    int64_t Number(int column) { return sqlite3_column_int64(Handle, column); }
    std::string Text(int column) {
        // Read as a blob so bytes come back unchanged for TEXT and BLOB columns alike; NULL, such
        // as a cleared replay, gives an empty string.
        const void* data = sqlite3_column_blob(Handle, column);
        return data ? std::string(static_cast<const char*>(data), size_t(sqlite3_column_bytes(Handle, column)))
                    : std::string();
    }

private:
    // Uses the connection's latest error message.
    [[noreturn]] void Fail() { throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(Db)); }
    sqlite3* Db;
    sqlite3_stmt* Handle = nullptr;
};

class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::string& path) {
        // FULLMUTEX serializes single calls; Lock is still needed to keep each method's several
        // statements together.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        if (sqlite3_open_v2(path.c_str(), &Db, flags, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even on failure, so it is closed; a null
            // handle means SQLite had no memory.
            std::string line = "cannot open database " + path + ": " + (Db ? sqlite3_errmsg(Db) : "no memory");
            sqlite3_close(Db);
            throw StoreError(line);
        }
        // Up to 10000 ms of waiting for another process's lock before a statement fails busy.
        sqlite3_busy_timeout(Db, 10000);
        // The write-ahead log lets readers go on while one process writes.
        Run("PRAGMA journal_mode=WAL");
        Run("PRAGMA synchronous=NORMAL");
    }
    ~SqliteStore() override { sqlite3_close(Db); }

    void Migrate() override {
        std::lock_guard<std::mutex> hold(Lock);
        // The write lock from the start: a second process starting at once
        // waits here and then finds the work done.
        Run("BEGIN IMMEDIATE");
        try {
            Run("CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY, applied_ms INTEGER NOT NULL)");
            Statement current(Db, "SELECT coalesce(max(version), 0) FROM schema_versions");
            current.Step();
            int64_t version = current.Number(0);
            // The newest version is the number of Migrations entries.
            int64_t newest = int64_t(sizeof Migrations / sizeof Migrations[0]);
            // A database migrated by a newer server is refused rather than used.
            if (version > newest)
                throw StoreError("database schema version " + std::to_string(version) +
                                 " is newer than this server's " + std::to_string(newest));
            // Each missing step runs and is recorded in the same transaction: from version 0 with
            // one entry, Migrations[0] runs and version 1 is inserted.
            for (int64_t next = version + 1; next <= newest; next++) {
                // Exec, not Run: a migration holds several statements, and sqlite3_exec runs them
                // all.
                Exec(Migrations[next - 1]);
                Statement done(Db, "INSERT INTO schema_versions VALUES (?1, strftime('%s', 'now') * 1000)");
                done.Bind(1, next).Step();
            }
            Run("COMMIT");
        } catch (...) {
            // Any failure undoes every step, so no version is recorded half applied.
            Run("ROLLBACK");
            throw;
        }
    }

    void Ping() override {
        std::lock_guard<std::mutex> hold(Lock);
        // Throws through Statement when the database does not answer.
        Statement(Db, "SELECT count(*) FROM schema_versions").Step();
    }

    AddResult AddJob(const Job& job, int64_t& jobId) override {
        std::lock_guard<std::mutex> hold(Lock);
        // The lookup and the insert share one write transaction, so two processes cannot both find
        // the ticket free.
        Transaction work(*this);
        Statement used(Db, "SELECT id, replay_digest FROM jobs WHERE ticket_id = ?1");
        if (used.Bind(1, job.TicketId).Step()) {
            jobId = used.Number(0);
            // Either result returns the first job's id; the transaction is rolled back unwritten
            // when work leaves scope.
            return used.Text(1) == job.ReplayDigest ? AddResult::SameGameAgain : AddResult::TicketUsed;
        }
        Statement add(Db,
                      "INSERT INTO jobs (ticket_id, name, mode, speed, replay, replay_digest, submitted_ms)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        add.Bind(1, job.TicketId).Bind(2, job.Name).Bind(3, job.GameMode).Bind(4, job.GameSpeed);
        add.BindBlob(5, job.Replay).Bind(6, job.ReplayDigest).Bind(7, job.SubmittedMs).Step();
        // The new job's id, read while Lock is held so no other insert on this connection comes
        // between.
        jobId = sqlite3_last_insert_rowid(Db);
        work.Commit();
        return AddResult::Added;
    }

    bool TakeJob(const std::string& worker, int64_t nowMs, int64_t leaseMs, Job& job) override {
        std::lock_guard<std::mutex> hold(Lock);
        // One UPDATE picks and claims the lowest waiting id, or a working one whose lease ended
        // before nowMs, so two workers cannot take the same job. A job re-taken after its lease
        // ended at 1000, at 1500, goes to attempts 2.
        Statement take(Db,
                       "UPDATE jobs SET state = 'working', worker = ?1, lease_until_ms = ?2, attempts = attempts + 1"
                       " WHERE id = (SELECT id FROM jobs WHERE state = 'waiting'"
                       "   OR (state = 'working' AND lease_until_ms < ?3) ORDER BY id LIMIT 1)"
                       " RETURNING id, ticket_id, name, mode, speed, replay, replay_digest, submitted_ms, attempts");
        take.Bind(1, worker).Bind(2, nowMs + leaseMs).Bind(3, nowMs);
        if (!take.Step()) return false;
        job.Id = take.Number(0);
        job.TicketId = take.Text(1);
        job.Name = take.Text(2);
        job.GameMode = Uint8(take.Number(3));
        job.GameSpeed = Uint8(take.Number(4));
        job.Replay = take.Text(5);
        job.ReplayDigest = take.Text(6);
        job.SubmittedMs = take.Number(7);
        job.Attempts = int(take.Number(8));
        // Steps the statement to its end; Step throws if that fails.
        while (take.Step()) {
        }
        return true;
    }

    bool RenewLease(int64_t jobId, const std::string& worker, int64_t untilMs) override {
        std::lock_guard<std::mutex> hold(Lock);
        Statement renew(Db, "UPDATE jobs SET lease_until_ms = ?3 WHERE id = ?1 AND worker = ?2 AND state = 'working'");
        renew.Bind(1, jobId).Bind(2, worker).Bind(3, untilMs).Step();
        // One changed row only while the job is still working under this worker.
        return sqlite3_changes(Db) == 1;
    }

    void ReleaseJob(int64_t jobId, const std::string& worker) override {
        std::lock_guard<std::mutex> hold(Lock);
        Statement release(Db,
                          "UPDATE jobs SET state = 'waiting', worker = '', lease_until_ms = 0, attempts = attempts - 1"
                          " WHERE id = ?1 AND worker = ?2 AND state = 'working'");
        release.Bind(1, jobId).Bind(2, worker).Step();
    }

    bool AcceptJob(int64_t jobId, const std::string& worker, const VerifiedGame& game, int64_t nowMs) override {
        std::lock_guard<std::mutex> hold(Lock);
        // All writes below commit together; a false return or a throw leaves the transaction to
        // roll back.
        Transaction work(*this);
        Statement mine(Db, "SELECT ticket_id, name, mode, speed, replay FROM jobs"
                           " WHERE id = ?1 AND worker = ?2 AND state = 'working'");
        // False when the job is no longer working under this worker.
        if (!mine.Bind(1, jobId).Bind(2, worker).Step()) return false;
        int64_t mode = mine.Number(2);
        Statement above(Db, "SELECT count(*) FROM scores WHERE mode = ?1 AND score > ?2");
        above.Bind(1, mode).Bind(2, game.Score).Step();
        // Place counts strictly higher scores in the mode, so ties share the better place: with
        // 900, 800, 800, a new 800 ranks 2.
        int64_t rank = above.Number(0) + 1;
        Statement add(Db,
                      "INSERT INTO scores (mode, speed, name, score, level, frames, replay, ticket_id, verified_ms)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        add.Bind(1, mode).Bind(2, mine.Number(3)).Bind(3, mine.Text(1)).Bind(4, game.Score).Bind(5, game.Level);
        add.Bind(6, game.Frames).BindBlob(7, mine.Text(4)).Bind(8, mine.Text(0)).Bind(9, nowMs).Step();
        int64_t replayId = sqlite3_last_insert_rowid(Db);
        // Counted after the insert, so the new game is included.
        Statement count(Db, "SELECT count(*) FROM scores WHERE mode = ?1");
        count.Bind(1, mode).Step();
        int64_t ranked = count.Number(0);

        std::vector<TableRow> rows;
        // Newest first among equal scores, as the scores_rank index orders them; at most TableRows
        // rows.
        Statement top(Db, "SELECT name, score, level, speed, verified_ms, id FROM scores WHERE mode = ?1"
                          " ORDER BY score DESC, id DESC LIMIT ?2");
        top.Bind(1, mode).Bind(2, TableRows);
        while (top.Step())
            rows.push_back({top.Text(0), Uint32(top.Number(1)), Uint8(top.Number(2)), Uint8(top.Number(3)),
                            top.Number(4), top.Number(5)});
        // The table is rebuilt here, so ReadTable only reads a row.
        TableSnapshot table = MakeTableSnapshot(Uint8(mode), rows);
        Statement keep(Db, "INSERT OR REPLACE INTO tables (mode, body, etag) VALUES (?1, ?2, ?3)");
        keep.Bind(1, mode).Bind(2, table.Body).Bind(3, table.ETag).Step();

        // The replay now lives in scores, so the job's copy is cleared.
        Statement done(Db,
                       "UPDATE jobs SET state = 'accepted', replay = NULL, line = ?2, score = ?3, level = ?4,"
                       " rank = ?5, ranked = ?6, replay_id = ?7 WHERE id = ?1");
        done.Bind(1, jobId).Bind(2, game.Line).Bind(3, game.Score).Bind(4, game.Level).Bind(5, rank);
        done.Bind(6, ranked).Bind(7, replayId).Step();
        work.Commit();
        return true;
    }

    bool RefuseJob(int64_t jobId, const std::string& worker, const std::string& line) override {
        std::lock_guard<std::mutex> hold(Lock);
        // The row stays, so its ticket stays used; only the replay and name are dropped.
        Statement refuse(Db, "UPDATE jobs SET state = 'refused', replay = NULL, name = '', line = ?3"
                             " WHERE id = ?1 AND worker = ?2 AND state = 'working'");
        refuse.Bind(1, jobId).Bind(2, worker).Bind(3, line).Step();
        return sqlite3_changes(Db) == 1;
    }

    JobVerdict ReadVerdict(int64_t jobId) override {
        std::lock_guard<std::mutex> hold(Lock);
        Statement read(Db, "SELECT state, line, score, level, mode, rank, ranked, replay_id FROM jobs WHERE id = ?1");
        JobVerdict verdict;
        // No such job: a verdict with State Missing and every field zero.
        if (!read.Bind(1, jobId).Step()) return verdict;
        verdict.State = StateFromWord(read.Text(0));
        verdict.Line = read.Text(1);
        verdict.Score = Uint32(read.Number(2));
        verdict.Level = Uint8(read.Number(3));
        verdict.GameMode = Uint8(read.Number(4));
        verdict.Rank = read.Number(5);
        verdict.Ranked = read.Number(6);
        verdict.ReplayId = read.Number(7);
        return verdict;
    }

    TableSnapshot ReadTable(Uint8 mode) override {
        std::lock_guard<std::mutex> hold(Lock);
        Statement read(Db, "SELECT body, etag FROM tables WHERE mode = ?1");
        // A mode with no accepted game yet gets an empty table, built here and not stored.
        if (!read.Bind(1, mode).Step()) return MakeTableSnapshot(mode, {});
        return {read.Text(0), read.Text(1)};
    }

    bool ReadReplay(int64_t replayId, std::string& bytes) override {
        std::lock_guard<std::mutex> hold(Lock);
        Statement read(Db, "SELECT replay FROM scores WHERE id = ?1");
        if (!read.Bind(1, replayId).Step()) return false;
        bytes = read.Text(0);
        return true;
    }

private:
    // Rolled back unless committed; the caller holds Lock.
    struct Transaction {
        // BEGIN IMMEDIATE takes the write lock at once, waiting up to the busy timeout for it.
        explicit Transaction(SqliteStore& store) : Owner(store) { Owner.Run("BEGIN IMMEDIATE"); }
        ~Transaction() {
            // sqlite3_exec with errors ignored, not Run, so a failed rollback cannot throw out of
            // a destructor.
            if (!Done) sqlite3_exec(Owner.Db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            Owner.Run("COMMIT");
            Done = true;
        }
        SqliteStore& Owner;
        bool Done = false;
    };

    static JobState StateFromWord(const std::string& word) {
        if (word == "waiting") return JobState::Waiting;
        if (word == "working") return JobState::Working;
        if (word == "accepted") return JobState::Accepted;
        if (word == "refused") return JobState::Refused;
        // Any other word reads as Missing.
        return JobState::Missing;
    }
    // For a single statement; Exec takes the multi-statement text.
    void Run(const char* sql) { Statement(Db, sql).Step(); }
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(Db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string line = std::string("SQLite: ") + (message ? message : "failed");
            sqlite3_free(message);
            throw StoreError(line);
        }
    }

    sqlite3* Db = nullptr;
    // Held by every method for all of its statements on Db.
    std::mutex Lock;
};
}  // namespace

// Throws StoreError when the file cannot be opened.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }
