#include <gtest/gtest.h>

#include <string>

#include "engine/SpriteRenderer.h"
#include "run/MatchFixture.h"

namespace tw::test {
namespace {

using BackgroundWorld = MatchWorld;

const SpriteRenderer& Display(const GameObject& layer, int group, int j) {
    return *layer.GetChild(group).GetChild(j).GetComponent<SpriteRenderer>();
}

TEST_F(BackgroundWorld, DressesItsLayersWithTheMatchTheme) {
    MatchOptions options;
    options.background = true;
    options.player = false;
    BuildMatch(options);
    StartMatch();
    const GameObject& bg = background->gameObject();
    ASSERT_EQ(background->_statickBackground.get(), &bg.GetChild(0));
    ASSERT_EQ(background->_background3.get(), &bg.GetChild(1));
    ASSERT_EQ(background->_background2.get(), &bg.GetChild(2));
    ASSERT_EQ(background->_background1.get(), &bg.GetChild(3));
    const std::string theme = gameManager->_levelSkin.LevelName + "_";

    const GameObject& statics = *background->_statickBackground;
    EXPECT_EQ(SpriteNameOf(statics.GetChild(0)), theme + "static0");
    EXPECT_EQ(SpriteNameOf(statics.GetChild(1)), theme + "static1");
    EXPECT_FALSE(statics.GetChild(2).GetComponent<SpriteRenderer>()->enabled()) << "more displays than sprites";

    struct Layer {
        const GameObject* layer;
        const char* first;
        const char* second;  // nullptr: the display is switched off
    };
    const Layer layers[] = {{background->_background3.get(), "b3_0", "b3_1"},
                            {background->_background2.get(), "b2_0", nullptr},
                            {background->_background1.get(), "b1_0", "b1_1"}};
    for (const Layer& l : layers) {
        for (int g = 0; g < 2; ++g) {
            SCOPED_TRACE(l.layer->name() + " group " + std::to_string(g));
            EXPECT_EQ(Display(*l.layer, g, 0).sprite->name, theme + l.first);
            if (l.second)
                EXPECT_EQ(Display(*l.layer, g, 1).sprite->name, theme + l.second);
            else
                EXPECT_FALSE(Display(*l.layer, g, 1).enabled());
        }
    }
}

TEST_F(BackgroundWorld, WithoutAMatchManagerLeavesTheLayersAsTheyAre) {
    MatchOptions options;
    options.background = true;
    options.gameManager = false;
    options.track = false;
    options.player = false;
    BuildMatch(options);
    StartMatch();
    for (const SpriteRenderer* r : background->gameObject().GetComponentsInChildren<SpriteRenderer>()) {
        EXPECT_TRUE(r->enabled());
        EXPECT_FALSE(r->sprite);
    }
}

}  // namespace
}  // namespace tw::test
