// Options: munchor-world's command line.
#pragma once
#include <cstdint>
#include <string>

struct WorldOptions {
    std::string Db = "world.sqlite";
    std::string Host = "127.0.0.1";
    int Port = 8088;                  // 0: any free port (the start line names it)
    std::string KeyFile;              // beside the database when not given
    std::string SiteOrigin;           // the one origin browsers may call from
    std::string Role = "both";        // api, verifier or both
    int Workers = 0;                  // 0: one per core
    int64_t LeaseMs = 30000;
    int CpuSeconds = 20;
    int64_t ToleranceMs = 2000;
    int TicketsPerMinute = 30, SubmissionsPerMinute = 30, RateBurst = 10;
    bool TrustProxy = false;
    int MaxAgeSeconds = 5;
    int64_t TableRefreshMs = 1000;
    int64_t VerdictWaitMs = 60000;
    int HttpThreads = 64;
};

enum class OptionsAction { Run, Help, Version, Fail };

OptionsAction ParseWorldOptions(int argc, char** argv, WorldOptions& options, std::string& error);
extern const char WorldHelp[];
