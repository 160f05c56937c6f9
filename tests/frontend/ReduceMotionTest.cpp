/*
 * Checks that the reduced motion choice survives a relaunch and that only a stored integer 1 turns
 * it on. Prefs::Reload plays the part of a launch by reading prefs.json again, and LaunchOn puts a
 * chosen file in place first, so even malformed content can be tried.
 */
#include "frontend/ReduceMotion.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "support/FileBytes.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class ReduceMotionPref : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Prefs::Reload();
    }
    void TearDown() override {
        // Removes the choice so that it does not carry over into the next test.
        Prefs::DeleteKey(ReduceMotion::kPrefKey);
        TestWorld::TearDown();
    }
    /// A launch on a preference file holding `json`.
    static void LaunchOn(const std::string& json) {
        WriteFileBytes(Platform::DataFolder() + "/prefs.json", json);
        Prefs::Reload();
    }
};

TEST_F(ReduceMotionPref, ChoiceSurvivesARelaunchBothWays) {
    EXPECT_FALSE(ReduceMotion::On()) << "off on a first launch";
    ReduceMotion::Set(true);
    Prefs::Reload();
    EXPECT_TRUE(ReduceMotion::On());
    ReduceMotion::Set(false);
    Prefs::Reload();
    EXPECT_FALSE(ReduceMotion::On());
}

TEST_F(ReduceMotionPref, OnlyAStoredOneTurnsItOn) {
    struct Case {
        const char* json;
        bool on;
    };
    // The 1 has to be a number under "ints": 7 and -1 are off although they are not zero, and so
    // is the text "1" under "strings".
    const Case cases[] = {
        {R"({"ints":{"ReduceMotion":1},"strings":{}})", true},
        {R"({"ints":{"ReduceMotion":0},"strings":{}})", false},
        {R"({"ints":{"ReduceMotion":7},"strings":{}})", false},
        {R"({"ints":{"ReduceMotion":-1},"strings":{}})", false},
        {R"({"ints":{"ReduceMotion":"yes"},"strings":{}})", false},
        {R"({"ints":{},"strings":{"ReduceMotion":"1"}})", false},
        {R"({"ints":{"Other":1},"strings":{}})", false},
        {"not json at all", false},
    };
    for (const Case& c : cases) {
        LaunchOn(c.json);
        EXPECT_EQ(ReduceMotion::On(), c.on) << c.json;
    }
}

}  // namespace
}  // namespace tw::test
