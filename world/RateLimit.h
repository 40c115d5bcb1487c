// RateLimit: requests per client address, kept in this process (with
// several servers behind one proxy, each allows its own share).
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
public:
    // perMinute requests a minute on average, up to burst at once; 0 lets all through.
    RateLimit(int perMinute, int burst) : PerMinute(perMinute), Burst(burst) {}
    bool Allow(const std::string& address, int64_t nowMs);

private:
    struct Bucket {
        double Tokens;
        int64_t LastMs;
    };
    int PerMinute, Burst;
    std::mutex Lock;
    std::unordered_map<std::string, Bucket> Buckets;
};
