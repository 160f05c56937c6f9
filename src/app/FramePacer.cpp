#include "app/FramePacer.h"

#include <algorithm>

namespace tw {

namespace {
constexpr int kFallbackRate = 60;
/// Above the display's rate by this share, so that the cap never holds back a frame vsync has released.
constexpr double kVsyncHeadroom = 1.1;
}  // namespace

void FramePacer::SetRate(int framesPerSecond) {
    m_period = 1.0 / (framesPerSecond > 0 ? framesPerSecond : kFallbackRate);
}

double FramePacer::FrameEnded(double now) {
    if (!m_started) {
        m_started = true;
        m_next = now;
    }
    m_next += m_period;
    if (now >= m_next) {
        // Late by a whole frame or more: the next frame starts now, on a new grid.
        m_next = now;
        return 0.0;
    }
    return m_next - now;
}

int FramePacer::RateFor(bool vsync, int displayRefreshRate, int targetFrameRate) {
    if (vsync) {
        const int display = displayRefreshRate > 0 ? displayRefreshRate : kFallbackRate;
        return static_cast<int>(display * kVsyncHeadroom) + 1;
    }
    return targetFrameRate > 0 ? std::min(targetFrameRate, kFallbackRate) : kFallbackRate;
}

}  // namespace tw
