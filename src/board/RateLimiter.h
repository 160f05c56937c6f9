#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tw::board {

/// Counts requests per key (an address, a player) in the current minute. Each server counts its own.
class RateLimiter {
public:
    /// `perMinute` 0 allows everything.
    explicit RateLimiter(int perMinute) : m_perMinute(perMinute) {}

    /// Counts one request of `key` at `now` (unix seconds); false when the key is past its limit.
    bool Allow(const std::string& key, int64_t now);

private:
    int m_perMinute;
    std::mutex m_mutex;
    int64_t m_minute = -1;
    std::unordered_map<std::string, int> m_counts;
};

}  // namespace tw::board
