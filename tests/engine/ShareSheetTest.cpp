/*
 * Exercises sharing a picture: Share copies the given file into a pictures folder under a name
 * built from the subject and the clock, and LastShared reports what went out. The folder, the
 * clock and the last share are static state, so the fixture replaces them before its tests and
 * resets them afterwards. The tests outside the fixture feed text to the user-dirs parser and
 * check which source wins when several name a folder.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ShareSheet.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

namespace tw::test {
namespace {

/// 14 March 2026, 09:30:05 local time.
std::chrono::system_clock::time_point March14() {
    // tm counts years from 1900 and months from zero, so 2 is March.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 30;
    local.tm_sec = 5;
    // -1 lets mktime decide whether daylight saving applies; the 0 left by the initialisation
    // would claim standard time and could shift the hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified. Sorted by byte, '-' comes before '.', so "x-2.png" stands
    // ahead of "x.png".
    std::sort(names.begin(), names.end());
    return names;
}

/// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The value is copied because a later setenv may invalidate getenv's pointer. An unset
        // variable stays nullopt, which is not the same as one set to "".
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wasQuiet = Log::SetQuiet(true);
        ShareSheet::SetPicturesFolder(pictures());
        ShareSheet::SetClock([] { return March14(); });
        ShareSheet::ClearLastShared();
        WriteFileBytes(temp.File("shot.png"), "picture bytes");
    }
    void TearDown() override {
        ShareSheet::SetPicturesFolder({});
        ShareSheet::SetClock({});
        ShareSheet::ClearLastShared();
        Log::SetQuiet(m_wasQuiet);
    }

    // A folder that does not exist yet: Share must create it.
    std::string pictures() const { return temp.path() + "/home/Pictures"; }

    TempDataDir temp;

private:
    bool m_wasQuiet = false;
};

TEST_F(ShareSheetTest, CopiesThePictureUnderATimeStampAndNeverOverwrites) {
    ASSERT_TRUE(ShareSheet::Share(temp.File("shot.png"), "Tarnwhistle", "Beat my 42!"));
    // New bytes in the source tell the copies apart: the first must keep the old ones.
    WriteFileBytes(temp.File("shot.png"), "second picture");
    ASSERT_TRUE(ShareSheet::Share(temp.File("shot.png"), "Tarnwhistle", "Again"));
    ASSERT_TRUE(ShareSheet::Share(temp.File("shot.png"), "Tarnwhistle", "Third"));

    EXPECT_EQ(NamesIn(pictures()), (std::vector<std::string>{"Tarnwhistle-20260314-093005-2.png",
                                                             "Tarnwhistle-20260314-093005-3.png",
                                                             "Tarnwhistle-20260314-093005.png"}));
    EXPECT_EQ(ReadFileBytes(pictures() + "/Tarnwhistle-20260314-093005.png"), "picture bytes");
    EXPECT_EQ(ReadFileBytes(pictures() + "/Tarnwhistle-20260314-093005-2.png"), "second picture");

    const auto shared = ShareSheet::LastShared();
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->picture, pictures() + "/Tarnwhistle-20260314-093005-3.png");
    EXPECT_EQ(shared->subject, "Tarnwhistle");
    EXPECT_EQ(shared->message, "Third");
    // SDL's clipboard needs the video subsystem, which another test in the same process may have
    // left running, so the flag is checked only without it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        EXPECT_FALSE(shared->onClipboard);
    }
}

TEST_F(ShareSheetTest, AMissingPictureSharesNothing) {
    EXPECT_FALSE(ShareSheet::Share(temp.File("nope.png"), "Tarnwhistle", "text"));
    EXPECT_FALSE(ShareSheet::LastShared().has_value());
    EXPECT_TRUE(NamesIn(pictures()).empty());
}

TEST_F(ShareSheetTest, SubjectCannotLeaveThePicturesFolder) {
    const auto when = March14();
    // Each refused byte becomes one underscore: "../" gives three, and "/", the two UTF-8 bytes of
    // "ñ" and the space give the four before "x".
    EXPECT_EQ(ShareSheet::PictureName("../up/ñ x", when), "___up____x-20260314-093005.png");
    EXPECT_EQ(ShareSheet::PictureName("", when, 2), "share-20260314-093005-2.png");

    ASSERT_TRUE(ShareSheet::Share(temp.File("shot.png"), "../../escape", "m"));
    EXPECT_EQ(NamesIn(pictures()), std::vector<std::string>{"______escape-20260314-093005.png"});
}

TEST(ShareSheetUserDirs, ReadsThePicturesLine) {
    struct Case {
        const char* text;
        std::optional<std::string> folder;
    };
    // A trailing slash is dropped, quotes and spaces around the value are optional, and the last
    // assignment wins. Relative paths are refused, and $HOME counts only as a whole name, so
    // $HOMEWORK is not expanded.
    const Case cases[] = {
        {"# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ana/Bilder"},
        {"XDG_PICTURES_DIR=\"/media/photos/\"", "/media/photos"},
        {"  XDG_PICTURES_DIR = $HOME/Pics \n", "/home/ana/Pics"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ana/B"},
        {"#XDG_PICTURES_DIR=\"/commented\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareSheet::PicturesFolderFromUserDirs(c.text, "/home/ana"), c.folder) << c.text;
}

TEST(ShareSheetFolder, FollowsTheOverrideThenTheEnvironmentThenTheUserDirsFile) {
    const bool wasQuiet = Log::SetQuiet(true);
    TempDataDir home;
    const std::string config = home.path() + "/cfg";
    std::filesystem::create_directories(config);
    WriteFileBytes(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");

    // Declared after the temporary folder, so the variables are put back before the folder is
    // removed.
    ScopedEnv homeVar("HOME", home.path().c_str());
    ScopedEnv configVar("XDG_CONFIG_HOME", config.c_str());
    ScopedEnv xdgVar("XDG_PICTURES_DIR", nullptr);
    ScopedEnv ownVar("TARNWHISTLE_PICTURES_DIR", nullptr);
    ShareSheet::SetPicturesFolder({});

    EXPECT_EQ(ShareSheet::PicturesFolder(), home.path() + "/Fotos");
    // The test itself made only cfg, so asking for the folder must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/Fotos"));

    std::filesystem::remove(config + "/user-dirs.dirs");
    EXPECT_EQ(ShareSheet::PicturesFolder(), home.path() + "/Pictures");
    {
        // Each step adds a stronger source while the weaker ones stay set, so each answer proves
        // precedence and not just that the source is read.
        ScopedEnv xdg("XDG_PICTURES_DIR", "$HOME/FromEnv");
        EXPECT_EQ(ShareSheet::PicturesFolder(), home.path() + "/FromEnv");
        ScopedEnv own("TARNWHISTLE_PICTURES_DIR", (home.path() + "/own").c_str());
        EXPECT_EQ(ShareSheet::PicturesFolder(), home.path() + "/own");
        ShareSheet::SetPicturesFolder(home.path() + "/set");
        EXPECT_EQ(ShareSheet::PicturesFolder(), home.path() + "/set");
        ShareSheet::SetPicturesFolder({});
    }
    Log::SetQuiet(wasQuiet);
}

}  // namespace
}  // namespace tw::test
