// Api: the HTTP/JSON routes of the world table, on a cpp-httplib server.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Options.h"
#include "RateLimit.h"
#include "Store.h"

namespace httplib {
class Server;
}
class Verifier;

class WorldApi {
public:
    // local: this process's verifier, woken when a job is queued (may be null).
    WorldApi(Store& store, const std::string& key, const WorldOptions& options, Verifier* local);
    void Mount(httplib::Server& server);
    // Table reads that went to the database (a health figure).
    uint64_t TableQueries() const { return TableQueryCount; }

private:
    struct CachedTable {
        TableSnapshot Table;
        int64_t ReadMs = -1;
    };
    TableSnapshot CurrentTable(Uint8 mode);
    std::string ClientAddress(const void* request) const;

    Store& Data;
    std::string Key;
    WorldOptions Options;
    Verifier* Local;
    RateLimit TicketLimit, SubmissionLimit;
    std::mutex TableLock;
    CachedTable Tables[2];
    std::atomic<uint64_t> TableQueryCount{0};
};
