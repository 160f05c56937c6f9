/*
 * Turns real clock time into a tween progress, one step per Advance call.
 */
#include "frontend/RealtimeProgress.h"

#include <algorithm>

#include "engine/Time.h"

namespace tw {

// The clock starts here, so the first Advance counts the time since construction.
RealtimeProgress::RealtimeProgress(float duration) : m_duration(duration), m_last(Time::realtimeAsDouble()) {}

float RealtimeProgress::Advance() {
    const double now = Time::realtimeAsDouble();
    m_elapsed += static_cast<float>(now - m_last);
    m_last = now;
    m_progress = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    return m_progress;
}

}  // namespace tw
