#pragma once
#include <cstdint>

namespace tw {

/// What stands between the real clock and the engine while a match is recorded or re-played: each
/// frame's time step in whole microseconds, and what must happen between two frames. While one is
/// installed (Engine::SetFrameClock) the game clock is an integer count of microseconds, so that a
/// re-play that is given the same steps from the same origin reads exactly the same times.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// First thing of every frame, before the clocks advance: what happened between frames goes here.
    virtual void BeforeFrame() {}
    /// This frame's game time step in microseconds (0 holds the game clock still), given what the engine measured (the
    /// real clock in a window, the virtual step headless).
    virtual int64_t StepMicros(double measuredSeconds) = 0;
};

}  // namespace tw
