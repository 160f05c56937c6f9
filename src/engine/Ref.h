#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Assert.h"

namespace tw {

namespace detail {
/// Shared between an object or component and every Ref to it; cleared when the target is destroyed.
struct LifeToken {
    bool alive = true;
};
}  // namespace detail

/// A weak handle to a GameObject or a Component: reads as empty once its target is destroyed.
///
/// The target keeps a shared life token; a Ref holds the token, so it never dangles. `T` is anything
/// with `lifeToken()` (GameObject, Component and every class derived from them).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target) {
        if (target) m_life = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_target(other.m_target), m_life(other.m_life) {}

    /// The target, or nullptr once it was destroyed (or never set).
    T* get() const { return (m_life && m_life->alive) ? m_target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* target = get();
        TW_ASSERT(target, "Ref used after its target was destroyed (test it with if (ref) first)");
        return target;
    }
    T& operator*() const { return *operator->(); }

    void reset() {
        m_target = nullptr;
        m_life.reset();
    }

    /// The same target seen as `U`, or an empty Ref when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;

    T* m_target = nullptr;
    std::shared_ptr<detail::LifeToken> m_life;
};

}  // namespace tw
