#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "run/DestroyInTime.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class DestroyInTimeWorld : public TestWorld {
protected:
    DestroyInTime& Make(bool destroy) {
        auto& timer = SceneManager::GetActiveScene().Create("Banner").AddComponent<DestroyInTime>();
        timer.timeToDestroy = 0.5f;
        timer.destroy = destroy;
        return timer;
    }
};

TEST_F(DestroyInTimeWorld, StartRemovesTheObjectAfterTheDelayOnlyWhenAsked) {
    for (bool destroy : {true, false}) {
        Ref<GameObject> banner = &Make(destroy).gameObject();
        StepSeconds(0.4f);
        EXPECT_TRUE(banner) << "destroy " << destroy;
        StepSeconds(0.2f);
        EXPECT_EQ(static_cast<bool>(banner), !destroy) << "destroy " << destroy;
        if (banner) {
            EXPECT_TRUE(banner->activeSelf());
        }
    }
}

TEST_F(DestroyInTimeWorld, InitHidesTheObjectAfterTheDelaySoItCanBeShownAgain) {
    DestroyInTime& timer = Make(false);
    Ref<GameObject> banner = &timer.gameObject();
    Step();
    timer.Init();
    StepSeconds(0.4f);
    EXPECT_TRUE(banner->activeSelf());
    StepSeconds(0.2f);
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->activeSelf());

    banner->SetActive(true);
    timer.Init();
    StepSeconds(0.6f);
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(DestroyInTimeWorld, CountsGameTime) {
    Time::SetTimeScale(0.5f);
    Ref<GameObject> banner = &Make(true).gameObject();
    StepSeconds(0.8f);  // 0.4 s of game time
    EXPECT_TRUE(banner);
    StepSeconds(0.4f);
    EXPECT_FALSE(banner);
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace tw::test
