/*
 * Keeps the engine's clocks: BeginFrame advances them once per frame, and the static getters read
 * them from the current Engine's Time. Seconds are summed as doubles and narrowed to float on
 * reading. Game time has two forms, m_time and m_timeMicros, which BeginFrame and SetClockMicros
 * keep in step.
 */
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/FrameClock.h"

namespace tw {

Time& Time::Current() { return Engine::Current().m_time; }

float Time::deltaTime() {
    const Time& t = Current();
    // A physics step gets the fixed step unscaled by m_timeScale.
    return t.m_inFixedStep ? t.m_fixedDeltaTime : t.m_deltaTime;
}
float Time::time() { return static_cast<float>(Current().m_time); }
float Time::unscaledDeltaTime() { return Current().m_unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(Current().m_unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Current().m_realtime); }
float Time::timeScale() { return Current().m_timeScale; }
int Time::frameCount() { return Current().m_frameCount; }
float Time::timeSinceLevelLoad() {
    const Time& t = Current();
    return static_cast<float>(t.m_time - t.m_levelLoadTime);
}
float Time::fixedDeltaTime() { return Current().m_fixedDeltaTime; }
double Time::timeAsDouble() { return Current().m_time; }
double Time::realtimeAsDouble() { return Current().m_realtime; }
int64_t Time::timeMicros() { return Current().m_timeMicros; }

void Time::SetTimeScale(float scale) {
    TW_ASSERT(scale >= 0.0f, "Time::SetTimeScale with a negative scale");
    Current().m_timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    TW_ASSERT(seconds > 0.0f, "Time::SetFixedDeltaTime needs a positive step");
    Current().m_fixedDeltaTime = seconds;
}

void Time::SetClockMicros(int64_t micros) {
    m_timeMicros = micros;
    m_time = static_cast<double>(micros) / 1e6;
    // Moving the load mark along makes timeSinceLevelLoad() restart at 0 instead of jumping with
    // the clock.
    m_levelLoadTime = m_time;
}

void Time::BeginFrame(bool headless, double virtualStep, FrameClock* clock) {
    double step;
    if (headless) {
        step = virtualStep;
        m_realtime += virtualStep;
    } else {
        const auto now = std::chrono::steady_clock::now();
        // After a 2 s stall the step is 0.25 s; the other 1.75 s is dropped, as m_lastFrame still
        // moves to now, while m_realtime counts it in full.
        step = std::min(std::chrono::duration<double>(now - m_lastFrame).count(), kMaxDeltaTime);
        m_lastFrame = now;
        m_realtime = std::chrono::duration<double>(now - m_start).count();
    }
    m_unscaledDeltaTime = static_cast<float>(step);
    m_unscaledTime += step;
    ++m_frameCount;
    if (clock) {
        // Whole microseconds, summed as integers: the times a match reads never depend on how
        // many frames they were added over. The match never scales time.
        const int64_t micros = clock->StepMicros(step);
        // The integer is the source here and m_time is derived from it, so rounding errors do not
        // pile up.
        m_timeMicros += micros;
        m_deltaTime = static_cast<float>(static_cast<double>(micros) / 1e6);
        m_time = static_cast<double>(m_timeMicros) / 1e6;
        return;
    }
    m_deltaTime = static_cast<float>(step * m_timeScale);
    m_time += step * m_timeScale;
    // Without a frame clock the roles swap: m_time is the source. Keeping the integer current lets
    // a frame clock installed later carry on from the same moment.
    m_timeMicros = std::llround(m_time * 1e6);
}

}  // namespace tw
