// The player is told on the screen, once each, when progress is at risk: a damaged save that leaves a
// new game, saves that fail during play and then work again. Folders sitting where the save's files go
// are cleared aside so that saving works.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Text.h"
#include "frontend/NoticeBanner.h"
#include "frontend/SaveRefusedNotice.h"
#include "save/DataSerializer.h"
#include "save/ProgressManager.h"
#include "scenes/MenuWorld.h"
#include "support/FaultyFileOps.h"
#include "support/FileBytes.h"
#include "words/LocalizationManager.h"
#include "words/TextFill.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class ProgressNotices : public test::MenuWorld {
protected:
    static ProgressManager& Manager() { return ProgressManager::Instance(); }
    static std::string Text(const std::string& key) {
        return LocalizationManager::instance->getText(key).value_or("(missing " + key + ")");
    }
    static bool Showing() { return NoticeBanner::instance && NoticeBanner::instance->showing(); }
    static std::string Shown() { return NoticeBanner::instance->label->text; }
    /// The notices that came up over `seconds`, each once however long it stays up (one still up from
    /// an earlier call is not counted again).
    std::vector<std::string> NoticesOver(float seconds) {
        std::vector<std::string> seen;
        for (float t = 0.0f; t < seconds; t += 0.1f) {
            StepSeconds(0.1f);
            const std::string now = Showing() ? Shown() : std::string();
            if (!now.empty() && now != m_lastShown) seen.push_back(now);
            m_lastShown = now;
        }
        return seen;
    }
    std::string m_lastShown;
    std::vector<std::string> SetAside(const std::string& path) const {
        std::vector<std::string> found;
        const fs::path file(path);
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(file.filename().string() + ".bad-", 0) == 0)
                found.push_back(entry.path().string());
        return found;
    }
};

TEST_F(ProgressNotices, ADamagedSaveWithNoGoodCopySaysANewGameStartsAndWhereTheOldOneIs) {
    const std::string path = Manager().SavePath();
    const std::string damaged(300, '\x5a');
    test::WriteFileBytes(path, damaged);
    ProgressManager::ResetInstance();
    Launch();
    EXPECT_EQ(Manager().progress.Coins, 600) << "a new player";
    const std::vector<std::string> aside = SetAside(path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(aside[0]), damaged);
    EXPECT_EQ(Manager().damagedKeptAs(), aside[0]);

    ASSERT_TRUE(Showing()) << "the menu tells the player";
    EXPECT_EQ(Shown(), FillIn(Text("saveDamagedNotice"), {{"{file}", aside[0]}}));
    EXPECT_NE(Shown().find(aside[0]), std::string::npos);
    // Up longer than other news (long enough to read a file name), then gone, and never again this run.
    StepSeconds(NoticeBanner::instance->shownFor + 0.5f);
    EXPECT_TRUE(Showing());
    StepSeconds(SaveRefusedNotice::kDamagedSeconds);
    EXPECT_FALSE(Showing());
    Click(Menu().options);
    EXPECT_TRUE(NoticesOver(3.0f).empty());
}

TEST_F(ProgressNotices, ASaveThatFailsDuringPlaySaysSoOnceAndOnceThatSavingWorksAgain) {
    Launch();
    ASSERT_FALSE(Showing()) << "no news at a good start";
    std::vector<std::string> seen;
    {
        test::FaultyFileOps full;
        full.FailAt(1, ENOSPC, true);
        for (int save = 0; save < 4; ++save) {
            Manager().progress.Coins += 10;
            EXPECT_FALSE(Manager().SaveProgress(false));
            const std::vector<std::string> more = NoticesOver(3.0f);
            seen.insert(seen.end(), more.begin(), more.end());
        }
    }
    EXPECT_EQ(seen, std::vector<std::string>{Text("saveFailingNotice")}) << "once, however many saves fail";
    ASSERT_TRUE(Manager().SaveProgress(false));
    seen = NoticesOver(12.0f);
    EXPECT_EQ(seen, std::vector<std::string>{Text("saveWorksAgainNotice")});
    EXPECT_EQ(DataSerializer::Deserialize(*test::ReadFileBytes(Manager().SavePath())).Coins, 640)
        << "what was played meanwhile is saved";
    ASSERT_TRUE(Manager().SaveProgress(false));
    EXPECT_TRUE(NoticesOver(6.0f).empty());
}

TEST_F(ProgressNotices, FoldersWhereTheSavesFilesGoAreClearedAsideAndSavingWorks) {
    const std::string path = Manager().SavePath();
    for (const std::string& folder : {AtomicFile::TempPath(path), AtomicFile::BackupPath(path)}) {
        fs::create_directories(folder + "/inside");
        test::WriteFileBytes(folder + "/inside/note", "not the game's");
    }
    ProgressManager::ResetInstance();
    Launch();
    Manager().progress.Coins = 1234;
    ASSERT_TRUE(Manager().SaveProgress(false));
    ASSERT_TRUE(Manager().SaveProgress(false)) << "the backup's place is free too";
    EXPECT_TRUE(fs::is_regular_file(AtomicFile::BackupPath(path)));
    EXPECT_EQ(DataSerializer::Deserialize(*test::ReadFileBytes(path)).Coins, 1234);
    // Kept, with what they held, never deleted.
    int notes = 0;
    for (const std::string& aside : SetAside(path))
        if (test::ReadFileBytes(aside + "/inside/note") == "not the game's") ++notes;
    EXPECT_EQ(notes, 2);
    EXPECT_FALSE(Manager().saveFailing());
}

}  // namespace
}  // namespace tw
