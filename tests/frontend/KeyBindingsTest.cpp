#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DesktopGestureKeys.h"
#include "engine/Prefs.h"
#include "frontend/KeyBindings.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using Move = KeyBindings::Move;
using Gesture = DesktopGestureKeys::Gesture;

class KeyBindingsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Prefs::Reload();
    }
    void TearDown() override {
        // The gesture keys are shared by the whole process: leave them as the next test expects.
        KeyBindings defaults;
        defaults.Apply();
        TestWorld::TearDown();
    }

    void WritePrefs(const std::string& strings) {
        std::ofstream(std::filesystem::path(dataDir()) / "prefs.json", std::ios::trunc)
            << "{\"ints\": {}, \"strings\": {" << strings << "}}";
        Prefs::Reload();
    }
};

TEST_F(KeyBindingsTest, AKeyOfAnotherMoveSwapsWithTheSlotItTakes) {
    KeyBindings keys;
    // W belongs to jump; given to walk's first slot, jump takes walk's old Space in its place.
    ASSERT_TRUE(keys.Bind(Move::walk, 0, KeyCode::W));
    EXPECT_EQ(keys.keys(Move::walk), (KeyBindings::Keys{KeyCode::W, KeyCode::Right}));
    EXPECT_EQ(keys.keys(Move::jump), (KeyBindings::Keys{KeyCode::Up, KeyCode::Space}));
    // A free key simply takes the slot; the same key again changes nothing.
    ASSERT_TRUE(keys.Bind(Move::pause, 1, KeyCode::Q));
    ASSERT_TRUE(keys.Bind(Move::pause, 1, KeyCode::Q));
    EXPECT_EQ(keys.keys(Move::pause), (KeyBindings::Keys{KeyCode::P, KeyCode::Q}));
    // Within one move the two slots swap.
    ASSERT_TRUE(keys.Bind(Move::crouch, 0, KeyCode::S));
    EXPECT_EQ(keys.keys(Move::crouch), (KeyBindings::Keys{KeyCode::S, KeyCode::Down}));

    // No key is ever on two slots.
    std::vector<KeyCode> all;
    for (Move m : {Move::walk, Move::jump, Move::crouch, Move::pause})
        for (KeyCode k : keys.keys(m)) all.push_back(k);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;

    keys.ResetToDefaults();
    EXPECT_EQ(keys.keys(Move::walk), (KeyBindings::Keys{KeyCode::Space, KeyCode::Right}));
    EXPECT_EQ(keys.keys(Move::jump), (KeyBindings::Keys{KeyCode::Up, KeyCode::W}));
}

TEST_F(KeyBindingsTest, TheBackAndFullScreenKeysAreRefused) {
    KeyBindings keys;
    for (KeyCode reserved : {KeyCode::Escape, KeyCode::F11, KeyCode::None}) {
        EXPECT_FALSE(keys.Bind(Move::jump, 0, reserved));
        EXPECT_EQ(keys.key(Move::jump, 0), KeyCode::Up);
    }
    EXPECT_FALSE(keys.Bind(Move::jump, 2, KeyCode::Q)) << "there are two slots";
}

TEST_F(KeyBindingsTest, SavedKeysComeBackAtTheNextLaunchAndDriveTheGestures) {
    KeyBindings keys;
    keys.Bind(Move::walk, 0, KeyCode::Left);
    keys.Bind(Move::jump, 1, KeyCode::K);
    keys.Save();
    EXPECT_EQ(DesktopGestureKeys::GestureFor(KeyCode::Left), Gesture::Tap);
    EXPECT_EQ(DesktopGestureKeys::GestureFor(KeyCode::Space), std::nullopt) << "walk's old key plays nothing";

    KeyBindings().Apply();  // as a fresh launch starts
    Prefs::Reload();        // only what reached prefs.json
    EXPECT_EQ(Prefs::GetString("KeyWalk1"), "Left");
    KeyBindings relaunched;
    relaunched.Load();
    relaunched.Apply();
    EXPECT_EQ(relaunched.keys(Move::walk), (KeyBindings::Keys{KeyCode::Left, KeyCode::Right}));
    EXPECT_EQ(relaunched.keys(Move::jump), (KeyBindings::Keys{KeyCode::Up, KeyCode::K}));
    EXPECT_EQ(DesktopGestureKeys::GestureFor(KeyCode::K), Gesture::SwipeUp);
    EXPECT_EQ(DesktopGestureKeys::GestureFor(KeyCode::W), std::nullopt);
    EXPECT_EQ(DesktopGestureKeys::GestureFor(KeyCode::Down), Gesture::SwipeDown);
}

TEST_F(KeyBindingsTest, HandEditedKeysFallBackToTheirDefaults) {
    struct Case {
        const char* strings;
        KeyBindings::Keys walk;
        KeyBindings::Keys jump;
    };
    const KeyBindings::Keys walkDefault{KeyCode::Space, KeyCode::Right};
    const KeyBindings::Keys jumpDefault{KeyCode::Up, KeyCode::W};
    const Case cases[] = {
        // An unknown name, an empty one and a reserved key: that slot only.
        {R"("KeyWalk1": "Banana", "KeyJump2": "J")", walkDefault, {KeyCode::Up, KeyCode::J}},
        {R"("KeyWalk2": "", "KeyJump1": "Escape")", walkDefault, jumpDefault},
        {R"("KeyWalk1": "F11", "KeyJump1": "i")", walkDefault, {KeyCode::I, KeyCode::W}},
        // One key on two moves: nothing of the file can be trusted.
        {R"("KeyWalk1": "Q", "KeyPause1": "Q", "KeyJump2": "J")", walkDefault, jumpDefault},
        // A default that a hand edit took elsewhere is a clash as well.
        {R"("KeyJump1": "Space", "KeyWalk1": "Nonsense")", walkDefault, jumpDefault},
    };
    for (const Case& c : cases) {
        WritePrefs(c.strings);
        KeyBindings keys;
        keys.Load();
        EXPECT_EQ(keys.keys(Move::walk), c.walk) << c.strings;
        EXPECT_EQ(keys.keys(Move::jump), c.jump) << c.strings;
    }
    // Numbers where names belong.
    std::ofstream(std::filesystem::path(dataDir()) / "prefs.json", std::ios::trunc)
        << R"({"ints": {"KeyWalk1": 32}, "strings": {}})";
    Prefs::Reload();
    KeyBindings keys;
    keys.Load();
    EXPECT_EQ(keys.keys(Move::walk), walkDefault);
}

}  // namespace
}  // namespace tw::test
