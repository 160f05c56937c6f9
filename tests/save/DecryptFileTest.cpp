/*
 * Runs the save tools against real files: decrypting the save file into a second file, and writing
 * and reading plain text. The fixture points Platform at a new temporary folder and drops the
 * ProgressManager singleton before and after each test, so no record carries over. The decrypt
 * test needs a loaded and saved record first, because the tool works from the file on disk.
 */
#include "save/DecryptFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "save/FileManager.h"
#include "save/ProgressManager.h"
#include "save/RecordText.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class SaveToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tw_tools_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Platform::SetDataFolder(folder);
        ProgressManager::ResetInstance();
        m_wasQuiet = Log::SetQuiet(true);
    }
    void TearDown() override {
        ProgressManager::ResetInstance();
        Log::SetQuiet(m_wasQuiet);
        fs::remove_all(folder);
    }
    std::string Get(const std::string& name) const {
        return test::ReadFileBytes(folder + "/" + name).value_or(std::string());
    }

    std::string folder;

private:
    bool m_wasQuiet = false;
};

TEST_F(SaveToolsTest, DecryptWritesThePaddedTextAndReturnsItWithoutPadding) {
    ProgressManager::Instance().LoadProgress();
    ProgressManager::Instance().progress.Coins = 31337;
    ASSERT_TRUE(ProgressManager::Instance().SaveProgress(false));

    const std::string text = DecryptFile::Decrypt();
    EXPECT_EQ(text, RecordText::Write(ProgressManager::Instance().progress));
    const std::string written = Get("TarnwhistleDecrypted.dat");
    EXPECT_EQ(written.size(), Get("Tarnwhistle.dat").size());
    // The file keeps the zero bytes that fill it up to the size of the encrypted one; only the
    // returned string is cut.
    EXPECT_EQ(written, text + std::string(written.size() - text.size(), '\0'));
}

TEST_F(SaveToolsTest, DecryptWithoutASaveFileFails) {
    EXPECT_THROW(DecryptFile::Decrypt(), SaveDataError);
    EXPECT_FALSE(fs::exists(folder + "/TarnwhistleDecrypted.dat"));
}

TEST_F(SaveToolsTest, FileManagerWritesTextWithALineBreak) {
    EXPECT_FALSE(FileManager::CheckIfFileExists("notes.txt"));
    EXPECT_FALSE(FileManager::ReadFromFile("notes.txt").has_value());
    ASSERT_TRUE(FileManager::WriteToFile("notes.txt", "first"));
    ASSERT_TRUE(FileManager::WriteToFile("notes.txt", "second"));
    EXPECT_TRUE(FileManager::CheckIfFileExists("notes.txt"));
    // The second write replaced the first instead of appending, and added the line break.
    EXPECT_EQ(FileManager::ReadFromFile("notes.txt"), "second\n");
}

}  // namespace
}  // namespace tw
