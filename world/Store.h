// Store: everything the world table keeps, behind one interface with an
// SQLite side (one file, one machine) and a PostgreSQL side (any number of
// servers).  Chosen by the --db text.  Nothing a second server would need
// lives in one process: used tickets are the jobs' rows, the tables are rows.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SDL_types.h"

// A submission waiting for, or done with, its verification.  Its ticket id is
// unique: one game per ticket.
struct Job {
    int64_t Id = 0;
    std::string TicketId;
    std::string Name;
    Uint8 GameMode = 0, GameSpeed = 0;
    std::string Replay;        // the replay file's bytes
    std::string ReplayDigest;  // SHA-256 of them, hex: a client's retry is told from a second game
    int64_t SubmittedMs = 0;
    int Attempts = 0;          // times a worker took it (a worker that died counts)
};

enum class JobState { Missing, Waiting, Working, Accepted, Refused };

// What a submission came to, as the waiting request reads it.
struct JobVerdict {
    JobState State = JobState::Missing;
    std::string Line;          // the refusal, or the verified line
    Uint32 Score = 0;
    Uint8 Level = 0;
    Uint8 GameMode = 0;
    int64_t Rank = 0;          // its place when it was ranked
    int64_t Ranked = 0;        // games in its mode's table then
    int64_t ReplayId = 0;
};

// A verified game, as the worker ranks it.
struct VerifiedGame {
    Uint32 Score = 0;
    Uint8 Level = 0;
    Uint32 Frames = 0;
    std::string Line;
};

// The precomputed top rows of one mode: the JSON body and its ETag.
struct TableSnapshot {
    std::string Body;
    std::string ETag;
};

const int TableRows = 100;

// Any failure of the database: one line.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class AddResult { Added, SameGameAgain, TicketUsed };

class Store {
public:
    virtual ~Store() = default;
    // Brings the schema to the newest version; two processes starting at
    // once migrate it once.
    virtual void Migrate() = 0;
    // Throws StoreError when the database does not answer.
    virtual void Ping() = 0;
    // Queues a submission.  For a ticket already used: SameGameAgain with the
    // first job's id when the replay is the same bytes (a client retrying),
    // TicketUsed otherwise.
    virtual AddResult AddJob(const Job& job, int64_t& jobId) = 0;
    // Takes the oldest waiting job, or one whose worker's lease ran out,
    // for leaseMs.  False when there is none.
    virtual bool TakeJob(const std::string& worker, int64_t nowMs, int64_t leaseMs, Job& job) = 0;
    // Keeps the job while its verification runs; false when it is no
    // longer this worker's (its lease ran out and another took it).
    virtual bool RenewLease(int64_t jobId, const std::string& worker, int64_t untilMs) = 0;
    // Gives the job back, unverified (the worker is stopping).
    virtual void ReleaseJob(int64_t jobId, const std::string& worker) = 0;
    // Ranks the game and rewrites its mode's table in one transaction; false
    // (and nothing written) when the job is no longer this worker's.
    virtual bool AcceptJob(int64_t jobId, const std::string& worker, const VerifiedGame& game, int64_t nowMs) = 0;
    // Forgets the replay and the name, keeps the ticket used and the line.
    virtual bool RefuseJob(int64_t jobId, const std::string& worker, const std::string& line) = 0;
    virtual JobVerdict ReadVerdict(int64_t jobId) = 0;
    virtual TableSnapshot ReadTable(Uint8 mode) = 0;
    // False when there is no such replay.
    virtual bool ReadReplay(int64_t replayId, std::string& bytes) = 0;
};

// "postgresql://…" or "postgres://…": PostgreSQL; anything else: an SQLite file.
std::unique_ptr<Store> OpenStore(const std::string& db);
bool IsPostgresAddress(const std::string& db);

// --- shared by both sides ---------------------------------------------------
// The table's JSON for rows already in rank order, and its ETag.
struct TableRow {
    std::string Name;
    Uint32 Score;
    Uint8 Level, GameSpeed;
    int64_t VerifiedMs;
    int64_t ReplayId;
};
TableSnapshot MakeTableSnapshot(Uint8 mode, const std::vector<TableRow>& rows);
std::string Sha256Hex(const std::string& bytes);
