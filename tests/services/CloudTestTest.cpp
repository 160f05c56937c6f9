/*
 * Checks that the CloudTest panel gathers its messages into one text and that its Save stores the
 * progress held in memory.
 */
#include "services/CloudTest.h"

#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/Scene.h"
#include "save/ProgressManager.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

class CloudPanel : public test::GameWorld {
protected:
    CloudPanel() : GameWorld(false) {}
};

TEST_F(CloudPanel, CollectsLinesAndNamesServiceErrors) {
    auto& panel = SceneManager::PersistentScene().Create("CloudTest").AddComponent<CloudTest>();
    panel.AddText("first");
    panel.ErrorCallback(PlayServiceError::TimeOut);
    // Each line is added with a newline in front, so the text begins with one.
    EXPECT_EQ(panel.debugText, "\nfirst\nError: TimeOut");
    panel.ClearText();
    EXPECT_EQ(panel.debugText, "");
}

TEST_F(CloudPanel, SaveWritesTheLoadedRecord) {
    SceneManager::PersistentScene().Create("CloudTest").AddComponent<CloudTest>();
    ProgressManager::Instance().LoadProgress();
    ProgressManager::Instance().progress.Coins = 42;
    CloudTest::Instance->Save();

    // Drops the record in memory, so the 42 can only come from the save.
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, 42);
}

}  // namespace
}  // namespace tw
