// A full disk or a data folder the game may not write: the bot plays on, the record stays in memory,
// the log says once that it cannot save, and the first save after the folder is writable again keeps
// everything played meanwhile.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "faults/ShimFileOps.h"
#include "run/AutoPlayer.h"
#include "run/GameManager.h"
#include "save/ProgressManager.h"
#include "scenes/PersistentObjects.h"
#include "scenes/SceneList.h"
#include "support/FileBytes.h"
#include "run/AutoPlayerWorld.h"
#include "support/GameWorld.h"

namespace tw {
namespace {

// Tries a real create instead of reading the mode bits, since a process such as root may write
// whatever they say. Any failure to open counts as unwritable. A probe that was made is removed
// again, so the folder keeps its contents.
bool CanCreateIn(const std::string& folder) {
    const std::string probe = folder + "/.write-probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

/// Makes a folder unwritable: mode 0555, and for a process that ignores modes (root) the immutable
/// flag as well. Undone by Release or on destruction.
class ReadOnlyFolder {
public:
    // The mode goes first and the flag only follows if a create still succeeds.
    explicit ReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {
        ::chmod(m_folder.c_str(), 0555);
        // Stays false when the flag could not be set, so Release later clears only a flag this
        // object set itself. works() then tells the caller that neither means had an effect.
        if (CanCreateIn(m_folder)) m_immutable = SetImmutable(true);
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool works() const { return !CanCreateIn(m_folder); }
    // May run twice, by hand and again from the destructor: the second run finds m_immutable false
    // and only repeats the chmod.
    void Release() {
        // The flag must go before the chmod, because Linux refuses a mode change on an immutable
        // inode.
        if (m_immutable) SetImmutable(false);
        m_immutable = false;
        ::chmod(m_folder.c_str(), 0755);
    }

private:
    // Reads the inode's flags, changes the one bit and writes the whole set back, so the folder's
    // other flags survive.
    bool SetImmutable(bool on) const {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // The short circuit skips the write when the read failed; otherwise a set built from 0
        // would wipe flags that were never read.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::string m_folder;
    bool m_immutable = false;
};

enum class Blocker { FullDisk, ReadOnlyFolder };

std::string NameOf(const ::testing::TestParamInfo<Blocker>& info) {
    return info.param == Blocker::FullDisk ? "FullDisk" : "ReadOnlyFolder";
}

// Counts lines, not hits: a line that holds the text twice adds 1.
int LinesWith(const std::string& log, const std::string& text) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(text) != std::string::npos;
    return count;
}

/// The "Game" scene as `--autoplay` opens it, the bot beside the long-lived objects.
class UnwritableDataTest : public test::AutoPlayerWorld, public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableDataTest, GamePlaysOnAndSavesOnceItCan) {
    constexpr int kMatches = 6;
    // Matches 1 to 3 are played while nothing can be written, 4 to 6 after the block is lifted.
    constexpr int kBlockedMatches = 3;
    ProgressManager& manager = ProgressManager::Instance();
    // The bytes as they stood before the block; the callback compares the file with them.
    const std::optional<std::string> before = test::ReadFileBytes(manager.SavePath());
    ASSERT_TRUE(before) << "the first start saves a new record";

    test::ShimFileOps shim;
    shim.skipSyncs = false;
    // Declared outside the branch so that the folder stays blocked until Release, and is restored
    // by the destructor if an assertion ends the test early.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (GetParam() == Blocker::FullDisk) {
        shim.diskFull = true;
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(dataDir());
        if (!readOnly->works()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
    }

    bot->errorRate = 0.2f;
    bot->maxMatches = kMatches;
    std::vector<int32_t> scores;
    // Runs at the end of each match. With 3 blocked matches the file is compared after the first
    // and second; the third call lifts the block instead.
    bot->onMatchOver = [&](const GameManager& match) {
        scores.push_back(match.score);
        if (static_cast<int>(scores.size()) < kBlockedMatches) {
            EXPECT_EQ(test::ReadFileBytes(manager.SavePath()), before) << "the file changed while it could not be written";
        }
        if (static_cast<int>(scores.size()) == kBlockedMatches) {
            shim.diskFull = false;
            if (readOnly) readOnly->Release();
        }
    };

    // The log has to speak here, as its lines are read from the captured stderr; the former
    // setting is put back afterwards.
    const bool wasQuiet = Log::SetQuiet(false);
    ::testing::internal::CaptureStderr();
    LoadScene("Game");
    // An upper limit of 6 * 60 * 60 = 21600 frames, so a bot that stalls fails the match count
    // below instead of hanging the run.
    for (int frame = 0; frame < kMatches * 60 * 60 && !engine().quitRequested(); ++frame) Step();
    const std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetQuiet(wasQuiet);

    ASSERT_EQ(bot->matchesPlayed, kMatches) << log;
    // Several matches end while saving is blocked, yet one line is expected: the message marks the
    // change of state, not each failed attempt.
    EXPECT_EQ(LinesWith(log, "Progress not saved"), 1) << log;
    EXPECT_EQ(LinesWith(log, "Progress saved again"), 1) << log;
    EXPECT_LE(LinesWith(log, "prefs.json"), 1) << log;
    ASSERT_TRUE(manager.progress.lastMatchesScore);
    EXPECT_EQ(*manager.progress.lastMatchesScore, scores) << "the record in memory lost a match";

    // Copied out first, because the instance it belongs to is dropped on the next line.
    const int32_t highScore = manager.progress.HighScore;
    // With the instance gone, LoadProgress has to take the record from the file, which shows that
    // the scores of the blocked matches reached the disk too.
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    const GameProgress& reloaded = ProgressManager::Instance().progress;
    ASSERT_TRUE(reloaded.lastMatchesScore);
    EXPECT_EQ(*reloaded.lastMatchesScore, scores) << "the next start lost what was played while saving failed";
    EXPECT_EQ(reloaded.HighScore, highScore);
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableDataTest,
                         ::testing::Values(Blocker::FullDisk, Blocker::ReadOnlyFolder), NameOf);

}  // namespace
}  // namespace tw
