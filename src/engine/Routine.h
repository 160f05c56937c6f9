#pragma once
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace tw {

namespace detail {
struct RoutineTask;
}

/// A routine: a C++20 coroutine that spans frames, started on a component with StartRoutine(name, ...).
///
/// ```cpp
/// Routine GameManager::StopGame() {
///     playerController->ControlActive = false;
///     co_await NextFrame{};
///     ...
/// }
/// StartRoutine("StopGame", StopGame());
/// ```
/// Calling the function only creates the routine; it runs when started, synchronously up to its first
/// wait. `co_await` of another Routine runs that one inside this one and goes on when it ends. A routine
/// belongs to the component that started it: it is destroyed with that component and when the
/// component's object is deactivated, so using `this` inside is safe (re-check every Ref after a wait).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        /// The routine awaiting this one, resumed when this one ends.
        Handle parent;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    /// Runs `inner` inside the awaiting routine; the outer one goes on when `inner` ends.
    struct NestedAwaiter {
        Handle inner;
        explicit NestedAwaiter(Handle h) : inner(h) {}
        NestedAwaiter(NestedAwaiter&& other) noexcept : inner(other.inner) { other.inner = {}; }
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(NestedAwaiter&&) = delete;
        /// The awaiter owns the inner routine: it goes away with the awaiting one.
        ~NestedAwaiter();
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return m_handle && m_handle.done(); }

    NestedAwaiter operator co_await() && noexcept {
        Handle inner = m_handle;
        m_handle = {};
        return NestedAwaiter(inner);
    }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Reset();

    Handle m_handle;
};

/// Resumes the routine in the next frame, after Update (step 5).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Resumes the routine at the end of this frame, after rendering (step 9); from inside step 9, the next one.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled by Time::timeScale(); never ends while the scale is 0).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, unaffected by the time scale (the virtual clock when headless).
struct WaitRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// g++ 12 destroys twice some temporaries of a `co_await` expression: an aggregate awaitable with a
// non-trivial member, and a lambda written inside the expression whose captures need destroying (a
// Ref, a string). The condition waits therefore have constructors, and refuse such a lambda at compile
// time; name it first (`auto gone = [target] { ... }; co_await WaitUntil{gone};`). The other
// awaitables hold nothing or a float, so they may stay aggregates.
namespace detail {
template <class F>
concept Condition = std::is_invocable_r_v<bool, std::remove_cvref_t<F>&>;
template <class F>
constexpr bool kSafeInsideCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

/// Goes on at once when `predicate` holds already; otherwise tests it once per frame after Update.
struct WaitUntil {
    template <detail::Condition F>
    explicit WaitUntil(F&& condition) : predicate(std::forward<F>(condition)) {
        static_assert(detail::kSafeInsideCoAwait<F>,
                      "a WaitUntil condition capturing a Ref, string or other owning value must be a named "
                      "variable: g++ 12 destroys such a lambda twice inside co_await");
    }
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// The opposite of WaitUntil: waits while `predicate` holds.
struct WaitWhile {
    template <detail::Condition F>
    explicit WaitWhile(F&& condition) : predicate(std::forward<F>(condition)) {
        static_assert(detail::kSafeInsideCoAwait<F>,
                      "a WaitWhile condition capturing a Ref, string or other owning value must be a named "
                      "variable: g++ 12 destroys such a lambda twice inside co_await");
    }
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

}  // namespace tw
