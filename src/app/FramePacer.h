#pragma once

namespace tw {

/// Spaces the desktop loop's frames at a steady rate, so that a screen with nothing to do (a menu)
/// sleeps instead of spinning a core.
///
/// Frames fall due on a fixed grid of deadlines, not "one period after the last frame ended": a sleep
/// rounded down to whole milliseconds is made up on the next frame and the rate holds. A frame that
/// runs late starts a new grid rather than being followed by a burst of catch-up frames.
class FramePacer {
public:
    /// `framesPerSecond` at most; 0 or less means 60.
    explicit FramePacer(int framesPerSecond = 60) { SetRate(framesPerSecond); }

    void SetRate(int framesPerSecond);
    double period() const { return m_period; }

    /// A frame ended at `now` (seconds on any steady clock): the seconds to wait before the next one.
    double FrameEnded(double now);

    /// The cap of the desktop loop: with vsync the display already paces the frames and the cap, a
    /// little above its refresh rate, only catches a driver whose vsync does not wait; without vsync
    /// the game's own target rate, at most 60 (60 when it sets none).
    static int RateFor(bool vsync, int displayRefreshRate, int targetFrameRate);

private:
    double m_period = 1.0 / 60.0;
    double m_next = 0.0;
    bool m_started = false;
};

}  // namespace tw
