#pragma once
#include <fstream>
#include <string>

#include "engine/Component.h"

namespace tw {

/// A developer build's frame profiler: from its scene start on, one line of timings per frame in the
/// file "ProfilerLog" of the data folder (replaced at each start). Release scenes leave it out.
class ProfilerLogger : public Component {
public:
    static constexpr int kTargetFrameRate = 60;
    /// Frames between flushes, so that a crash loses at most about a second.
    static constexpr int kFlushEvery = 60;

    /// Where the log goes: the data folder followed by "/ProfilerLog".
    static std::string LogPath();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool profiling() const { return m_file.is_open(); }
    int framesLogged() const { return m_frames; }

private:
    std::ofstream m_file;
    double m_lastRealtime = 0.0;
    int m_frames = 0;
};

}  // namespace tw
