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

TEST_F(AtomicFileTest, SetAsideOfAMissingFileFails) {
    EXPECT_FALSE(AtomicFile::SetAside(path, path).has_value());
}

}  // namespace
}  // namespace tw
