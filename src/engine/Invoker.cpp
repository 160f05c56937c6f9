/*
 * Keeps delayed calls in one flat, unsorted list and finds them by scanning, matching owners by
 * address and calls by name. Schedule appends, the cancel methods erase, and RunDue takes out and
 * makes the due calls one at a time. Owners are raw pointers, so a component's calls must be
 * cancelled before it goes away.
 */
#include "engine/Invoker.h"

#include <algorithm>

#include "engine/Component.h"

namespace tw {
namespace {
constexpr double kClockSlack = 1e-6;
}  // namespace

void Invoker::Schedule(Component& owner, const std::string& name, double due, bool realtime, int frame) {
    m_calls.push_back(Call{m_nextId++, &owner, name, due, realtime, frame});
}

void Invoker::Cancel(const Component& owner, const std::string& name) {
    std::erase_if(m_calls, [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

void Invoker::CancelAll(const Component& owner) {
    std::erase_if(m_calls, [&](const Call& c) { return c.owner == &owner; });
}

bool Invoker::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& c) { return c.owner == &owner && c.name == name; });
}

bool Invoker::IsInvoking(const Component& owner) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.owner == &owner; });
}

void Invoker::RunDue(int frame, double gameTime, double realTime) {
    // Ids only grow, so a call that schedules itself again with no delay cannot keep this loop
    // running.
    const std::uint64_t scheduledBefore = m_nextId;
    for (;;) {
        // The earliest due call first; a call may schedule or cancel others, so look again each time.
        auto best = m_calls.end();
        for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
            if (it->id >= scheduledBefore || it->frame >= frame) continue;
            const double now = it->realtime ? realTime : gameTime;
            if (now + kClockSlack < it->due) continue;
            // On equal due times the strict comparison keeps the one scheduled first.
            if (best == m_calls.end() || it->due < best->due) best = it;
        }
        if (best == m_calls.end()) return;
        // Taken out before it runs, because the call may change m_calls and invalidate the
        // iterator.
        Call call = std::move(*best);
        m_calls.erase(best);
        call.owner->CallInvokable(call.name);
    }
}

}  // namespace tw
