// A save file the game may not read (EACCES) or cannot read (EIO): the run plays on the best copy that
// reads, never writes over the unreadable file or its backup, and tells the player once on the screen.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/Text.h"
#include "frontend/NoticeBanner.h"
#include "save/ProgressManager.h"
#include "scenes/MenuWorld.h"
#include "support/FaultyFileOps.h"
#include "support/FileBytes.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

class UnreadableSave : public test::MenuWorld, public ::testing::WithParamInterface<int> {
protected:
    /// A save file holding `coins`, over a backup holding `backupCoins`, as two saves leave them.
    void SaveTwice(int backupCoins, int coins) {
        ProgressManager& manager = ProgressManager::Instance();
        manager.ProgressHasLoaded = true;
        manager.progress.Coins = backupCoins;
        ASSERT_TRUE(manager.SaveProgress(false));
        manager.progress.Coins = coins;
        ASSERT_TRUE(manager.SaveProgress(false));
        ProgressManager::ResetInstance();
    }
};

TEST_P(UnreadableSave, PlaysOnTheBackupKeepsBothFilesAndSaysSoOnce) {
    const int error = GetParam();
    {
        SaveTwice(111, 222);
        const std::string path = ProgressManager::Instance().SavePath();
        const auto main = test::ReadFileBytes(path), backup = test::ReadFileBytes(AtomicFile::BackupPath(path));
        ProgressManager::ResetInstance();
        {
            test::FaultyFileOps ops;
            ops.FailReads(path, error);
            Launch();
            ProgressManager& manager = ProgressManager::Instance();
            EXPECT_EQ(manager.progress.Coins, 111) << "the backup is the best copy that reads";
            EXPECT_TRUE(manager.savesRefused());

            ASSERT_TRUE(NoticeBanner::instance);
            EXPECT_TRUE(NoticeBanner::instance->showing()) << "the menu tells the player";
            EXPECT_EQ(NoticeBanner::instance->label->text,
                      LocalizationManager::instance->getText("saveRefusedNotice").value_or("?"));
            StepSeconds(NoticeBanner::instance->shownFor + 0.5f);
            EXPECT_FALSE(NoticeBanner::instance->showing());

            manager.progress.Coins = 7;
            EXPECT_FALSE(manager.SaveProgress(false));
            Click(Menu().options);  // another screen: no second notice
            StepSeconds(1.0f);
            EXPECT_FALSE(NoticeBanner::instance->showing());
        }
        EXPECT_EQ(test::ReadFileBytes(path), main);
        EXPECT_EQ(test::ReadFileBytes(AtomicFile::BackupPath(path)), backup);
    }
}

INSTANTIATE_TEST_SUITE_P(ReadErrors, UnreadableSave, ::testing::Values(EACCES, EIO),
                         [](const auto& info) { return info.param == EACCES ? "EACCES" : "EIO"; });

}  // namespace
}  // namespace tw
