/*
 * Passes control between nested coroutines and records on the started routine's task what it waits
 * for. Awaiting a routine makes the inner frame current, and its end hands control back to the
 * parent. The wait awaiters store their kind with a deadline, pass number or predicate, which the
 * scheduler tests before it resumes the current frame.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace tw {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Reset();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

void Routine::Reset() {
    if (!m_handle) return;
    // The member is emptied before destroy(), because destroying the frame runs the destructors of
    // its locals.
    Handle dying = m_handle;
    m_handle = {};
    dying.destroy();
}

void Routine::promise_type::unhandled_exception() const noexcept {
    Log::Error("a routine let an exception escape");
    std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    // A root routine has no parent: the no-op handle returns control to the caller of resume(),
    // and the frame stays suspended at its end so that done() can still be asked.
    if (!promise.parent) return std::noop_coroutine();
    if (promise.task) promise.task->current = promise.parent;
    return promise.parent;
}

Routine::NestedAwaiter::~NestedAwaiter() {
    if (inner) inner.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle outer) noexcept {
    promise_type& promise = inner.promise();
    promise.parent = outer;
    // Handing the task down lets a wait at any depth find it, and the scheduler then resumes the
    // innermost frame.
    promise.task = outer.promise().task;
    if (promise.task) promise.task->current = inner;
    return inner;
}

namespace {
detail::RoutineTask& Suspending(Routine::Handle routine, detail::RoutineWait wait) {
    detail::RoutineTask* task = routine.promise().task;
    TW_ASSERT(task, "a routine waited without being started by StartRoutine");
    task->current = routine;
    task->wait = wait;
    task->waitFrame = Time::frameCount();
    return *task;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle routine) const { Suspending(routine, detail::RoutineWait::NextFrame); }

void EndOfFrame::await_suspend(Routine::Handle routine) const {
    detail::RoutineTask& task = Suspending(routine, detail::RoutineWait::EndOfFrame);
    task.waitPass = task.scheduler->endOfFramePass();
}

void WaitSeconds::await_suspend(Routine::Handle routine) const {
    // The deadline is absolute: 2.5 seconds asked for at time 10 end at 12.5.
    Suspending(routine, detail::RoutineWait::GameSeconds).until = Time::timeAsDouble() + seconds;
}

void WaitRealtime::await_suspend(Routine::Handle routine) const {
    Suspending(routine, detail::RoutineWait::RealSeconds).until = Time::realtimeAsDouble() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    Suspending(routine, detail::RoutineWait::Until).predicate = predicate;
}

void WaitWhile::await_suspend(Routine::Handle routine) const {
    Suspending(routine, detail::RoutineWait::While).predicate = predicate;
}

}  // namespace tw
