// Reduce motion as a player meets it in the real scenes: the curtain between two scenes fades in place,
// and an achievement's banner over a match shows in its place without sliding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "services/GPGSIds.h"
#include "services/PlayGamesScript.h"
#include "services/ServiceScreens.h"
#include "support/ReducedMotion.h"
#include "MenuWorld.h"

namespace tw::test {
namespace {

/// Played with reduce motion on (true) or off.
class ReducedMotionScenes : public MenuWorld, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        if (GetParam()) m_motion.emplace();
    }
    void TearDown() override {
        m_motion.reset();
        MenuWorld::TearDown();
    }
    std::optional<ReducedMotion> m_motion;
};

TEST_P(ReducedMotionScenes, TheCurtainBetweenScenesFadesInPlace) {
    Prefs::SetInt("TutorialLaunched", 1);  // the menu is open
    LaunchOffline();
    Click(Menu().packs);
    // Sample the wall while it covers the menu: its stickers either travel or fade.
    int travelled = 0, faded = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        GameObject& curtain = Get("SceneTransition");
        for (int i = 0; i + 1 < curtain.childCount(); ++i) {
            GameObject& sticker = curtain.GetChild(i);
            if (!sticker.activeInHierarchy()) continue;
            if (std::fabs(RectTransform::Of(sticker).anchoredPosition().y) > 1.0f) ++travelled;
            const float alpha = sticker.GetComponent<Image>()->color.a;
            if (alpha > 0.05f && alpha < 0.95f) ++faded;
        }
    }
    if (GetParam()) {
        EXPECT_EQ(travelled, 0) << "a sticker travelled";
        EXPECT_GT(faded, 0) << "the wall did not fade";
    } else {
        EXPECT_GT(travelled, 0) << "the wall did not drop";
    }
    EXPECT_TRUE(StepUntil([] { return InScene("Packs"); }));
}

TEST_P(ReducedMotionScenes, AnAchievementBannerShowsInItsPlaceWithoutSliding) {
    OpenScene("Game", {1080, 1920}, false);
    StepSeconds(1.1f);
    PlayGamesScript::UnlockAchievement(GPGSIds::achievement_jump_jump_jump);
    ASSERT_TRUE(ServiceScreens::instance && ServiceScreens::instance->banner());
    GameObject& banner = *ServiceScreens::instance->banner();
    // How far it travels, either way, from the frame it is made to the end of its hold.
    const Vector2 first = RectTransform::Of(banner).anchoredPosition();
    float travelled = 0.0f;
    for (int frame = 0; frame < 90 && ServiceScreens::instance->banner(); ++frame) {
        const Vector2 at = RectTransform::Of(banner).anchoredPosition();
        travelled = std::max(travelled, std::fabs(at.x - first.x) + std::fabs(at.y - first.y));
        Step();
    }
    if (GetParam())
        EXPECT_EQ(travelled, 0.0f) << "the banner moved";
    else
        EXPECT_GT(travelled, 100.0f) << "the banner did not slide in";
    StepSeconds(4.0f);
    EXPECT_FALSE(ServiceScreens::instance->banner()) << "it goes when its time is up";
}

INSTANTIATE_TEST_SUITE_P(Motion, ReducedMotionScenes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

}  // namespace
}  // namespace tw::test
