#pragma once
#include <chrono>
#include <cstdint>

namespace tw {

/// The clocks of the running engine, read as Time::deltaTime() and so on.
///
/// Headless the clock is virtual: every frame advances it by the engine's fixed step (1/60 s unless
/// set), so runs are deterministic. In a window it is real (steady clock), with long gaps clamped.
class Time {
public:
    /// Game time of this frame (scaled); Time::fixedDeltaTime() inside a physics step.
    static float deltaTime();
    /// Game time since start-up, scaled by timeScale.
    static float time();
    static float unscaledDeltaTime();
    static float unscaledTime();
    /// Real seconds since start-up (the virtual clock when headless); never scaled or clamped.
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Frames begun so far (1 during the first frame).
    static int frameCount();
    /// Game time since the last single scene load activated.
    static float timeSinceLevelLoad();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);

    /// Unrounded clocks for the engine's own schedules.
    static double timeAsDouble();
    static double realtimeAsDouble();
    /// The game clock in whole microseconds (exact while a frame clock is installed).
    static int64_t timeMicros();

    /// The longest frame a real clock reports; a longer gap (a debugger stop, a suspended app) counts as this.
    static constexpr double kMaxDeltaTime = 0.25;

private:
    friend class Engine;
    friend class SceneManager;

    static Time& Current();
    void BeginFrame(bool headless, double virtualStep, class FrameClock* clock);
    /// Puts the game clock at `micros` exactly (the origin of a recorded or re-played match).
    void SetClockMicros(int64_t micros);

    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_lastFrame = m_start;
    double m_time = 0.0;
    /// The game clock in microseconds, counted exactly while a frame clock steps it.
    int64_t m_timeMicros = 0;
    double m_unscaledTime = 0.0;
    double m_realtime = 0.0;
    double m_levelLoadTime = 0.0;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    float m_fixedDeltaTime = 0.02f;
    int m_frameCount = 0;
    bool m_inFixedStep = false;
};

}  // namespace tw
