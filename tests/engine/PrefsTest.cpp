/*
 * Exercises the int and string preference store against real files in a temporary folder. Setters
 * change only the values in memory, Flush writes them to prefs.json, and Reload drops what is in
 * memory and reads the folder again, so most tests set, flush, reload and then compare. The store
 * and the data folder are reached through static calls and outlive a single test, so the fixture
 * points them at a new folder and reloads before each one. The later tests put FaultyFileOps in a
 * nested scope around a load or flush to make chosen file operations fail, then check what is left
 * on disk once that scope has ended.
 */
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/FaultyFileOps.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be read comes back as an empty string, which the JSON parser rejects, so a
// missing file still fails the tests that parse it.
std::string ReadFile(const fs::path& path) { return test::ReadFileBytes(path.string()).value_or(std::string()); }
void WriteFile(const fs::path& path, const std::string& bytes) { test::WriteFileBytes(path.string(), bytes); }

/// Each test gets its own empty data folder and a store freshly read from it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wasQuiet = Log::SetQuiet(true);
        std::string pattern = (fs::temp_directory_path() / "tw-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern has to be a mutable string,
        // and it is the folder's real name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        UseFolder(m_root);
    }
    void TearDown() override {
        Platform::SetDataFolder("");
        fs::remove_all(m_root);
        Log::SetQuiet(m_wasQuiet);
    }
    // The folder must be set before the reload, which reads whatever folder is current. Changes
    // not yet flushed are lost here.
    void UseFolder(const fs::path& folder) {
        Platform::SetDataFolder(folder.string());
        Prefs::Reload();
    }
    fs::path File() const { return m_root / "prefs.json"; }
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_root)) {
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test.
            if (entry.path().filename().string().rfind("prefs.json.bad-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    fs::path m_root;
    bool m_wasQuiet = false;
};

TEST_F(PrefsTest, ValuesSurviveAFlushAndReload) {
    Prefs::SetInt("TutorialLaunched", 1);
    Prefs::SetInt("IsConnected", 2);
    // The lowest int checks that the range test applied on loading does not turn away a valid
    // extreme.
    Prefs::SetInt("Lowest", INT_MIN);
    Prefs::SetString("Background", "Bosque_Ñandú");
    ASSERT_TRUE(Prefs::Flush());

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("TutorialLaunched"), 1);
    EXPECT_EQ(Prefs::GetInt("IsConnected"), 2);
    EXPECT_EQ(Prefs::GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(Prefs::GetString("Background"), "Bosque_Ñandú");

    // Parsing the file directly pins its layout, one object per kind of value, which a round trip
    // through the store alone would not notice changing.
    nlohmann::json file = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(file["ints"]["IsConnected"], 2);
    EXPECT_EQ(file["strings"]["Background"], "Bosque_Ñandú");
}

TEST_F(PrefsTest, ChangesNotFlushedAreDroppedByReload) {
    Prefs::SetInt("Rate", 1);
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("Rate"));
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, MissingKeysReadTheFallback) {
    EXPECT_EQ(Prefs::GetInt("Follow"), 0);
    EXPECT_EQ(Prefs::GetInt("Follow", 7), 7);
    EXPECT_EQ(Prefs::GetString("Background"), "");
    EXPECT_EQ(Prefs::GetString("Background", "Default"), "Default");
    EXPECT_FALSE(Prefs::HasKey("Follow"));
}

TEST_F(PrefsTest, AKeyHoldsOneKindAtATime) {
    Prefs::SetInt("Mixed", 5);
    Prefs::SetString("Mixed", "five");
    EXPECT_EQ(Prefs::GetInt("Mixed", -1), -1);
    EXPECT_EQ(Prefs::GetString("Mixed"), "five");
    Prefs::SetInt("Mixed", 6);
    EXPECT_EQ(Prefs::GetString("Mixed", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("Mixed"), 6);
}

TEST_F(PrefsTest, DeletedKeysStayDeletedAfterFlush) {
    Prefs::SetInt("RandomCharacter", 1);
    Prefs::SetInt("Rate", 1);
    Prefs::SetString("Background", "Hielo");
    ASSERT_TRUE(Prefs::Flush());

    // The key is already on disk, so this flush has to write a file without it. The file before
    // it, still holding Rate, becomes the backup, and the reload must not bring the key back from
    // there.
    Prefs::DeleteKey("Rate");
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("Rate"));
    EXPECT_TRUE(Prefs::HasKey("RandomCharacter"));

    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("RandomCharacter"));
    EXPECT_FALSE(Prefs::HasKey("Background"));
}

TEST_F(PrefsTest, DamagedFileIsSetAsideAndDefaultsAreUsed) {
    // Each row breaks a different rule: empty, cut short, wrong root, wrong container, then wrong
    // value types. 4294967296 is 2^32, one of the values too large for an int; cut down to 32 bits
    // it would read as 0, which the fallback of -1 below tells apart from a rejected file.
    const std::string damaged[] = {
        "",
        "{\"ints\":{\"Rate\":1",
        "[1,2,3]",
        "{\"ints\":[]}",
        "{\"ints\":{\"Rate\":\"1\"}}",
        "{\"ints\":{\"Rate\":1.5}}",
        "{\"ints\":{\"Rate\":4294967296}}",
        "{\"strings\":{\"Background\":3}}",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE("prefs.json: '" + bytes + "'");
        // Files set aside by earlier rows would spoil the count of exactly one below.
        for (const fs::path& old : SetAsideFiles()) fs::remove(old);
        WriteFile(File(), bytes);

        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("Rate", -1), -1);
        EXPECT_FALSE(Prefs::HasKey("Background"));
        EXPECT_FALSE(fs::exists(File()));
        std::vector<fs::path> aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), bytes);
    }
    // The store works normally afterwards.
    Prefs::SetInt("Rate", 1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Rate"), 1);
}

TEST_F(PrefsTest, DamagedFileFallsBackToTheBackup) {
    WriteFile(File(), "{\"ints\":");
    WriteFile(AtomicFile::BackupPath(File().string()), R"({"ints":{"Follow":1},"strings":{"Background":"Cueva"}})");

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Follow"), 1);
    EXPECT_EQ(Prefs::GetString("Background"), "Cueva");
    EXPECT_EQ(SetAsideFiles().size(), 1u);
}

TEST_F(PrefsTest, FlushKeepsThePreviousFileAsBackup) {
    Prefs::SetInt("Connects", 1);
    ASSERT_TRUE(Prefs::Flush());
    // The first flush had no earlier file to keep, so it takes a second one to produce a backup: 2
    // in the main file, 1 in the backup.
    Prefs::SetInt("Connects", 2);
    ASSERT_TRUE(Prefs::Flush());

    EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["ints"]["Connects"], 2);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(AtomicFile::BackupPath(File().string())))["ints"]["Connects"], 1);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPath(File().string())));
}

TEST_F(PrefsTest, CrashAtAnyPointOfAFlushLeavesTheOldOrTheNewValue) {
    Prefs::SetInt("Connects", 1);
    ASSERT_TRUE(Prefs::Flush());

    bool completed = false;
    // Each round lets the flush get one operation further before the crash, until k is large
    // enough for it to finish. The limit of 50 stops the loop if that never happens, and the check
    // after it then fails.
    for (int k = 0; !completed && k < 50; ++k) {
        SCOPED_TRACE("crash after operation " + std::to_string(k));
        Prefs::Reload();
        // Read again each round, because a late crash may already have put the new value in place
        // although the flush did not report success.
        int before = Prefs::GetInt("Connects");
        Prefs::SetInt("Connects", before + 1);
        {
            test::FaultyFileOps faulty;
            faulty.CrashAfter(k);
            completed = Prefs::Flush();
        }
        Prefs::Reload();
        int after = Prefs::GetInt("Connects");
        EXPECT_TRUE(after == before || after == before + 1) << before << " then " << after;
        if (completed) {
            EXPECT_EQ(after, before + 1);
        }
    }
    EXPECT_TRUE(completed);
}

TEST_F(PrefsTest, FailedFlushKeepsTheStoreAndRetries) {
    Prefs::SetInt("Rate", 1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::SetInt("Rate", 2);
    {
        test::FaultyFileOps faulty;
        faulty.FailAt(1, ENOSPC, true);
        EXPECT_FALSE(Prefs::Flush());
        // A store that counted itself as saved after the first failure could report success here
        // with nothing written.
        EXPECT_FALSE(Prefs::Flush());
        EXPECT_EQ(Prefs::GetInt("Rate"), 2);
    }
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["ints"]["Rate"], 1);
    // No setter is called in between: the value 2 must still be known as unsaved, while the file
    // holds 1.
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Rate"), 2);
}

// A preference file the load could not use (unreadable, not set aside, or a damaged one behind the
// file used) must still exist after the next flushes; flushes are refused while it is in the way.
TEST_F(PrefsTest, FilesTheLoadCouldNotUseAreNeverWrittenOver) {
    const std::string good = R"({"ints":{"Rate":5},"strings":{}})";
    const std::string torn = R"({"ints":{"Ra)";
    struct Case {
        const char* name;
        // An empty optional means that file is not created for the row.
        std::optional<std::string> main, temp, backup;
        bool unreadableMain;
        int failOperationOfLoad;  // 0: none
        bool flushes;
    };
    const Case cases[] = {
        {"main file unreadable (EIO)", good, std::nullopt, std::nullopt, true, 0, false},
        // Three reads, the listing and the name check, then the rename aside.
        {"damaged main file that could not be set aside", torn, std::nullopt, std::nullopt, false, 6, false},
        {"torn temporary file behind a good main file", good, torn, std::nullopt, false, 0, true},
        {"damaged backup behind a good main file", good, std::nullopt, torn, false, 0, true},
    };
    const std::string file = File().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root);
        fs::create_directory(m_root);
        if (c.main) WriteFile(file, *c.main);
        if (c.temp) WriteFile(AtomicFile::TempPath(file), *c.temp);
        if (c.backup) WriteFile(AtomicFile::BackupPath(file), *c.backup);
        // The bytes to look for afterwards: the intact main file when only reading it fails,
        // otherwise the torn text, whichever file holds it.
        const std::string mustSurvive = c.unreadableMain ? *c.main : torn;
        {
            test::FaultyFileOps ops;
            if (c.unreadableMain) ops.FailReads(file, EIO);
            if (c.failOperationOfLoad > 0) ops.FailAt(c.failOperationOfLoad, EACCES, false);
            Prefs::Reload();
            SCOPED_TRACE(ops.TraceText());
            // With the faults gone, a refused flush can only come from what the load remembered,
            // not from a failing disk.
            ops.ClearFaults();
            Prefs::SetInt("Other", 1);
            EXPECT_EQ(Prefs::Flush(), c.flushes);
            // A second changed value and flush matter because each flush moves the files along:
            // bytes that outlast the first as the backup could be replaced by the next.
            Prefs::SetInt("Other", 2);
            EXPECT_EQ(Prefs::Flush(), c.flushes);
        }
        bool survived = false;
        // Compares contents rather than names, since the file may have been set aside under
        // another name.
        for (const auto& entry : fs::directory_iterator(m_root)) {
            survived |= ReadFile(entry.path()) == mustSurvive;
        }
        // A torn temporary file is a write that never finished, not damage: it is not kept.
        EXPECT_EQ(survived, !c.temp);
    }
}

// Preferences found only in the temporary file are the newest; a failed flush must not remove them.
TEST_F(PrefsTest, RecoveredFromTheTemporaryFileTheySurviveAFailedFlush) {
    const std::string file = File().string();
    WriteFile(AtomicFile::TempPath(file), R"({"ints":{"Rate":2},"strings":{}})");
    WriteFile(AtomicFile::BackupPath(file), R"({"ints":{"Rate":1},"strings":{}})");
    Prefs::Reload();
    ASSERT_EQ(Prefs::GetInt("Rate"), 2);
    Prefs::SetInt("Other", 1);
    {
        test::FaultyFileOps ops;
        ops.FailAt(2, ENOSPC, false);  // the write of the temporary file
        EXPECT_FALSE(Prefs::Flush());
    }
    // Had the failed write damaged the only copy of the newest values, this load would fall back
    // to the backup and read 1.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Rate"), 2);
}

TEST_F(PrefsTest, ReloadReadsTheCurrentDataFolder) {
    Prefs::SetString("Background", "Playa");
    ASSERT_TRUE(Prefs::Flush());

    // Lies inside the test's own folder, so TearDown removes it too.
    fs::create_directory(m_root / "other");
    UseFolder(m_root / "other");
    EXPECT_FALSE(Prefs::HasKey("Background"));

    UseFolder(m_root);
    EXPECT_EQ(Prefs::GetString("Background"), "Playa");
}

}  // namespace
}  // namespace tw
