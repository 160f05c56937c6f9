#include "board/RateLimiter.h"

namespace tw::board {

bool RateLimiter::Allow(const std::string& key, int64_t now) {
    if (m_perMinute <= 0) return true;
    std::lock_guard lock(m_mutex);
    int64_t minute = now / 60;
    if (minute != m_minute) {
        // A new minute forgets the last one's counts, and so never grows past one minute of keys.
        m_counts.clear();
        m_minute = minute;
    }
    return ++m_counts[key] <= m_perMinute;
}

}  // namespace tw::board
