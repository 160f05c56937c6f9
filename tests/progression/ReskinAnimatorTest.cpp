/*
 * Checks that a figure wears the selected character's frames in place of those its animation sets.
 * The fixture registers tiny bitmaps whose names carry character and key, so the name of the
 * sprite on show tells which frame was chosen. BuildFigure makes the animated object, Play
 * triggers a state and runs frames, and Shown reads the result. The same folders serve the tests
 * of the death pose, the clamp, random mode and DeathSkin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Bitmap.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "progression/DeathSkin.h"
#include "progression/ReskinAnimator.h"
#include "progression/RosterLoader.h"
#include "progression/TestRoster.h"
#include "save/ProgressManager.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace tw {
namespace {

using SpritePtr = std::shared_ptr<const Sprite>;

// Gives seven frames with the keys 0 to 6, such as "Pepe_Pranks_3"; the part after the last
// underscore is what matches a base frame to a character's frame.
std::vector<SpritePtr> FrameSet(const std::string& prefix) {
    std::vector<SpritePtr> frames;
    for (int k = 0; k <= 6; ++k) {
        const std::string name = prefix + "_" + std::to_string(k);
        frames.push_back(Sprite::Create(std::make_shared<const Bitmap>(Bitmap::Make(2, 2, name))));
    }
    return frames;
}

class ReskinAnimatorTest : public test::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // Registered folders are shared by the whole process, so they are cleared before and after
        // each test to keep one test's frames out of the next.
        Resources::Clear();
        // Blue_Bird is left without a folder, which the DeathSkin test relies on. The name is
        // copied into a std::string so that the loader owns it when it runs later.
        for (const char* folder : {"Kuby_Kuby", "Random_Randy", "Pepe_Pranks", "Cooler_Carlos"})
            Resources::RegisterFolder(folder, [name = std::string(folder)] { return FrameSet(name); });
        // Keys 0 to 6 sit at the same indices; the extra frame added below lands at index 7,
        // though its key is 9.
        m_base = FrameSet(kPlayerFramesFolder);
        // A key the characters have no frame for: the figure must keep what the animation set.
        m_base.push_back(Sprite::Create(std::make_shared<const Bitmap>(Bitmap::Make(2, 2, "Player_9"))));
    }
    void TearDown() override {
        GameWorld::TearDown();
        Resources::Clear();
    }

    static void Select(const std::string& codeName) {
        // Writes straight to the progress record. Tests of a figure call it before BuildFigure, so
        // the choice is in place by the figure's first frame.
        ProgressManager::Instance().progress.SelectedCharacter = codeName;
    }

    /// The player figure's sprite object: an animation that shows one base frame per state, each
    /// frame it runs, and the reskin after it.
    ReskinAnimator& BuildFigure() {
        auto controller = std::make_shared<AnimatorController>();
        // The numbers are indices into m_base, not keys: "Odd" takes index 7, which is Player_9.
        const std::pair<const char*, int> states[] = {{"Idle", 0}, {"Jump", 3}, {"Crouch", 4}, {"Odd", 7}};
        for (const auto& [state, frame] : states) {
            controller->AddState(state).Drive(
                [sprite = m_base[static_cast<std::size_t>(frame)]](Animator& a, float) {
                    a.GetComponent<SpriteRenderer>()->sprite = sprite;
                });
            // Each state can be entered from any other by a trigger of its own name, which is why
            // Play can pass the state name to SetTrigger.
            controller->AddAnyStateTransition(state).OnTrigger(state);
        }
        GameObject& figure = SceneManager::GetActiveScene().Create("Player").CreateChild("Sprite");
        figure.AddComponent<SpriteRenderer>();
        figure.AddComponent<Animator>().controller = controller;
        return figure.AddComponent<ReskinAnimator>();
    }

    // Gives an empty string when there is no renderer or no sprite, so a missing picture fails the
    // comparison instead of crashing the test.
    static std::string Shown(const ReskinAnimator& reskin) {
        const SpriteRenderer* renderer = reskin.GetComponent<SpriteRenderer>();
        return renderer && renderer->sprite ? renderer->sprite->name : std::string();
    }

    void Play(ReskinAnimator& reskin, const char* state, int frames = 2) {
        // Setting the trigger shows nothing by itself; the state changes during the frames stepped
        // afterwards.
        reskin.GetComponent<Animator>()->SetTrigger(state);
        Step(frames);
    }

private:
    std::vector<SpritePtr> m_base;
};

TEST_F(ReskinAnimatorTest, ShowsTheSelectedCharactersFrameWithTheAnimatedKey) {
    Select("Pepe_Pranks");
    ReskinAnimator& reskin = BuildFigure();
    Step();
    EXPECT_EQ(reskin.selectedCharacter, "Pepe_Pranks");
    EXPECT_EQ(reskin.subSprites.size(), 7u);
    EXPECT_EQ(Shown(reskin), "Pepe_Pranks_0");

    // "Odd" sets Player_9 and no character frame ends in _9, so the base frame stays. "Idle" comes
    // after it to show that matching resumes once a known key returns.
    const std::pair<const char*, std::string> moves[] = {{"Jump", "Pepe_Pranks_3"},
                                                         {"Crouch", "Pepe_Pranks_4"},
                                                         {"Odd", "Player_9"},
                                                         {"Idle", "Pepe_Pranks_0"}};
    for (const auto& [state, expected] : moves) {
        Play(reskin, state);
        EXPECT_EQ(Shown(reskin), expected) << state;
    }
    // spriteName keeps the name the animation set, not the name of the frame that replaced it.
    EXPECT_EQ(reskin.spriteName, "Player_0");
    EXPECT_EQ(ProgressManager::Instance().progress.SelectedCharacter, "Pepe_Pranks");
}

TEST_F(ReskinAnimatorTest, DeathShowsTheDeathPoseWhateverTheAnimationDoes) {
    Select("Cooler_Carlos");
    ReskinAnimator& reskin = BuildFigure();
    Step();
    reskin.death = true;
    // The pose is the frame with key 6 whatever state runs, even "Odd", whose own key has no
    // character frame.
    for (const char* state : {"Idle", "Jump", "Odd"}) {
        Play(reskin, state);
        EXPECT_EQ(Shown(reskin), "Cooler_Carlos_6") << state;
    }
    // A continued match lifts the pose again.
    reskin.setDeath(false);
    Play(reskin, "Jump");
    EXPECT_EQ(Shown(reskin), "Cooler_Carlos_3");
}

TEST_F(ReskinAnimatorTest, ClampHoldsTheFrameWhileTheAnimationMovesOn) {
    Select("Pepe_Pranks");
    ReskinAnimator& reskin = BuildFigure();
    Play(reskin, "Jump");

    // The clamp is a toggle. "Jump" shows key 3, so this call stores "_3" in frame, and the states
    // with keys 4, 0 and 9 then all leave Pepe_Pranks_3 on show.
    reskin.clamp();
    EXPECT_TRUE(reskin.clamped);
    EXPECT_EQ(reskin.frame, "_3");
    for (const char* state : {"Crouch", "Idle", "Odd"}) {
        Play(reskin, state, 5);
        EXPECT_EQ(Shown(reskin), "Pepe_Pranks_3") << state;
    }

    // The second call lets go, and the next state shows its own key again.
    reskin.clamp();
    Play(reskin, "Crouch");
    EXPECT_EQ(Shown(reskin), "Pepe_Pranks_4");
}

TEST_F(ReskinAnimatorTest, RandomModeDrawsANewCharacterEachMatchOrLooksLikeRandomRandy) {
    *ProgressManager::Instance().progress.UnlockedCharacters = {
        "Kuby_Kuby", "Random_Randy", "Blue_Bird", "Star_Stella", "Pepe_Pranks", "Cooler_Carlos"};
    Select("Kuby_Kuby");
    test::BuildCharacters();
    Prefs::SetInt("RandomCharacter", 1);

    int randyLooks = 0;
    for (int match = 0; match < 100; ++match) {
        // Read before the figure exists, because a draw overwrites the saved selection. The checks
        // below need the old value: a drawn character must differ from it, while the Random_Randy
        // look must leave it as it was.
        const std::string before = ProgressManager::Instance().progress.SelectedCharacter;
        ReskinAnimator& reskin = BuildFigure();
        Step();
        const std::string worn = reskin.selectedCharacter;
        if (worn == "Random_Randy") {
            ++randyLooks;
            EXPECT_EQ(ProgressManager::Instance().progress.SelectedCharacter, before);
        } else {
            EXPECT_NE(worn, before);
            EXPECT_TRUE(worn == "Kuby_Kuby" || worn == "Pepe_Pranks" || worn == "Cooler_Carlos") << worn;
            EXPECT_EQ(ProgressManager::Instance().progress.SelectedCharacter, worn);
        }
        EXPECT_EQ(Shown(reskin), worn + "_0");
        // BuildFigure hangs the figure under a "Player" object, so the root is destroyed to remove
        // both before the next match builds its own.
        Destroy(reskin.gameObject().root());
        Step();
    }
    // About one match in twenty: some, and far from all.
    EXPECT_GE(randyLooks, 1);
    // At one in twenty, 100 matches average 5 such looks, so the bounds of 1 and 15 leave room for
    // chance on both sides.
    EXPECT_LE(randyLooks, 15);
}

TEST_F(ReskinAnimatorTest, DeathSkinShowsTheSelectedCharactersDeathPose) {
    Select("Pepe_Pranks");
    GameObject& object = SceneManager::GetActiveScene().Create("Dead");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    auto& death = object.AddComponent<DeathSkin>();
    // Takes effect within the call, so no frame is stepped before the sprite is checked.
    death.deathSkin();
    ASSERT_TRUE(renderer.sprite);
    EXPECT_EQ(renderer.sprite->name, "Pepe_Pranks_6");

    // A character without frames leaves the picture alone.
    Select("Blue_Bird");
    death.deathSkin();
    EXPECT_EQ(renderer.sprite->name, "Pepe_Pranks_6");
}

}  // namespace
}  // namespace tw
