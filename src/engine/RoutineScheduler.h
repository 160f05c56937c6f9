#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace tw {

class Component;
class RoutineScheduler;

namespace detail {

enum class RoutineWait { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, While };

/// One started routine: its root frame, the innermost frame running, and what it waits for.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    std::string name;
    Routine root;
    Routine::Handle current;
    RoutineWait wait = RoutineWait::None;
    int waitFrame = 0;
    long long waitPass = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    /// Its frames are on the call stack.
    bool running = false;
    /// Stopped or ended; the frames go as soon as they are off the call stack.
    bool finished = false;
};

}  // namespace detail

/// Engine-internal: every running routine, resumed at frame steps 5 (next frame, seconds, conditions)
/// and 9 (end of frame), in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Start(const Component& owner, std::string name, Routine routine);
    void Stop(const Component& owner, const std::string& name);
    void StopAll(const Component& owner);
    bool IsRunning(const Component& owner, const std::string& name) const;
    /// A routine of `owner` is executing right now (its frames are on the call stack).
    bool IsAnyRunning(const Component& owner) const;
    /// Frame step 5.
    void ResumeUpdateWaits(int frame, double gameTime, double realTime);
    /// Frame step 9.
    void ResumeEndOfFrameWaits();
    long long endOfFramePass() const { return m_endOfFramePass; }
    /// Routines not yet ended.
    int count() const;

private:
    void Run(detail::RoutineTask& task);
    /// Tests an Until / While wait; true when the routine is due.
    bool TestCondition(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> m_tasks;
    /// How deep we are inside Start/Resume; finished tasks are only erased at depth 0.
    int m_depth = 0;
    long long m_endOfFramePass = 0;
};

}  // namespace tw
