/*
 * Tests the choice of a level theme and its application to the scenery. DrawLevelSkin picks a
 * theme that differs from the name stored in Prefs and stores its own pick, so each draw depends
 * on the one before. ApplyLevelBackgrounds then spreads a theme's sprites over the sprite displays
 * of four layers, which the second fixture builds in code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "run/LevelSkinDraw.h"
#include "support/GameWorld.h"

namespace tw::test {
namespace {

// Themes with nothing but a name, which is all these draw tests compare.
std::vector<LevelSkin> Skins(const std::vector<std::string>& names) {
    std::vector<LevelSkin> skins;
    for (const std::string& name : names) {
        LevelSkin skin;
        skin.LevelName = name;
        skins.push_back(skin);
    }
    return skins;
}

// Has no texture behind it; the tests only compare sprite pointers.
LevelSkin::SpritePtr MakeSprite(const std::string& name) { return Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 20.0f, name); }

using LevelSkinDraw = GameWorld;

TEST_F(LevelSkinDraw, NeverRepeatsTheStoredThemeAndReachesEveryOther) {
    const std::vector<LevelSkin> skins = Skins({"Forest", "Desert", "Snow", "Night"});
    std::set<std::string> drawn;
    Prefs::SetString(kBackgroundPrefKey, "Desert");
    for (int k = 0; k < 300; ++k) {
        // Copied before the draw, because the draw overwrites the stored name.
        const std::string before = Prefs::GetString(kBackgroundPrefKey);
        const LevelSkin& skin = DrawLevelSkin(skins);
        ASSERT_NE(skin.LevelName, before) << "draw " << k;
        EXPECT_EQ(Prefs::GetString(kBackgroundPrefKey), skin.LevelName);
        // Counts only draws made while Desert was stored, so the final check shows that every
        // other theme can directly follow it.
        if (before == "Desert") drawn.insert(skin.LevelName);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Forest", "Snow", "Night"}));
}

TEST_F(LevelSkinDraw, WithoutAStoredNameAnyThemeCanComeUp) {
    const std::vector<LevelSkin> skins = Skins({"Forest", "Desert", "Snow"});
    std::set<std::string> drawn;
    for (int k = 0; k < 200; ++k) {
        // Each draw stores its pick, so the key has to go again before the next one or that theme
        // would be excluded.
        Prefs::DeleteKey(kBackgroundPrefKey);
        drawn.insert(DrawLevelSkin(skins).LevelName);
    }
    EXPECT_EQ(drawn.size(), skins.size());
}

TEST_F(LevelSkinDraw, TakesTheOnlyChoiceInsteadOfHanging) {
    struct Case {
        std::vector<std::string> names;
        std::string stored;
    };
    // When every theme bears the stored name, as with two called "Snow", there is nothing
    // different to pick; redrawing until the name changed would loop forever, so a repeat is
    // accepted.
    const Case cases[] = {{{"Forest"}, "Forest"}, {{"Forest"}, ""}, {{"Snow", "Snow"}, "Snow"}};
    for (const Case& c : cases) {
        Prefs::SetString(kBackgroundPrefKey, c.stored);
        const std::vector<LevelSkin> skins = Skins(c.names);
        EXPECT_EQ(DrawLevelSkin(skins).LevelName, c.names.front()) << "stored '" << c.stored << "'";
        EXPECT_EQ(Prefs::GetString(kBackgroundPrefKey), c.names.front());
    }
}

class LevelBackgroundsWorld : public GameWorld {
protected:
    /// A layer of `groups` groups holding `displays` sprite displays each (groups 0: the displays sit
    /// directly below the layer, as in the static layer).
    GameObject& Layer(const std::string& name, int groups, int displays) {
        GameObject& layer = SceneManager::GetActiveScene().Create(name);
        auto fill = [&](GameObject& parent) {
            // Displays are added in index order, which lets Display() find number j as child j.
            for (int j = 0; j < displays; ++j) parent.CreateChild(std::to_string(j)).AddComponent<SpriteRenderer>();
        };
        if (groups == 0) fill(layer);
        for (int g = 0; g < groups; ++g) fill(layer.CreateChild(std::to_string(g)));
        return layer;
    }
    static SpriteRenderer& Display(GameObject& parent, int j) {
        // Requires child j to have a SpriteRenderer; the plain "label" child must not be asked
        // for.
        return *parent.GetChild(j).GetComponent<SpriteRenderer>();
    }
};

TEST_F(LevelBackgroundsWorld, EveryGroupRepeatsTheLayerSequenceAndExtraDisplaysAreSwitchedOff) {
    // Background1 stays empty on purpose, to cover a layer for which the theme has no sprites.
    LevelSkin skin;
    skin.StaticBackground = {MakeSprite("s0"), MakeSprite("s1")};
    skin.Background3 = {MakeSprite("a0"), MakeSprite("a1"), MakeSprite("a2")};
    skin.Background2 = {MakeSprite("b0")};
    GameObject& statics = Layer("Static", 0, 3);
    GameObject& back3 = Layer("B3", 2, 3);
    GameObject& back2 = Layer("B2", 2, 2);
    GameObject& back1 = Layer("B1", 1, 2);
    // A display that is not a sprite display is left alone.
    statics.CreateChild("label");

    ApplyLevelBackgrounds(skin, &statics, &back3, &back2, &back1);

    struct Expect {
        GameObject* parent;
        std::vector<LevelSkin::SpritePtr> sprites;  // shown in order, the rest switched off
        int displays;
    };
    // Each group starts again at the first sprite, so both groups of B3 show a0, a1, a2. B2 has
    // one sprite for two displays: the first shows b0 and the second goes dark. In B1 both go
    // dark.
    const Expect expects[] = {
        {&statics, skin.StaticBackground, 3},
        {&back3.GetChild(0), skin.Background3, 3}, {&back3.GetChild(1), skin.Background3, 3},
        {&back2.GetChild(0), skin.Background2, 2}, {&back2.GetChild(1), skin.Background2, 2},
        {&back1.GetChild(0), {}, 2},
    };
    for (const Expect& e : expects) {
        for (int j = 0; j < e.displays; ++j) {
            SpriteRenderer& d = Display(*e.parent, j);
            // The cast keeps the comparison between signed numbers; for an empty list it is false
            // from j = 0 on.
            const bool shown = j < static_cast<int>(e.sprites.size());
            EXPECT_EQ(d.enabled(), shown) << e.parent->name() << " display " << j;
            if (shown) {
                EXPECT_EQ(d.sprite, e.sprites[static_cast<std::size_t>(j)]) << e.parent->name() << " " << j;
            }
        }
    }

    // Missing layers are skipped.
    ApplyLevelBackgrounds(skin, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace tw::test
