// RateLimit: a token bucket per address.
#include "RateLimit.h"

#include <algorithm>

namespace {
const size_t ForgetAbove = 100000;  // addresses kept before the full ones are forgotten
}

bool RateLimit::Allow(const std::string& address, int64_t nowMs) {
    if (PerMinute <= 0) return true;
    std::lock_guard<std::mutex> hold(Lock);
    if (Buckets.size() > ForgetAbove) {
        // A full bucket says nothing a fresh one would not.
        for (auto i = Buckets.begin(); i != Buckets.end();)
            i = (nowMs - i->second.LastMs) * PerMinute / 60000.0 + i->second.Tokens >= Burst ? Buckets.erase(i)
                                                                                             : std::next(i);
    }
    auto found = Buckets.emplace(address, Bucket{double(Burst), nowMs}).first;
    Bucket& bucket = found->second;
    bucket.Tokens = std::min(double(Burst), bucket.Tokens + (nowMs - bucket.LastMs) * PerMinute / 60000.0);
    bucket.LastMs = nowMs;
    if (bucket.Tokens < 1) return false;
    bucket.Tokens -= 1;
    return true;
}
