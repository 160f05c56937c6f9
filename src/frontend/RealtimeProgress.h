#pragma once

namespace tw {

/// The progress 0..1 of an interface tween over `duration` seconds of real time. Frame lengths are
/// summed as the tween goes, so pausing the game does not stop it and a long frame advances it by its
/// full length. A duration of 0 or less is complete at the first step.
class RealtimeProgress {
public:
    explicit RealtimeProgress(float duration);

    /// Adds the real time since the last call (none at the first) and returns the new progress.
    float Advance();
    bool done() const { return m_progress >= 1.0f; }

private:
    float m_duration;
    float m_elapsed = 0.0f;
    float m_progress = 0.0f;
    double m_last;
};

}  // namespace tw
