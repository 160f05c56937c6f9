/*
 * Owns the started routines as tasks and drives them from wait to wait until they end or are
 * stopped. Start runs a routine up to its first wait, and the two resume passes continue those
 * whose wait is over. Because a running routine can start or stop others, or itself, tasks are
 * first marked finished and are erased only when the outermost call unwinds and m_depth is back at
 * 0.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Assert.h"

namespace tw {
namespace {
// Clocks are sums of frame steps; allow for their rounding when a wait ends.
constexpr double kClockSlack = 1e-6;
}  // namespace

using detail::RoutineTask;
using detail::RoutineWait;

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : m_tasks) {
        task->finished = true;
        task->root = Routine();
    }
}

void RoutineScheduler::Start(const Component& owner, std::string name, Routine routine) {
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = &owner;
    task->name = std::move(name);
    task->root = std::move(routine);
    task->current = task->root.m_handle;
    // Must be set before the first resume, since the waits reach the task through the promise. The
    // handle is used unchecked, so the routine passed in must be valid.
    task->current.promise().task = task.get();
    // The task lives behind a unique_ptr, so this reference stays good when a nested Start makes
    // the vector grow.
    RoutineTask& started = *task;
    m_tasks.push_back(std::move(task));
    ++m_depth;
    Run(started);
    if (--m_depth == 0) Compact();
}

void RoutineScheduler::Run(RoutineTask& task) {
    // The old wait is cleared before resuming, because the next co_await writes the new one during
    // resume().
    task.wait = RoutineWait::None;
    task.predicate = nullptr;
    task.running = true;
    task.current.resume();
    task.running = false;
    // The finished flag catches a stop made while the routine was on the call stack; done()
    // catches a root that reached its end.
    if (task.finished || task.root.done()) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    task.finished = true;
    // A routine that stops itself is still on the call stack: Run() comes back here once it waits.
    if (task.running) return;
    // Held in a local so that the frames, nested ones included, are destroyed on return, after the
    // task's handle and predicate are cleared.
    Routine dying = std::move(task.root);
    task.current = {};
    task.predicate = nullptr;
}

void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
    ++m_depth;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& task = *m_tasks[i];
        if (!task.finished && task.owner == &owner && task.name == name) Finish(task);
    }
    if (--m_depth == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    ++m_depth;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        RoutineTask& task = *m_tasks[i];
        if (!task.finished && task.owner == &owner) Finish(task);
    }
    if (--m_depth == 0) Compact();
}

bool RoutineScheduler::IsRunning(const Component& owner, const std::string& name) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [&](const auto& task) {
        return !task->finished && task->owner == &owner && task->name == name;
    });
}

// Also true while a condition of the owner is being tested, since TestCondition sets the running
// flag too.
bool RoutineScheduler::IsAnyRunning(const Component& owner) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [&](const auto& task) { return task->running && task->owner == &owner; });
}

void RoutineScheduler::ResumeUpdateWaits(int frame, double gameTime, double realTime) {
    ++m_depth;
    // Routines started during this pass already ran up to their first wait; they are not resumed again.
    const size_t count = m_tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *m_tasks[i];
        // A wait begun in frame 20 is first looked at in frame 21, even one of zero seconds.
        if (task.finished || task.running || frame <= task.waitFrame) continue;
        bool due = false;
        switch (task.wait) {
            case RoutineWait::NextFrame: due = true; break;
            // With a deadline of 12.5, a clock at 12.4999995 already counts as due.
            case RoutineWait::GameSeconds: due = gameTime + kClockSlack >= task.until; break;
            case RoutineWait::RealSeconds: due = realTime + kClockSlack >= task.until; break;
            case RoutineWait::Until:
            case RoutineWait::While: due = TestCondition(task); break;
            case RoutineWait::None:
            case RoutineWait::EndOfFrame: break;
        }
        if (due && !task.finished) Run(task);
    }
    if (--m_depth == 0) Compact();
}

bool RoutineScheduler::TestCondition(RoutineTask& task) {
    // The condition may stop this very routine (StopAllRoutines, SetActive(false)) and may read the
    // routine's locals: its frames stay until the condition returns, marked running, and go after.
    std::function<bool()> condition = std::move(task.predicate);
    task.running = true;
    const bool holds = condition();
    task.running = false;
    if (task.finished) {
        Finish(task);
        return false;
    }
    // Put back for the next frame's test; if the wait is over, Run() drops it.
    task.predicate = std::move(condition);
    return task.wait == RoutineWait::Until ? holds : !holds;
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    // Counted up before the loop: a wait stored at pass 7 is due in pass 8, while one begun during
    // pass 8 stores 8 and is left for pass 9.
    ++m_endOfFramePass;
    ++m_depth;
    const size_t count = m_tasks.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *m_tasks[i];
        if (task.finished || task.running || task.wait != RoutineWait::EndOfFrame) continue;
        if (m_endOfFramePass > task.waitPass) Run(task);
    }
    if (--m_depth == 0) Compact();
}

int RoutineScheduler::count() const {
    return static_cast<int>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& task) { return !task->finished; }));
}

void RoutineScheduler::Compact() {
    // A task still on the call stack is kept even when finished, since Run() or TestCondition goes
    // on using it.
    std::erase_if(m_tasks, [](const auto& task) { return task->finished && !task->running; });
}

}  // namespace tw
