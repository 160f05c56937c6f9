// Damaged save and preference files: every way a file can be spoiled on disk is turned away, kept
// aside, and the game goes on with the backup's record.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "faults/ShimFileOps.h"
#include "save/ProgressManager.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

/// One spoiled copy of a file, named for the failure message.
struct Damage {
    std::string what;
    std::string bytes;
};

std::string FlipBit(std::string bytes, std::size_t bit) {
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

/// Truncations to every shorter length, the file zero-filled, and bytes appended (odd lengths, one
/// whole cipher block, two, a line break, a copy of the file).
std::vector<Damage> Truncated(const std::string& good) {
    std::vector<Damage> damages;
    for (std::size_t length = 0; length < good.size(); ++length) {
        damages.push_back({"cut to " + std::to_string(length) + " bytes", good.substr(0, length)});
    }
    return damages;
}

std::vector<Damage> FilledOrGrown(const std::string& good) {
    return {
        {"zero-filled", std::string(good.size(), '\0')},
        {"one byte appended", good + "x"},
        {"a line break appended", good + "\n"},
        {"16 zero bytes appended", good + std::string(16, '\0')},
        {"a cipher block repeated", good + good.substr(good.size() - 16)},
        {"32 bytes appended", good + std::string(32, '\x5a')},
        {"the file twice", good + good},
    };
}

class DamagedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wasQuiet = Log::SetQuiet(true);
        Platform::SetDataFolder(m_folder.path());
        ProgressManager::ResetInstance();
        path = ProgressManager::Instance().SavePath();
    }
    void TearDown() override {
        ProgressManager::ResetInstance();
        Log::SetQuiet(m_wasQuiet);
    }

    /// Files left by a player who saved twice: the backup holds 555 coins, the file itself 777.
    void SaveTwice() {
        ProgressManager& manager = ProgressManager::Instance();
        manager.LoadProgress();
        manager.progress.Coins = 555;
        manager.progress.Mission1Name = "Jump_Kim";
        (*manager.progress.Stats_CharacterGamesPlayed)["Eric_Egg"] = 4;
        ASSERT_TRUE(manager.SaveProgress(false));
        backup = *test::ReadFileBytes(path);
        manager.progress.Coins = 777;
        (*manager.progress.Stats_CharacterGamesPlayed)["Sam_Sun"] = 1;
        ASSERT_TRUE(manager.SaveProgress(false));
        good = *test::ReadFileBytes(path);
        ASSERT_EQ(test::ReadFileBytes(AtomicFile::BackupPath(path)), backup);
        ProgressManager::ResetInstance();
    }

    std::vector<std::string> BadFiles(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_folder.path())) {
            if (entry.path().filename().string().starts_with(name + ".bad-")) found.push_back(entry.path());
        }
        return found;
    }

    /// Starts the game on `damaged` in place of the save file, the good backup beside it. Empty when it
    /// was turned away, kept aside and replaced by the backup's record; else what went wrong.
    std::string LoadDamagedSave(const Damage& damage) {
        test::WriteFileBytes(path, damage.bytes);
        ProgressManager::ResetInstance();
        ProgressManager& manager = ProgressManager::Instance();
        manager.LoadProgress();
        std::string fault;
        if (manager.progress.Coins != 555) fault += " loaded " + std::to_string(manager.progress.Coins) + " coins;";
        if (manager.progress.Mission1Name != "Jump_Kim") fault += " lost the mission name;";
        const std::vector<std::string> bad = BadFiles("Tarnwhistle.dat");
        if (bad.size() != 1) {
            fault += " " + std::to_string(bad.size()) + " files kept aside;";
        } else if (test::ReadFileBytes(bad[0]) != damage.bytes) {
            fault += " the file kept aside is not the damaged one;";
        }
        for (const std::string& file : bad) fs::remove(file);
        if (test::ReadFileBytes(path) != backup) fault += " the backup was not put back in place;";
        if (test::ReadFileBytes(AtomicFile::BackupPath(path)) != backup) fault += " the backup itself changed;";
        return fault.empty() ? fault : damage.what + ":" + fault;
    }

    /// Runs every damage, stops after a few faults so that one broken rule does not flood the output.
    void ExpectAllTurnedAway(const std::vector<Damage>& damages) {
        test::ShimFileOps fast;
        int faults = 0;
        for (const Damage& damage : damages) {
            if (std::string fault = LoadDamagedSave(damage); !fault.empty()) {
                ADD_FAILURE() << fault;
                if (++faults == 5) return;
            }
        }
    }

    const std::string& folder() const { return m_folder.path(); }

    std::string path;
    std::string good;
    std::string backup;

private:
    test::TempDataDir m_folder{"tw-damaged"};
    bool m_wasQuiet = false;
};

TEST_F(DamagedSaveTest, EveryTruncationZeroFillAndAppendFallsBackToTheBackup) {
    SaveTwice();
    std::vector<Damage> damages = Truncated(good);
    for (Damage& damage : FilledOrGrown(good)) damages.push_back(std::move(damage));
    ExpectAllTurnedAway(damages);
}

// The file is ciphertext: a flip anywhere spoils one block whole and one bit of the next. The long run
// (TW_LONG=1) flips every bit. CI flips every bit of the first twelve blocks (the record opens with its
// version and digest), of the last two (the record's end and the padding), and a seeded eighth of the
// rest, which is enough to meet every block while staying quick under the sanitizer on a busy machine.
TEST_F(DamagedSaveTest, EverySingleBitFlipFallsBackToTheBackup) {
    SaveTwice();
    const std::size_t bits = good.size() * 8;
    const char* longRun = std::getenv("TW_LONG");
    const bool everyBit = longRun != nullptr && std::string(longRun) == "1";
    std::mt19937 random(20261223);
    std::vector<std::size_t> chosen;
    for (std::size_t bit = 0; bit < bits; ++bit) {
        const std::size_t byte = bit / 8;
        if (everyBit || byte < 12 * 16 || byte >= good.size() - 2 * 16 || random() % 8 == 0) chosen.push_back(bit);
    }
    std::vector<Damage> damages;
    for (std::size_t bit : chosen) {
        damages.push_back({"bit " + std::to_string(bit) + " flipped", FlipBit(good, bit)});
    }
    const auto start = std::chrono::steady_clock::now();
    ExpectAllTurnedAway(damages);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu of %zu bit flips loaded in %.1f s\n", chosen.size(), bits, took);
}

// After a damaged file the game saves as usual, and the damaged copy stays aside untouched.
TEST_F(DamagedSaveTest, GameSavesAgainAfterFallingBack) {
    SaveTwice();
    test::WriteFileBytes(path, FlipBit(good, 100));
    ProgressManager::ResetInstance();
    ProgressManager& manager = ProgressManager::Instance();
    manager.LoadProgress();
    ASSERT_EQ(manager.progress.Coins, 555);
    manager.progress.Coins = 560;
    ASSERT_TRUE(manager.SaveProgress(false));
    ProgressManager::ResetInstance();
    ProgressManager::Instance().LoadProgress();
    EXPECT_EQ(ProgressManager::Instance().progress.Coins, 560);
    const std::vector<std::string> bad = BadFiles("Tarnwhistle.dat");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(bad[0]), FlipBit(good, 100));
}

// The preference file is plain JSON without a digest: a flip may still leave a valid document, which
// is then used as it stands. Every other damage is turned away, kept aside, and the backup's values
// come back; a damage that breaks the document (every cut before its last brace, zeros, junk) must be.
TEST_F(DamagedSaveTest, DamagedPreferenceFileFallsBackToTheBackupOrReadsAsItStands) {
    const std::string prefs = folder() + "/prefs.json";
    Prefs::Reload();
    Prefs::DeleteAll();
    Prefs::SetInt("Music", 1);
    Prefs::SetString("Language", "Spanish");
    ASSERT_TRUE(Prefs::Flush());
    const std::string older = *test::ReadFileBytes(prefs);
    Prefs::SetInt("Music", 0);
    Prefs::SetString("Language", "French");
    ASSERT_TRUE(Prefs::Flush());
    const std::string newer = *test::ReadFileBytes(prefs);

    std::vector<std::pair<Damage, bool>> damages;  // the damage, whether it must be turned away
    const std::size_t lastBrace = newer.rfind('}');
    for (const Damage& damage : Truncated(newer)) damages.emplace_back(damage, damage.bytes.size() <= lastBrace);
    damages.push_back({{"zero-filled", std::string(newer.size(), '\0')}, true});
    damages.push_back({{"junk appended", newer + "}x"}, true});
    damages.push_back({{"blanks appended", newer + " \n"}, false});
    for (std::size_t bit = 0; bit < newer.size() * 8; ++bit) {
        damages.push_back({{"bit " + std::to_string(bit) + " flipped", FlipBit(newer, bit)}, false});
    }

    test::ShimFileOps fast;
    int turnedAway = 0;
    int faults = 0;
    for (const auto& [damage, mustTurnAway] : damages) {
        test::WriteFileBytes(prefs, damage.bytes);
        Prefs::Reload();
        const std::vector<std::string> bad = BadFiles("prefs.json");
        std::string fault;
        if (bad.empty()) {
            if (mustTurnAway) fault = "was used";
            if (test::ReadFileBytes(prefs) != damage.bytes) fault += " was changed though used";
        } else {
            ++turnedAway;
            if (bad.size() != 1 || test::ReadFileBytes(bad[0]) != damage.bytes) fault += " was not kept aside";
            if (Prefs::GetInt("Music", -1) != 1 || Prefs::GetString("Language") != "Spanish") {
                fault += " did not give the backup's values";
            }
            if (test::ReadFileBytes(prefs) != older) fault += " the backup was not put back";
        }
        for (const std::string& file : bad) fs::remove(file);
        if (!fault.empty()) {
            ADD_FAILURE() << damage.what << ": " << fault;
            if (++faults == 5) break;
        }
    }
    std::printf("%d of %zu damaged preference files turned away\n", turnedAway, damages.size());
    Prefs::Reload();
}

}  // namespace
}  // namespace tw
