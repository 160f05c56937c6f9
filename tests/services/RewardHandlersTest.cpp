#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/RewardHandlers.h"

namespace tw {
namespace {

using Registration = RewardHandlers::Registration;

// Whatever registers, the ones that change the state run before the ones that show it, each step in
// the order of registration, and only for their own kind of advert.
TEST(RewardHandlers, SettleRunsBeforeShowAndEachKindHearsOnlyItsOwn) {
    std::string heard;
    auto tell = [&heard](const char* who) { return [&heard, who] { heard += who; }; };
    const Registration menu =
        RewardHandlers::OnReward(rewardedVideoType::missions, RewardStep::show, tell("M"));
    const Registration missions =
        RewardHandlers::OnReward(rewardedVideoType::missions, RewardStep::settle, tell("m"));
    const Registration badge =
        RewardHandlers::OnReward(rewardedVideoType::missions, RewardStep::show, tell("B"));
    const Registration coins =
        RewardHandlers::OnReward(rewardedVideoType::coins, RewardStep::settle, tell("c"));
    const Registration revive =
        RewardHandlers::OnReward(rewardedVideoType::revive, RewardStep::settle, tell("r"));
    const Registration gameOver = RewardHandlers::OnBetweenMatchClosed(RewardStep::show, tell("G"));
    const Registration hud = RewardHandlers::OnBetweenMatchClosed(RewardStep::settle, tell("h"));

    const struct {
        std::optional<rewardedVideoType> kind;  // none: the between-match advert closed
        const char* expected;
    } cases[] = {
        {rewardedVideoType::missions, "mMB"},
        {rewardedVideoType::coins, "c"},
        {rewardedVideoType::revive, "r"},
        {std::nullopt, "hG"},
    };
    for (const auto& c : cases) {
        heard.clear();
        if (c.kind) {
            RewardHandlers::PayReward(*c.kind);
        } else {
            RewardHandlers::BetweenMatchClosed();
        }
        EXPECT_EQ(heard, c.expected);
    }
}

TEST(RewardHandlers, ARegistrationDropsWithItsOwnerAndMovesWithIt) {
    int paid = 0;
    {
        const Registration gone =
            RewardHandlers::OnReward(rewardedVideoType::coins, RewardStep::settle, [&] { ++paid; });
    }
    RewardHandlers::PayReward(rewardedVideoType::coins);
    EXPECT_EQ(paid, 0) << "a destroyed registration still ran";

    Registration first =
        RewardHandlers::OnReward(rewardedVideoType::coins, RewardStep::settle, [&] { ++paid; });
    Registration moved = std::move(first);
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(moved.Active());
    RewardHandlers::PayReward(rewardedVideoType::coins);
    EXPECT_EQ(paid, 1) << "moving registered it twice or lost it";

    // Taking another registration's place drops the one held before.
    moved = RewardHandlers::OnReward(rewardedVideoType::coins, RewardStep::settle, [&] { paid += 10; });
    RewardHandlers::PayReward(rewardedVideoType::coins);
    EXPECT_EQ(paid, 11);
    moved.Drop();
    RewardHandlers::PayReward(rewardedVideoType::coins);
    EXPECT_EQ(paid, 11);
}

// A reward may end the lives of other owners (a scene change) or of its own: a handler dropped by an
// earlier one does not run, and one that drops itself finishes its own turn.
TEST(RewardHandlers, AHandlerDroppedWhileTheRewardPaysDoesNotRun) {
    std::vector<std::string> heard;
    std::optional<Registration> later;
    std::optional<Registration> self;
    self = RewardHandlers::OnReward(rewardedVideoType::revive, RewardStep::settle, [&] {
        const std::string mine = "self";
        self.reset();
        later.reset();
        heard.push_back(mine);
    });
    later = RewardHandlers::OnReward(rewardedVideoType::revive, RewardStep::show,
                                     [&] { heard.push_back("later"); });
    std::optional<Registration> added;
    const Registration adder = RewardHandlers::OnReward(rewardedVideoType::revive, RewardStep::settle, [&] {
        heard.push_back("adder");
        if (!added)
            added = RewardHandlers::OnReward(rewardedVideoType::revive, RewardStep::settle,
                                             [&] { heard.push_back("new"); });
    });

    RewardHandlers::PayReward(rewardedVideoType::revive);
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "adder"}))
        << "a handler added while paying joins next time";
    heard.clear();
    RewardHandlers::PayReward(rewardedVideoType::revive);
    EXPECT_EQ(heard, (std::vector<std::string>{"adder", "new"}));
}

}  // namespace
}  // namespace tw
