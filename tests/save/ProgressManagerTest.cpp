/*
 * Runs the save manager on files in a throwaway folder and checks which record it loads, what it
 * leaves on disk and when it refuses to save. Tests plant bytes as the main, temporary or backup
 * file, start a fresh manager, and tell by the coins which copy was used. FirstGoodCoins reads the
 * disk without the manager, so memory and disk are judged apart. Fault tests keep a FaultyFileOps
 * in scope while the manager works; the two exhaustive ones first count the operations of a clean
 * run, then repeat it with a crash or an error at each position.
 */
#include "save/ProgressManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "save/DataSerializer.h"
#include "save/Encryption.h"
#include "save/RecordText.h"
#include "support/FaultyFileOps.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) { return test::FixtureBytes("save/" + name); }

// Gives each test its own folder and a manager that has not loaded yet. The manager is a
// process-wide singleton, so it is reset on both sides of a test to keep one test's record from
// reaching the next.
class ProgressManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tw_progress_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The data folder is set before the manager is reset and asked for its path. If the path
        // still came out elsewhere, the fatal assertion below would stop the test body from
        // running on files outside the temporary folder.
        Platform::SetDataFolder(folder);
        ProgressManager::ResetInstance();
        path = Manager().SavePath();
        ASSERT_EQ(path, folder + "/Tarnwhistle.dat");
        m_wasQuiet = Log::SetQuiet(true);
    }
    void TearDown() override {
        ProgressManager::ResetInstance();
        Log::SetQuiet(m_wasQuiet);
        fs::remove_all(folder);
    }

    static ProgressManager& Manager() { return ProgressManager::Instance(); }

    /// A new run: a fresh manager that loads what is on disk.
    static ProgressManager& Relaunch() {
        ProgressManager::ResetInstance();
        Manager().LoadProgress();
        return Manager();
    }

    void ClearFolder() {
        fs::remove_all(folder);
        fs::create_directory(folder);
    }

    static void Put(const std::string& file, const std::string& bytes) { test::WriteFileBytes(file, bytes); }
    static std::optional<std::string> Get(const std::string& file) { return test::ReadFileBytes(file); }

    /// File bytes of a record saved by this build with `coins`.
    static std::string SavedBytes(int coins) {
        // The versions are filled in here because the record does not pass through SaveProgress.
        // Tests compare a file with a second call of this function, so equal coins must give equal
        // bytes.
        GameProgress record;
        record.saveVersion = 2;
        record.appVersion = "1.1.0";
        record.Coins = coins;
        return DataSerializer::Serialize(record);
    }

    /// The file bytes with the text edited, encrypted again (so the digest no longer matches).
    static std::string Edited(const std::string& bytes, const std::string& from, const std::string& to) {
        std::string text = DataSerializer::decrypt(bytes, DataSerializer::ENCRYPTED_KEY);
        // Cuts at the first NUL, so nothing that follows the text after decryption is encrypted
        // again as part of it. Without a NUL, find returns npos and substr keeps the whole string.
        text = text.substr(0, text.find('\0'));
        auto at = text.find(from);
        // ASSERT_NE cannot be used in a function that returns a value. If the text is absent, this
        // reports it and replace then throws std::out_of_range, so a test cannot carry on with
        // unedited bytes.
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        return DataSerializer::encrypt(text, DataSerializer::ENCRYPTED_KEY);
    }

    std::vector<std::string> BadFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // Only the prefix is matched, as the tests need the number and content of these files
            // and not the rest of the name. The order is whatever the directory gives, so callers
            // check for a size of one before using the first entry.
            if (name.starts_with("Tarnwhistle.dat.bad-")) names.push_back(entry.path().string());
        }
        return names;
    }

    /// Whether some file of the folder holds exactly `bytes`.
    bool SomeFileHolds(const std::string& bytes) const {
        for (const auto& entry : fs::directory_iterator(folder)) {
            // A file that could not be read yields an empty optional, which compares unequal to
            // any string.
            if (Get(entry.path().string()) == bytes) return true;
        }
        return false;
    }

    /// Coins of the first file in load order that passes the digest check, read without a manager.
    std::optional<int> FirstGoodCoins() const {
        for (const auto& candidate : AtomicFile::ReadCandidates(path)) {
            // A candidate that cannot be decoded throws and is skipped, as is one whose digest
            // differs. This is stricter than the manager, which accepts a record of a later
            // version without a matching digest.
            try {
                GameProgress read = DataSerializer::Deserialize(candidate.bytes);
                const std::string stored = read.hash;
                // The digest covers the record text with an empty hash field, followed by the user
                // id, so the stored value has to be taken out before the text is written again.
                read.hash.clear();
                if (Encryption::EncryptSHA512String(RecordText::Write(read) + read.googlePlayUserId) == stored) {
                    return read.Coins;
                }
            } catch (const std::exception&) {
            }
        }
        return std::nullopt;
    }

    std::string folder;
    std::string path;

private:
    bool m_wasQuiet = false;
};

// A new record has 600 coins. Later tests rely on this: 600 after a load means that no stored
// record was accepted, which is why planted files use other amounts.
TEST_F(ProgressManagerTest, FirstStartWritesANewRecordThatPassesItsCheck) {
    ProgressManager& manager = Manager();
    EXPECT_EQ(manager.GetSaveName(), "Tarnwhistle.dat");
    EXPECT_FALSE(manager.ProgressHasLoaded);
    manager.LoadProgress();
    EXPECT_TRUE(manager.ProgressHasLoaded);
    EXPECT_EQ(manager.progress.Coins, 600);
    EXPECT_EQ(manager.progress.Mission1, -1);
    // The digest exists only in the file at this point; a load leaves the field in memory empty.
    EXPECT_TRUE(manager.progress.hash.empty());

    auto bytes = Get(path);
    ASSERT_TRUE(bytes.has_value());
    const GameProgress onDisk = DataSerializer::Deserialize(*bytes);
    EXPECT_EQ(onDisk.saveVersion, 2);
    EXPECT_EQ(onDisk.appVersion, Platform::VersionText());
    EXPECT_EQ(FirstGoodCoins(), 600);
    EXPECT_TRUE(BadFiles().empty());
}

TEST_F(ProgressManagerTest, SavedProgressLoadsBackWithTheMapInItsOrder) {
    Manager().LoadProgress();
    GameProgress& p = Manager().progress;
    p.Coins = 4321;
    *p.UnlockedCharacters = {"Kuby_Kuby", "Eric_Egg"};
    (*p.Stats_CharacterGamesPlayed)["Star_Stella"] = 4;
    (*p.Stats_CharacterGamesPlayed)["Blue_Bird"] = 9;
    (*p.Stats_CharacterGamesPlayed)["Kuby_Kuby"] = 1;
    (*p.Stats_CharacterGamesPlayed)["Blue_Bird"] += 1;
    ASSERT_TRUE(Manager().SaveProgress(false));
    EXPECT_EQ(p.hash.size(), 128u) << "a save leaves its digest in the record";
    // Copied, because p refers into the manager that Relaunch is about to reset.
    const OrderedMap<std::string, int32_t> saved = *p.Stats_CharacterGamesPlayed;

    const GameProgress& read = Relaunch().progress;
    EXPECT_EQ(read.Coins, 4321);
    EXPECT_EQ(*read.UnlockedCharacters, (std::vector<std::string>{"Kuby_Kuby", "Eric_Egg"}));
    // The map is stored as two parallel lists in order of first insertion. Adding 1 to Blue_Bird
    // turns its 9 into 10 but does not move it behind Kuby_Kuby.
    EXPECT_EQ(*read.Stats_CharacterGamesPlayed_Name, (std::vector<std::string>{"Star_Stella", "Blue_Bird", "Kuby_Kuby"}));
    EXPECT_EQ(*read.Stats_CharacterGamesPlayed_Count, (std::vector<int32_t>{4, 10, 1}));
    EXPECT_EQ(*read.Stats_CharacterGamesPlayed, saved);
    EXPECT_TRUE(read.hash.empty());
}

TEST_F(ProgressManagerTest, SaveToCloudFlagWritesTheSameFile) {
    Manager().LoadProgress();
    Manager().progress.Coins = 12;
    ASSERT_TRUE(Manager().SaveProgress(true));
    // The record is not touched between the two saves, so any difference would come from the flag,
    // or from the digest that the first save left in memory leaking into the second.
    const auto withCloud = Get(path);
    ASSERT_TRUE(Manager().SaveProgress(false));
    EXPECT_EQ(Get(path), withCloud);
}

TEST_F(ProgressManagerTest, SecondLoadReadsNothing) {
    Put(path, SavedBytes(321));
    Manager().LoadProgress();
    Manager().progress.Coins = 5;
    // Created after the first load, so it counts only what the second one does. Coins staying at 5
    // rather than going back to 321 shows that the record in memory was not replaced either.
    test::FaultyFileOps ops;
    Manager().LoadProgress();
    EXPECT_EQ(ops.reads(), 0);
    EXPECT_EQ(ops.operations(), 0);
    EXPECT_EQ(Manager().progress.Coins, 5);
}

TEST_F(ProgressManagerTest, RejectsHandEditedFiles) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Edited keeps the old digest in the text, so each file decrypts and parses but fails the
    // check. The last case leaves the coins alone and changes only the version: claiming to be
    // version 1 does not avoid the check.
    const Case cases[] = {
        {"version 2, Coins edited", Edited(SavedBytes(1234), "\"Coins\":1234", "\"Coins\":999999")},
        {"version 1, Coins edited", Edited(Fixture("v1_record.dat"), "\"Coins\":777", "\"Coins\":999999")},
        {"version 2 relabelled as 1", Edited(SavedBytes(1234), "\"saveVersion\":2", "\"saveVersion\":1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        Put(path, c.bytes);
        const GameProgress& p = Relaunch().progress;
        EXPECT_TRUE(Manager().ProgressHasLoaded);
        EXPECT_EQ(p.Coins, 600);
        EXPECT_TRUE(p.UnlockedCharacters->empty());
        EXPECT_EQ(FirstGoodCoins(), 600) << "the new record is on disk";
        const auto bad = BadFiles();
        // Fatal, because bad[0] is read next and would be out of bounds on an empty list.
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(Get(bad[0]), c.bytes) << "the edited file is kept, not deleted";
    }
}

TEST_F(ProgressManagerTest, EditedFileFallsBackToTheBackupNotItsValues) {
    Put(path, Edited(SavedBytes(1234), "\"Coins\":1234", "\"Coins\":999999"));
    Put(AtomicFile::BackupPath(path), SavedBytes(1200));
    // The result must be neither 999999 from the edited file nor the 600 of a new record, since a
    // good backup exists.
    EXPECT_EQ(Relaunch().progress.Coins, 1200);
    EXPECT_EQ(FirstGoodCoins(), 1200);
    EXPECT_EQ(BadFiles().size(), 1u);
}

TEST_F(ProgressManagerTest, UpgradesAFileOfTheEarlierRelease) {
    struct Case {
        const char* running;
        bool missionsReset;
    };
    // The fixture was written by app version 1.0.0. Running as 1.1.0 clears the assigned missions
    // on load, while running as 1.0.0 keeps them; coins and statistics survive in both cases.
    for (Case c : {Case{"1.1.0", true}, Case{"1.0.0", false}}) {
        SCOPED_TRACE(c.running);
        ClearFolder();
        Put(path, Fixture("v1_record.dat"));
        ProgressManager::ResetInstance();
        // Must be set on the new manager before it loads, because the load compares it with the
        // version in the record. Relaunch would load at once, so its steps are done by hand here.
        Manager().runningAppVersion = c.running;
        Manager().LoadProgress();
        const GameProgress& p = Manager().progress;
        EXPECT_EQ(p.Coins, 777);
        // Loading does not raise the version fields in memory. They become 2 and the running app
        // version only through the save below.
        EXPECT_EQ(p.saveVersion, 1);
        EXPECT_EQ(p.appVersion, "1.0.0");
        EXPECT_EQ(p.Mission1, c.missionsReset ? -1 : 2);
        EXPECT_EQ(p.Mission3Completed, c.missionsReset ? 0 : 1);
        EXPECT_EQ(p.Mission2Name, c.missionsReset ? "" : "Blue Bird");
        EXPECT_EQ(p.MissionToday, 9) << "the day of assignment is left alone";
        EXPECT_EQ((*p.Stats_CharacterGamesPlayed)["Blue_Bird"], 14);
        EXPECT_TRUE(BadFiles().empty());

        ASSERT_TRUE(Manager().SaveProgress(false));
        const GameProgress onDisk = DataSerializer::Deserialize(*Get(path));
        EXPECT_EQ(onDisk.saveVersion, 2);
        EXPECT_EQ(onDisk.appVersion, c.running);
        EXPECT_EQ(Relaunch().progress.Coins, 777);
    }
}

TEST_F(ProgressManagerTest, AcceptsALaterVersionWithoutADigestMatch) {
    GameProgress later;
    later.saveVersion = 3;
    later.appVersion = "1.1.0";
    later.Coins = 2500;
    later.Mission1 = 6;
    later.hash = "not a digest";
    // Encrypted directly instead of through Serialize, which would store a matching digest. The
    // record must be accepted on its version number, 3, although its digest is plainly wrong.
    Put(path, DataSerializer::encrypt(RecordText::Write(later), DataSerializer::ENCRYPTED_KEY));
    const GameProgress& p = Relaunch().progress;
    EXPECT_EQ(p.Coins, 2500);
    EXPECT_EQ(p.saveVersion, 3);
    EXPECT_EQ(p.Mission1, 6);
    EXPECT_TRUE(BadFiles().empty());
}

TEST_F(ProgressManagerTest, DamagedFilesAreSetAsideAndANewRecordSaved) {
    GameProgress unequal;
    *unequal.Stats_CharacterGamesPlayed_Name = {"Kuby_Kuby", "Blue_Bird"};
    *unequal.Stats_CharacterGamesPlayed_Count = {3};
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Unlike hand-edited files, these fail to yield a usable record at all, from no bytes to text
    // whose Coins is a string. The outcome is the same: the bytes are kept under another name and
    // a new record is saved.
    const Case cases[] = {
        {"empty", ""},
        {"20 bytes", std::string(20, '\x13')},
        {"not a record", DataSerializer::encrypt("{\"Coins\":\"many\"}", DataSerializer::ENCRYPTED_KEY)},
        {"lists of unequal length", DataSerializer::Serialize(unequal)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        Put(path, c.bytes);
        ProgressManager& manager = Relaunch();
        EXPECT_TRUE(manager.ProgressHasLoaded);
        EXPECT_EQ(manager.progress.Coins, 600);
        EXPECT_EQ(FirstGoodCoins(), 600);
        const auto bad = BadFiles();
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(Get(bad[0]), c.bytes);
        // Setting a damaged file aside must not block later saves, in contrast to a file that
        // could not be read.
        EXPECT_TRUE(manager.SaveProgress(false));
    }
}

TEST_F(ProgressManagerTest, RecoversFromTheTemporaryFileOrTheBackup) {
    struct Case {
        const char* name;
        std::optional<std::string> main, temp, backup;
        int coins;
    };
    // Without a usable main file the temporary file comes before the backup, since it holds the
    // newer record: 222 wins over 111. A torn temporary file is passed over, and the backup's 55
    // is taken.
    const Case cases[] = {
        {"stopped between the renames", std::nullopt, SavedBytes(222), SavedBytes(111), 222},
        {"torn main file, whole temporary file", std::string("torn"), SavedBytes(222), SavedBytes(111), 222},
        {"only a backup", std::nullopt, std::nullopt, SavedBytes(55), 55},
        {"torn temporary file and a backup", std::nullopt, std::string(64, 't'), SavedBytes(55), 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        if (c.main) Put(path, *c.main);
        if (c.temp) Put(AtomicFile::TempPath(path), *c.temp);
        if (c.backup) Put(AtomicFile::BackupPath(path), *c.backup);
        EXPECT_EQ(Relaunch().progress.Coins, c.coins);
        // Written back: the main file now holds it, with nothing torn left to be replaced unseen.
        auto main = Get(path);
        ASSERT_TRUE(main.has_value());
        EXPECT_EQ(DataSerializer::Deserialize(*main).Coins, c.coins);
        // A damaged main file is kept aside; a torn temporary file is a write that never finished, and goes.
        if (c.main && *c.main != SavedBytes(222)) {
            EXPECT_TRUE(SomeFileHolds(*c.main));
        }
        if (c.temp && *c.temp != SavedBytes(222)) {
            EXPECT_FALSE(SomeFileHolds(*c.temp));
        }
        EXPECT_TRUE(AtomicFile::TempFiles(path).empty()) << "a temporary file was left behind";
    }
}

TEST_F(ProgressManagerTest, UnreadableFilesAreNeverWrittenOver) {
    struct Case {
        const char* name;
        std::vector<std::string> unreadable;
        int error;
        int coins;
        bool savesAllowed;
    };
    const std::string temp = AtomicFile::TempPath(path);
    const std::string backup = AtomicFile::BackupPath(path);
    // An unreadable main file may still be good, so it is not treated as damage: nothing is set
    // aside and saves are refused for the whole run. The coins tell the source: 111 is the main
    // file, 50 the backup and 600 a new record. An unreadable temporary file does not matter while
    // the main file is good, so the last case may save.
    const Case cases[] = {
        // The backup is the best copy that reads: played on, with every file kept as it is.
        {"main file EACCES", {path}, EACCES, 50, false},
        {"whole folder EACCES", {path, temp, backup}, EACCES, 600, false},
        {"main file EIO", {path}, EIO, 50, false},
        {"a stale temporary file behind a good main file", {temp}, EACCES, 111, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        Put(path, SavedBytes(111));
        Put(backup, SavedBytes(50));
        Put(temp, "stale");
        {
            // The faults last only as long as this object, so the checks after the block read the
            // real files.
            test::FaultyFileOps ops;
            for (const auto& file : c.unreadable) ops.FailReads(file, c.error);
            ProgressManager& manager = Relaunch();
            EXPECT_TRUE(manager.ProgressHasLoaded);
            EXPECT_EQ(manager.progress.Coins, c.coins);
            // Differs from each planted amount, so a save that went through despite the refusal
            // would change the bytes compared below.
            manager.progress.Coins = 7;
            EXPECT_EQ(manager.SaveProgress(false), c.savesAllowed);
            EXPECT_EQ(manager.SaveNewLocalProgress(), c.savesAllowed);
        }
        // Here the saves succeeded and rewrote the files, so the checks for untouched bytes do not
        // apply.
        if (c.savesAllowed) continue;
        EXPECT_EQ(Get(path), SavedBytes(111));
        EXPECT_EQ(Get(backup), SavedBytes(50));
        EXPECT_EQ(Get(temp), "stale");
        EXPECT_TRUE(BadFiles().empty());
        EXPECT_EQ(Relaunch().progress.Coins, 111) << "a later start that can read them finds them intact";
    }
}

// The put-back of a record found in the temporary file fails once, then a save fails: the record
// must survive.
TEST_F(ProgressManagerTest, RecordRecoveredFromTheTemporaryFileSurvivesAFailedSave) {
    // The 222 record exists only in the temporary file, which is also the file a save writes to.
    // If the rename into place fails and the next save overwrites that file and then fails too,
    // just the older 111 would be left.
    Put(AtomicFile::TempPath(path), SavedBytes(222));
    Put(AtomicFile::BackupPath(path), SavedBytes(111));
    {
        test::FaultyFileOps ops;
        ops.FailAt(4, EIO, false);  // three reads, then the rename of the temporary file into place
        ProgressManager& manager = Relaunch();
        ASSERT_EQ(manager.progress.Coins, 222) << ops.TraceText();
        // The position counts from this call and not from the creation of ops, as the load has
        // already gone past four operations.
        ops.FailAt(2, ENOSPC, false);  // the write of the next save
        manager.progress.Coins = 333;
        EXPECT_FALSE(manager.SaveProgress(false));
    }
    const int coins = Relaunch().progress.Coins;
    // Either the recovered record or the new one is acceptable; 111 would mean that the newest
    // good record was lost.
    EXPECT_TRUE(coins == 222 || coins == 333) << coins;
}

// Whatever bytes a string of the record holds, a save that reports success loads back.
TEST_F(ProgressManagerTest, RecordWithAnyStringBytesLoadsBackAfterASave) {
    struct Case {
        std::string GameProgress::*field;
        std::string value;
    };
    // None of these is valid UTF-8: a byte that cannot occur, a lead byte with nothing after it, a
    // three-byte sequence cut after two, and an overlong form. The user id matters in its own
    // right because it is also appended to the text that is hashed, so hashing the raw bytes but
    // storing repaired ones would make the file fail its check.
    const Case cases[] = {
        {&GameProgress::Mission1Name, "\xff"},
        {&GameProgress::Mission1Name, "P\xC3"},
        {&GameProgress::Mission1Name, "Ok\xE2\x82"},
        {&GameProgress::googlePlayUserId, "g-\xC0\xAF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        ClearFolder();
        ProgressManager& manager = Relaunch();
        manager.progress.Coins = 4321;
        manager.progress.*c.field = c.value;
        ASSERT_TRUE(manager.SaveProgress(false));
        const GameProgress& read = Relaunch().progress;
        EXPECT_EQ(read.Coins, 4321);
        // The value read back is the repaired string and not the original bytes.
        EXPECT_EQ(read.*c.field, RecordText::ValidUtf8(c.value));
        EXPECT_TRUE(BadFiles().empty());
    }
}

TEST_F(ProgressManagerTest, SavesBeforeTheLoadAreRefused) {
    // Before the load, memory holds nothing from this file, so a save would replace the 900 coins
    // with an unrelated record.
    Put(path, SavedBytes(900));
    EXPECT_FALSE(Manager().SaveProgress(false));
    EXPECT_FALSE(Manager().SaveNewLocalProgress());
    EXPECT_EQ(Get(path), SavedBytes(900));
    Manager().LoadProgress();
    EXPECT_EQ(Manager().progress.Coins, 900);
}

TEST_F(ProgressManagerTest, FailedSaveIsLoggedOnceWithoutRecordContent) {
    Manager().LoadProgress();
    Manager().progress.Coins = 987654;
    Manager().progress.Mission1Name = "Secret_Sam";
    test::FaultyFileOps ops;
    ops.FailAt(2, ENOSPC, false);  // the first write of the temporary file
    // SetUp silenced the log, and with it silent there would be nothing to capture.
    Log::SetQuiet(false);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Manager().SaveProgress(false));
    const std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetQuiet(true);
    // Counting newlines checks that the failure gives exactly one line, even if several layers
    // notice it.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("No space"), std::string::npos) << log;
    // Values from the record must not reach the log, whether set by this test or not.
    for (const char* secret : {"987654", "Secret_Sam", "Klimb", "4827106395718264"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

// A crash (a power cut) after each file operation of a load followed by a save, from each starting
// state: the next start finds the old record or the new one, never a fresh one when an old one
// existed, the new one once the save has returned, and a damaged file is never lost.
TEST_F(ProgressManagerTest, CrashAtAnyOperationKeepsTheOldOrTheNewRecord) {
    const std::string garbage = "torn write of an earlier run";
    struct State {
        const char* name;
        std::optional<std::string> main, temp, backup;
        // The coins a load should find before the new save. For the state without files this is
        // 600, the one case in which a fresh record is correct.
        int old;
    };
    const State states[] = {
        {"no file", std::nullopt, std::nullopt, std::nullopt, 600},
        {"a good file", SavedBytes(111), std::nullopt, std::nullopt, 111},
        {"a good file and a backup", SavedBytes(111), std::nullopt, SavedBytes(55), 111},
        {"a stale temporary file", SavedBytes(111), garbage, std::nullopt, 111},
        {"stopped between the renames", std::nullopt, SavedBytes(222), SavedBytes(111), 222},
        {"a damaged file and a backup", garbage, std::nullopt, SavedBytes(55), 55},
    };
    const int kNew = 999;
    auto prepare = [&](const State& s) {
        ClearFolder();
        if (s.main) Put(path, *s.main);
        if (s.temp) Put(AtomicFile::TempPath(path), *s.temp);
        if (s.backup) Put(AtomicFile::BackupPath(path), *s.backup);
    };
    // Used both for counting and for crashing, so the two runs go through the same operations. The
    // manager is reset first because the previous round left one that had already loaded.
    auto run = [&] {
        ProgressManager::ResetInstance();
        Manager().LoadProgress();
        Manager().progress.Coins = kNew;
        return Manager().SaveProgress(false);
    };

    for (const State& s : states) {
        prepare(s);
        int operations = 0;
        {
            test::FaultyFileOps ops;
            // The limit has to be the same in the crash runs below, or position k would mean a
            // different operation there.
            ops.LimitWrites(500);
            ASSERT_TRUE(run()) << s.name;
            operations = ops.operations();
        }
        // Zero crashes before anything has been done; k equal to the count crashes after the save
        // has returned, when only the new record is acceptable.
        for (int k = 0; k <= operations; ++k) {
            SCOPED_TRACE(std::string(s.name) + ", crash after operation " + std::to_string(k));
            prepare(s);
            std::string trace;
            {
                test::FaultyFileOps ops;
                ops.LimitWrites(500);
                ops.CrashAfter(k);
                // The result is ignored: the process is taken to have died, so only what is on
                // disk counts.
                run();
                // Data written but not yet synced is dropped, as in a power cut, so a rename that
                // came before its sync would show up as a lost record.
                ops.LoseUnsyncedData();
                trace = ops.TraceText();
            }
            SCOPED_TRACE(trace);
            // Only a damaged main file is damage; a torn temporary file is an unfinished write.
            if (s.main == garbage) {
                EXPECT_TRUE(SomeFileHolds(garbage)) << "the damaged file was lost";
            }
            const int coins = Relaunch().progress.Coins;
            if (k == operations) {
                EXPECT_EQ(coins, kNew);
            } else {
                // The new record may appear before the last operation, because it can already be
                // in place while the save still has work to do.
                EXPECT_TRUE(coins == s.old || coins == kNew) << coins;
            }
        }
    }
}

// A full disk and an I/O error at each operation of a save, once and for good: the record in memory
// stays as it was, the files stay good, and the next save after the fault clears succeeds.
TEST_F(ProgressManagerTest, FailedSaveKeepsRecordAndFilesAndTheNextSaveSucceeds) {
    // Loads without faults and then changes the record, so the operations counted afterwards
    // belong to the save alone and position 1 is its first.
    auto prepare = [&] {
        ClearFolder();
        Put(path, SavedBytes(111));
        Put(AtomicFile::BackupPath(path), SavedBytes(55));
        ProgressManager::ResetInstance();
        Manager().LoadProgress();
        Manager().progress.Coins = 999;
        (*Manager().progress.Stats_CharacterGamesPlayed)["Eric_Egg"] = 2;
    };
    int operations = 0;
    {
        prepare();
        test::FaultyFileOps ops;
        ops.LimitWrites(300);
        ASSERT_TRUE(Manager().SaveProgress(false));
        operations = ops.operations();
    }
    for (int error : {ENOSPC, EIO}) {
        for (bool persistent : {false, true}) {
            for (int k = 1; k <= operations; ++k) {
                SCOPED_TRACE("errno " + std::to_string(error) + (persistent ? " for good" : " once") +
                             " at operation " + std::to_string(k));
                prepare();
                // The whole record is compared as text, because a save also changes fields the
                // player does not, such as the digest and the version. A failed save has to undo
                // those as well.
                const std::string before = RecordText::Write(Manager().progress);
                test::FaultyFileOps ops;
                ops.LimitWrites(300);
                ops.FailAt(k, error, persistent);
                const bool saved = Manager().SaveProgress(false);
                SCOPED_TRACE(ops.TraceText());
                // The object is still in scope, so the faults must be lifted before the disk is
                // read, or the check itself could fail.
                ops.ClearFaults();
                const auto onDisk = FirstGoodCoins();
                // Not every fault has to make the save fail. Whatever it reports must agree with
                // the disk: success means 999 can be read back.
                if (saved) {
                    EXPECT_EQ(onDisk, 999);
                } else {
                    EXPECT_EQ(RecordText::Write(Manager().progress), before) << "the record in memory changed";
                    // With a lasting fault the new file may already be in place when the save
                    // gives up, with no way to put the old one back, so 999 is allowed. After a
                    // single fault it must be 111.
                    EXPECT_TRUE(onDisk == 111 || onDisk == 999) << onDisk.value_or(-1);
                    if (!persistent) {
                        EXPECT_EQ(onDisk, 111);
                    }
                }
                // A third amount, so that success here cannot be confused with the 999 of the
                // attempt before.
                Manager().progress.Coins = 1000;
                EXPECT_TRUE(Manager().SaveProgress(false));
                EXPECT_EQ(FirstGoodCoins(), 1000);
            }
        }
    }
    EXPECT_EQ(Relaunch().progress.Coins, 1000);
    EXPECT_EQ(*Manager().progress.Stats_CharacterGamesPlayed_Name, std::vector<std::string>{"Eric_Egg"});
}

TEST_F(ProgressManagerTest, FirstStartOnAFullDiskStillLoadsAndSavesLater) {
    {
        test::FaultyFileOps ops;
        ops.FailAt(4, ENOSPC, true);  // the three reads find nothing; everything after fails
        Manager().LoadProgress();
        EXPECT_TRUE(Manager().ProgressHasLoaded);
        EXPECT_EQ(Manager().progress.Coins, 600);
        EXPECT_EQ(Manager().progress.saveVersion, 1) << "the failed save left the record as it was";
    }
    // The first operation after the reads already failed, so no temporary file may be there.
    EXPECT_FALSE(fs::exists(AtomicFile::TempPath(path)));
    Manager().progress.Coins = 640;
    // Saved by the same manager without another load: the failed first save must not leave it
    // refusing later ones.
    EXPECT_TRUE(Manager().SaveProgress(false));
    EXPECT_EQ(Relaunch().progress.Coins, 640);
}

}  // namespace
}  // namespace tw
