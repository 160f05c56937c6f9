#include "engine/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "engine/FileOps.h"
#include "engine/Log.h"
#include "support/FaultyFileOps.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tw_atomic_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/data.bin";
        // The earlier setting is kept and put back in TearDown, so a run that was already quiet
        // stays quiet after these tests.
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
    EXPECT_TRUE(AtomicFile::TempFiles(path).empty());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, WriteLoopsOverShortWrites) {
    test::FaultyFileOps ops;
    // At three bytes a write, the 1000 bytes take 334 writes, the last of a single byte; a writer
    // that took the first short count for success would leave "xxx".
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
                EXPECT_TRUE(AtomicFile::TempFiles(path).empty());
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
    // The unreadable temporary file is left out but does not end the search: the backup behind it
    // is still returned.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].path, path);
    EXPECT_EQ(candidates[0].bytes, "main");
    EXPECT_EQ(candidates[1].path, AtomicFile::BackupPath(path));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(where, AtomicFile::TempPath(path));

    fs::remove(path);
    fs::remove(AtomicFile::BackupPath(path));
    ops.ClearFaults();
    // error and where still hold the values of the first call, so the zero expected below shows
    // that a call without read errors resets error.
    candidates = AtomicFile::ReadCandidates(path, &error, &where);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].bytes, "temp");
    EXPECT_EQ(error, 0) << "a missing file is not a read error";
}

TEST_F(AtomicFileTest, SetAsideKeepsEveryDistinctCopyAndOneOfTheSameBytes) {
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
    for (const char* old : {".bad-100", ".bad-200", ".bad-300", ".bad-notes"}) {
        EXPECT_EQ(Get(path + old), old) << "a distinct copy was dropped well within the budget";
    }

    // The same damage again is already kept: no second copy, and the name of the first comes back.
    Put(path, "damaged one");
    auto again = AtomicFile::SetAside(path, path);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *first);
    EXPECT_FALSE(fs::exists(path));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(folder)) kept += entry.path().filename().string().starts_with("data.bin.bad-");
    EXPECT_EQ(kept, 6);
}

// Past the budget the oldest copies go first, and the one just set aside stays whatever its size.
TEST_F(AtomicFileTest, SetAsideDropsTheOldestCopiesOnlyPastItsBudget) {
    const std::size_t half = AtomicFile::kKeptBadBytes / 2;
    Put(path + ".bad-100", std::string(half + 1, 'a'));
    Put(path + ".bad-200", std::string(half, 'b'));
    Put(path + ".bad-300", "small");
    Put(path, "newest");
    ASSERT_TRUE(AtomicFile::SetAside(path, path).has_value());
    EXPECT_FALSE(fs::exists(path + ".bad-100")) << "the oldest copy past the budget was kept";
    EXPECT_TRUE(fs::exists(path + ".bad-200"));
    EXPECT_TRUE(fs::exists(path + ".bad-300"));

    Put(path, std::string(AtomicFile::kKeptBadBytes + 1, 'z'));
    const auto huge = AtomicFile::SetAside(path, path);
    ASSERT_TRUE(huge.has_value());
    EXPECT_TRUE(fs::exists(*huge)) << "the copy just set aside was removed";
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
    EXPECT_EQ(Get(*aside), "damaged now");
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        kept += entry.path().filename().string().starts_with("data.bin.bad-");
    }
    EXPECT_EQ(kept, 5) << "every distinct copy is kept within the budget";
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
        // The torn temporary file is an unfinished write: removed, not kept.
        {"damaged copies behind", good2, torn, torn, nullptr, 0, good2, true, good2, none, none, 1},
        {"torn file, whole temporary", torn, good2, good1, nullptr, 0, good2, true, good2, none, good1, 1},
        {"only a backup", none, none, good1, nullptr, 0, good1, true, good1, none, good1, 0},
        // The same damage twice: one copy of it is kept.
        {"nothing passes", torn, none, torn, nullptr, 0, none, true, none, none, none, 1},
        {"unreadable file ahead of a backup", good2, none, good1, "", 0, good1, false, good2, none, good1, 0},
        {"unreadable file ahead of a damaged copy and a backup", good2, torn, good1, "", 0, good1, false, good2, torn,
         good1, 0},
        {"unreadable temporary file behind", good2, torn, none, ".tmp", 0, good2, true, good2, torn, none, 0},
        // A read, the listing, two reads, then the rename of the temporary file into place.
        {"the put-back fails", none, good2, good1, nullptr, 5, good2, false, none, good2, good1, 0},
        // A read, the listing, a read, the listing of set-aside copies and the name check, then the rename.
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

// Links planted at every name a write uses: the files they point at are never touched, and the links
// are replaced by the game's own files.
TEST_F(AtomicFileTest, WriteNeverGoesThroughALinkPlantedBesideTheFile) {
    const std::string outside = folder + "/outside";
    Put(outside, "another program's file");
    for (const std::string& name : {AtomicFile::TempPath(path), AtomicFile::BackupPath(path), path}) {
        fs::create_symlink(outside, name);
    }
    ASSERT_TRUE(AtomicFile::Write(path, "first"));
    ASSERT_TRUE(AtomicFile::Write(path, "second"));
    EXPECT_EQ(Get(outside), "another program's file");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_FALSE(fs::is_symlink(AtomicFile::BackupPath(path)));
    EXPECT_EQ(Get(path), "second");
    EXPECT_EQ(Get(AtomicFile::BackupPath(path)), "first");

    // The operation itself refuses any name already taken, a link above all.
    int fd = -1;
    EXPECT_NE(FileOps::Current().OpenForWrite(AtomicFile::TempPath(path), fd), 0);
    EXPECT_EQ(Get(outside), "another program's file");
}

// What is no stored file in a file's place (a pipe, a link to an endless device, a folder, far too many
// bytes) is damage: set aside, never waited on or read whole, and the good copy behind it is used.
TEST_F(AtomicFileTest, WhatIsNoStoredFileIsDamageAndNeverHangsTheLoad) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
        const char* at;  // suffix of the name it takes
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ""},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, ""},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, ""},
        {"a folder as the backup", [](const std::string& p) { fs::create_directory(p); }, ".bak"},
        {"a file past the cap", [](const std::string& p) { Put(p, std::string(AtomicFile::kStoredFileCap + 1, 'g')); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        c.plant(path + c.at);
        if (std::string(c.at).empty()) Put(AtomicFile::BackupPath(path), "good backup");
        else Put(path, "good main");
        const AtomicFile::Loaded loaded = AtomicFile::LoadBest(path, [](std::string_view bytes, std::string&) {
            return bytes.starts_with("good");
        });
        EXPECT_TRUE(loaded.writesAllowed);
        EXPECT_EQ(loaded.bytes, std::string(c.at).empty() ? "good backup" : "good main");
        int setAside = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            setAside += entry.path().filename().string().starts_with("data.bin.bad-");
        }
        EXPECT_EQ(setAside, 1);
        EXPECT_TRUE(AtomicFile::Write(path, "good again"));
        EXPECT_EQ(Get(path), "good again");
    }
}

// Kills during writes leave empty or partial temporary files, under the old fixed name and the new
// ones: they are discarded, and never push out the only copy of a real damaged file.
TEST_F(AtomicFileTest, KilledWritesAreDiscardedAndKeepRealDamageAside) {
    const auto good = [](std::string_view bytes, std::string&) { return bytes.starts_with("good"); };
    Put(path, "really damaged");
    Put(AtomicFile::BackupPath(path), "good backup");
    ASSERT_EQ(AtomicFile::LoadBest(path, good).bytes, "good backup");
    for (int kill = 0; kill < 5; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Put(AtomicFile::TempPath(path), "");
        Put(path + ".tmp-4194305-00000000000000" + std::to_string(10 + kill), "goo");
        const AtomicFile::Loaded loaded = AtomicFile::LoadBest(path, good);
        EXPECT_EQ(loaded.bytes, "good backup");
        EXPECT_TRUE(AtomicFile::TempFiles(path).empty());
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("data.bin.bad-")) kept.push_back(entry.path().string());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Get(kept[0]), "really damaged");

    // A whole write a kill left behind a good file is removed as well; one that is the newest copy wins.
    Put(path + ".tmp-4194305-0123456789abcdef", "good but older than nothing");
    EXPECT_EQ(AtomicFile::LoadBest(path, good).bytes, "good backup");
    EXPECT_TRUE(AtomicFile::TempFiles(path).empty());
    fs::remove(path);
    Put(path + ".tmp-4194305-0123456789abcdef", "good newest");
    EXPECT_EQ(AtomicFile::LoadBest(path, good).bytes, "good newest");
    EXPECT_EQ(Get(path), "good newest");
    EXPECT_TRUE(AtomicFile::TempFiles(path).empty());
}

}  // namespace
}  // namespace tw
