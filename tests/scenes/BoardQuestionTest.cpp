/*
 * Answers the online board's question by keyboard and reads the outcome from the saved
 * preferences, from whether a client is running and from whether the question would be asked
 * again. Typed text and key presses take separate ways in, so the tests can tell a character from
 * a key. The last test checks the rule for names alone, without a world.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "engine/TextField.h"
#include "scenes/MenuWorld.h"
#include "services/BoardClient.h"
#include "services/BoardSetup.h"
#include "services/ServiceScreens.h"

namespace tw::test {
namespace {

/// The online board's question on the home page, as a player with a keyboard answers it.
class BoardQuestion : public MenuWorld {
protected:
    void TearDown() override {
        // The board's setup is static and outlives the world, so it is stopped and its address
        // cleared before the next test can launch with it.
        BoardSetup::Stop();
        BoardSetup::SetCommandLine("", "");
        MenuWorld::TearDown();
    }

    void LaunchWithABoard() {
        Prefs::SetInt("TutorialLaunched", 1);
        // Nothing listens there: the question needs no board, and the client only queues.
        BoardSetup::SetCommandLine("http://127.0.0.1:9", "");
        Launch();
        Settle();
    }

    // The kind is checked too, as another open sheet would not be the question.
    static bool Asking() {
        return ServiceScreens::instance && ServiceScreens::instance->isOpen() &&
               ServiceScreens::instance->openKind() == ServiceScreens::Sheet::boardQuestion;
    }

    void Type(const std::string& text) {
        // Queued text is taken up by a frame, so one is stepped before the next key.
        Input::QueueText(text);
        Step();
    }
};

TEST_F(BoardQuestion, AskedOnceATypedNameAndEnterAgreeAndStartTheClient) {
    LaunchWithABoard();
    ASSERT_TRUE(Asking());
    // Space types a space in the field; it does not press the focused button.
    Type("Ana");
    // The key and its character are sent apart: the key alone must leave the question open, and
    // the character adds the space.
    PressKey(KeyCode::Space);
    Type(" ");
    Type("Sofía!!");
    // Two presses remove the two exclamation marks.
    PressKey(KeyCode::Backspace);
    PressKey(KeyCode::Backspace);
    ASSERT_TRUE(Asking());
    EXPECT_NE(Get("Typed").GetComponent<Text>()->text.find("Ana Sofía"), std::string::npos);
    PressKey(KeyCode::Return);
    Step();
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Prefs::GetInt(BoardSetup::kConsentPref), BoardSetup::kAgreed);
    EXPECT_EQ(Prefs::GetString(BoardSetup::kNamePref), "Ana Sofía");
    EXPECT_NE(BoardClient::Active(), nullptr);
    EXPECT_FALSE(BoardSetup::ShouldAsk());
}

TEST_F(BoardQuestion, AnEmptyNameIsNotTakenAndTheBackKeyIsANoThatSendsNothing) {
    LaunchWithABoard();
    ASSERT_TRUE(Asking());
    PressKey(KeyCode::Return);
    Step();
    EXPECT_TRUE(Asking()) << "a yes without a name";
    PressKey(KeyCode::Escape);
    Step();
    EXPECT_FALSE(Asking());
    EXPECT_EQ(Prefs::GetInt(BoardSetup::kConsentPref), BoardSetup::kDeclined);
    EXPECT_EQ(BoardClient::Active(), nullptr);
    EXPECT_FALSE(BoardSetup::ShouldAsk());
}

TEST(BoardSetupNames, AreTrimmedAndHeldToSixteenCharactersOfAnyScript) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {{"  Ana  ", "Ana"}, {"Łukasz Żółw", "Łukasz Żółw"}, {"日本の登山家", "日本の登山家"},
                 {"abcdefghijklmnop", "abcdefghijklmnop"}, {"abcdefghijklmnopq", ""}, {"   ", ""},
                 {"tab\there", ""}, {"", ""}};
    // An empty result means the name is refused: 16 letters are kept, while 17 are refused rather
    // than cut. The Japanese name takes 18 bytes in UTF-8 and is kept, so characters are counted,
    // not bytes.
    for (const Case& c : cases) EXPECT_EQ(BoardSetup::CleanName(c.typed), c.kept) << c.typed;
}

}  // namespace
}  // namespace tw::test
