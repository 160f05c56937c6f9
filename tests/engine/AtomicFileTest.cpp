#include "engine/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/Log.h"
#include "support/FaultyFileOps.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw_atomic_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/data.bin";
        m_wasQuiet = Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(m_wasQuiet);
        fs::remove_all(folder);
    }

    static void Put(const std::string& file, const std::string& bytes) { test::WriteFileBytes(file, bytes); }
    static std::optional<std::string> Get(const std::string& file) { return test::ReadFileBytes(file); }

    std::string folder;
    std::string path;

private:
    bool m_wasQuiet = false;
};

TEST_F(AtomicFileTest, WriteReplacesTheFileAndKeepsThePreviousAsBackup) {
    ASSERT_TRUE(AtomicFile::Write(path, "first"));
    EXPECT_EQ(Get(path), "first");
    EXPECT_FALSE(fs::exists(AtomicFile::BackupPath(path)));

    ASSERT_TRUE(AtomicFile::Write(path, "second"));
    EXPECT_EQ(Get(path), "second");
    EXPECT_EQ(Get(AtomicFile::BackupPath(path)), "first");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPath(path)));
}

TEST_F(AtomicFileTest, WriteLoopsOverShortWrites) {
    test::FaultyFileOps ops;
    ops.LimitWrites(3);
    const std::string content(1000, 'x');
    ASSERT_TRUE(AtomicFile::Write(path, content));
    EXPECT_EQ(Get(path), content);
}

// Every operation of a write, failing once or for good, with both a full disk and an I/O error.
TEST_F(AtomicFileTest, FailedWriteLeavesTheFilesAsTheyWere) {
    int operationsOfOneWrite = 0;
    {
        Put(path, "old");
        test::FaultyFileOps ops;
        ops.LimitWrites(4);
        ASSERT_TRUE(AtomicFile::Write(path, "new content"));
        operationsOfOneWrite = ops.operations();
    }
    for (int error : {ENOSPC, EIO}) {
        for (bool persistent : {false, true}) {
            for (int k = 1; k <= operationsOfOneWrite; ++k) {
                SCOPED_TRACE("errno " + std::to_string(error) + (persistent ? " for good" : " once") +
                             " at operation " + std::to_string(k));
                fs::remove_all(folder);
                fs::create_directory(folder);
                Put(path, "old");
                Put(AtomicFile::BackupPath(path), "older");
                test::FaultyFileOps ops;
                ops.LimitWrites(4);
                ops.FailAt(k, error, persistent);
                std::string why;
                const bool written = AtomicFile::Write(path, "new content", &why);
                SCOPED_TRACE(ops.TraceText());
                if (written) {
                    // Only the closing folder sync may fail without failing the write.
                    EXPECT_EQ(k, operationsOfOneWrite);
                    EXPECT_EQ(Get(path), "new content");
                    EXPECT_EQ(Get(AtomicFile::BackupPath(path)), "old");
                    continue;
                }
                EXPECT_FALSE(why.empty());
                if (persistent) {
                    // Even the clean-up fails; what loading would find first must still be whole.
                    ops.ClearFaults();
                    std::optional<std::string> first;
                    for (const auto& candidate : AtomicFile::ReadCandidates(path)) {
                        first = candidate.bytes;
                        break;
                    }
                    EXPECT_TRUE(first == "old" || first == "new content") << first.value_or("(nothing)");
                    continue;
                }
                EXPECT_EQ(Get(path), "old");
                auto backup = Get(AtomicFile::BackupPath(path));
                // A failed last rename puts the file back from the backup slot.
                EXPECT_TRUE(backup == "older" || !backup.has_value()) << backup.value_or("");
                EXPECT_FALSE(fs::exists(AtomicFile::TempPath(path)));
            }
        }
    }
}

TEST_F(AtomicFileTest, ReadCandidatesKeepsLoadOrderAndReportsTheFirstUnreadableFile) {
    Put(path, "main");
    Put(AtomicFile::TempPath(path), "temp");
    Put(AtomicFile::BackupPath(path), "backup");
    test::FaultyFileOps ops;
    ops.FailReads(AtomicFile::TempPath(path), EACCES);
    int error = 0;
    std::string where;
    auto candidates = AtomicFile::ReadCandidates(path, &error, &where);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].path, path);
    EXPECT_EQ(candidates[0].bytes, "main");
    EXPECT_EQ(candidates[1].path, AtomicFile::BackupPath(path));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(where, AtomicFile::TempPath(path));

    fs::remove(path);
    fs::remove(AtomicFile::BackupPath(path));
    ops.ClearFaults();
    candidates = AtomicFile::ReadCandidates(path, &error, &where);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].bytes, "temp");
    EXPECT_EQ(error, 0) << "a missing file is not a read error";
}

TEST_F(AtomicFileTest, SetAsideKeepsTheNewestThreeAndNeverReplacesAnother) {
    for (const char* old : {".bad-100", ".bad-200", ".bad-300", ".bad-notes"}) Put(path + old, old);
    Put(path, "damaged one");
    auto first = AtomicFile::SetAside(path, path);
    ASSERT_TRUE(first.has_value());
    Put(path, "damaged two");
    auto second = AtomicFile::SetAside(path, path);
    ASSERT_TRUE(second.has_value());

    EXPECT_NE(*first, *second);
    EXPECT_EQ(Get(*first), "damaged one");
    EXPECT_EQ(Get(*second), "damaged two");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".bad-100"));
    EXPECT_FALSE(fs::exists(path + ".bad-200"));
    EXPECT_TRUE(fs::exists(path + ".bad-300"));
    EXPECT_TRUE(fs::exists(path + ".bad-notes")) << "only names ending in seconds are pruned";
}

// Older set-aside files stamped later than now (a clock set back) must not push the newer ones out.
TEST_F(AtomicFileTest, SetAsideKeepsTheFileItJustSetAsideWhateverTheOlderStamps) {
    for (const char* later : {".bad-4000000000", ".bad-4000000001", ".bad-4000000002"}) {
        Put(path + later, later);
    }
    Put(path, "damaged now");
    const auto aside = AtomicFile::SetAside(path, path);
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(Get(*aside), "damaged now");
    Put(path, "damaged later");
    const auto next = AtomicFile::SetAside(path, path);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(Get(*next), "damaged later");
    EXPECT_EQ(Get(*aside), "damaged now") << "the rotation drops the oldest set aside, not the stamps";
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        kept += entry.path().filename().string().starts_with("data.bin.bad-");
    }
    EXPECT_EQ(kept, 3);
}

TEST_F(AtomicFileTest, SetAsideOfAMissingFileFails) {
    EXPECT_FALSE(AtomicFile::SetAside(path, path).has_value());
}

// The load chain on every kind of starting state: which copy wins, whether writes stay allowed, and
// what is left on disk. A candidate is good when it starts with "good".
TEST_F(AtomicFileTest, LoadBestTakesTheFirstGoodCopyAndNeverLosesAnother) {
    using Bytes = std::optional<std::string>;
    const Bytes none;
    const std::string good1 = "good old", good2 = "good new", torn = "torn";
    struct Case {
        const char* name;
        Bytes main, temp, backup;
        const char* unreadable;  // suffix of the file whose reads fail, or nullptr
        int failAt;              // operation of the load that fails, or 0
        Bytes winner;
        bool writesAllowed;
        Bytes mainAfter, tempAfter, backupAfter;
        int setAside;
    };
    const Case cases[] = {
        {"no file", none, none, none, nullptr, 0, none, true, none, none, none, 0},
        {"damaged copies behind", good2, torn, torn, nullptr, 0, good2, true, good2, none, none, 2},
        {"torn file, whole temporary", torn, good2, good1, nullptr, 0, good2, true, good2, none, good1, 1},
        {"only a backup", none, none, good1, nullptr, 0, good1, true, good1, none, good1, 0},
        {"nothing passes", torn, none, torn, nullptr, 0, none, true, none, none, none, 2},
        {"unreadable file ahead of a backup", good2, none, good1, "", 0, good1, false, good2, none, good1, 0},
        {"unreadable file ahead of a damaged copy and a backup", good2, torn, good1, "", 0, good1, false, good2, torn,
         good1, 0},
        {"unreadable temporary file behind", good2, torn, none, ".tmp", 0, good2, true, good2, torn, none, 0},
        // Three reads, then the rename of the temporary file into place.
        {"the put-back fails", none, good2, good1, nullptr, 4, good2, false, none, good2, good1, 0},
        // Three reads, the listing and the name check, then the rename aside.
        {"a set-aside fails", torn, none, good1, nullptr, 6, good1, false, torn, none, good1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string temp = AtomicFile::TempPath(path), backup = AtomicFile::BackupPath(path);
        if (c.main) Put(path, *c.main);
        if (c.temp) Put(temp, *c.temp);
        if (c.backup) Put(backup, *c.backup);
        AtomicFile::Loaded loaded;
        {
            test::FaultyFileOps ops;
            if (c.unreadable != nullptr) ops.FailReads(path + c.unreadable, EIO);
            if (c.failAt > 0) ops.FailAt(c.failAt, EIO, false);
            loaded = AtomicFile::LoadBest(path, [](std::string_view bytes, std::string&) {
                return bytes.starts_with("good");
            });
            SCOPED_TRACE(ops.TraceText());
            EXPECT_EQ(loaded.bytes, c.winner);
            EXPECT_EQ(loaded.writesAllowed, c.writesAllowed);
        }
        EXPECT_EQ(Get(path), c.mainAfter);
        EXPECT_EQ(Get(temp), c.tempAfter);
        EXPECT_EQ(Get(backup), c.backupAfter);
        int setAside = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("data.bin.bad-")) {
                ++setAside;
                EXPECT_EQ(Get(entry.path().string()), torn);
            }
        }
        EXPECT_EQ(setAside, c.setAside);
    }
}

}  // namespace
}  // namespace tw
