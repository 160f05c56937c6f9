/*
 * Writes one tab-separated line of frame timings per LateUpdate to a log that Start opens and
 * OnDestroy closes. The open stream is the on/off state: if opening fails, LateUpdate and
 * OnDestroy do nothing.
 */
#include "frontend/ProfilerLogger.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"

namespace tw {

std::string ProfilerLogger::LogPath() { return Platform::DataFolder() + "/ProfilerLog"; }

void ProfilerLogger::Start() {
    // Set before the file is opened, so the target holds even when the log cannot be written.
    Platform::SetTargetFrameRate(kTargetFrameRate);
    const std::string path = LogPath();
    m_file.open(path, std::ios::out | std::ios::trunc);
    if (!m_file) {
        Log::Warning("ProfilerLogger: cannot write " + path + "; profiling stays off");
        return;
    }
    m_file << "# Tarnwhistle " << Platform::VersionText() << " profiler log, target "
           << Platform::TargetFrameRate() << " fps\n"
           << "# frame\trealtime_s\tframe_ms\tgame_delta_ms\ttime_scale\n";
    // The first line then covers the whole of this frame, like every later one.
    m_lastRealtime = Time::realtimeAsDouble() - Time::unscaledDeltaTime();
    m_frames = 0;
}

void ProfilerLogger::LateUpdate() {
    if (!m_file.is_open()) return;
    const double now = Time::realtimeAsDouble();
    // Measured between our own samples: the whole frame, whatever the engine clamps.
    const double frameMs = (now - m_lastRealtime) * 1000.0;
    // Moved on at every sample, so successive frame_ms values join up without gaps or overlap.
    m_lastRealtime = now;
    char line[128];
    std::snprintf(line, sizeof line, "%d\t%.6f\t%.3f\t%.3f\t%.3f\n", Time::frameCount(), now, frameMs,
                  Time::deltaTime() * 1000.0, Time::timeScale());
    m_file << line;
    if (++m_frames % kFlushEvery == 0) m_file.flush();
}

void ProfilerLogger::OnDestroy() {
    if (m_file.is_open()) m_file.close();
}

}  // namespace tw
