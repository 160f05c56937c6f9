#pragma once
#include <cstdint>
#include <functional>

namespace tw {

/// Kinds of rewarded advert; the value decides the reward.
enum class rewardedVideoType { coins = 0, missions = 1, revive = 2 };

/// When a handler runs among those told of the same advert: the ones that change the game's state
/// first, then the ones that show it, each in the order they registered.
enum class RewardStep { settle = 0, show = 1 };

/// Who is told when an advert ends. The advert manager sits below the match, the missions, the packs
/// and the menu, so it never calls them: each of them registers what it does for an advert while it
/// is alive, and the registration drops itself when its owner goes.
class RewardHandlers {
public:
    using Handler = std::function<void()>;

    /// One registered handler; destroying it (or Drop) unregisters it. Moving hands it on.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { Drop(); }

        void Drop();
        bool Active() const { return m_id != 0; }

    private:
        friend class RewardHandlers;
        explicit Registration(std::uint64_t id) : m_id(id) {}
        std::uint64_t m_id = 0;
    };

    /// `handler` runs each time a rewarded advert of `kind` has been watched to the end.
    [[nodiscard]] static Registration OnReward(rewardedVideoType kind, RewardStep step, Handler handler);
    /// `handler` runs each time the between-match advert has closed, however it ended.
    [[nodiscard]] static Registration OnBetweenMatchClosed(RewardStep step, Handler handler);

    /// Runs the handlers of `kind`: settle before show, each step in registration order. A handler that
    /// drops another one (or itself) while they run keeps the dropped one from running.
    static void PayReward(rewardedVideoType kind);
    static void BetweenMatchClosed();

private:
    static Registration Add(int channel, RewardStep step, Handler handler);
    static void Run(int channel);
};

}  // namespace tw
