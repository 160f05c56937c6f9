#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class Component;

/// Engine-internal: the pending delayed calls of every component (Component::Invoke), run at frame step 5
/// in the order they fall due.
class Invoker {
public:
    void Schedule(Component& owner, const std::string& name, double due, bool realtime, int frame);
    void Cancel(const Component& owner, const std::string& name);
    void CancelAll(const Component& owner);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    bool IsInvoking(const Component& owner) const;
    /// Calls everything due that was scheduled before this frame; calls scheduled meanwhile wait.
    void RunDue(int frame, double gameTime, double realTime);
    int count() const { return static_cast<int>(m_calls.size()); }

private:
    struct Call {
        std::uint64_t id;
        Component* owner;
        std::string name;
        double due;
        bool realtime;
        int frame;
    };
    std::vector<Call> m_calls;
    std::uint64_t m_nextId = 0;
};

}  // namespace tw
