/*
 * Checks how Platform picks and creates its data and cache folders, formats its version, derives a
 * language name from the locale variables, and rejects links. Folder tests work inside a fresh
 * temporary directory, and ScopedEnv undoes changes to the environment. The chosen data folder and
 * the environment are shared by the whole process, so each test has to put them back for the next
 * one.
 */
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

/// Sets or clears environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    ~ScopedEnv() {
        // Undone newest first: if a name was set twice, the value saved first is applied last,
        // which restores the original.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) Apply(it->first, it->second);
    }
    void Set(const std::string& name, std::optional<std::string> value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before Apply runs, because setenv and unsetenv may invalidate
        // the pointer from getenv. A variable that was not set is saved as nullopt.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    // An empty optional removes the variable, which differs from setting it to empty text.
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class PlatformFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tw-platform-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds
        // the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        Platform::SetDataFolder("");
    }
    void TearDown() override {
        Platform::SetDataFolder("");
        fs::remove_all(m_root);
    }
    fs::path m_root;
    // Destroyed with the fixture, after TearDown, so the variables keep their test values until
    // then.
    ScopedEnv m_env;
};

TEST_F(PlatformFolders, SetDataFolderWinsOverTheEnvironmentAndIsCreated) {
    const std::string fromEnv = (m_root / "env" / "nested").string();
    const std::string fromOption = (m_root / "option").string();
    // Two missing levels and a trailing slash: both levels must be created, and the slash must be
    // gone from the returned path.
    m_env.Set("TARNWHISTLE_DATA_DIR", fromEnv + "/");

    EXPECT_EQ(Platform::DataFolder(), fromEnv);
    EXPECT_TRUE(fs::is_directory(fromEnv));

    Platform::SetDataFolder(fromOption + "//");
    EXPECT_EQ(Platform::DataFolder(), fromOption);
    EXPECT_TRUE(fs::is_directory(fromOption));

    Platform::SetDataFolder("");
    EXPECT_EQ(Platform::DataFolder(), fromEnv);
}

TEST_F(PlatformFolders, FolderRemovedBetweenCallsIsCreatedAgain) {
    const std::string folder = (m_root / "data").string();
    Platform::SetDataFolder(folder);
    ASSERT_TRUE(fs::is_directory(Platform::DataFolder()));
    fs::remove_all(folder);

    // Asks for the cache without calling DataFolder first, so the missing parent has to be
    // recreated along with it.
    EXPECT_EQ(Platform::CacheFolder(), folder + "/cache");
    EXPECT_TRUE(fs::is_directory(folder + "/cache"));
}

TEST_F(PlatformFolders, DataFolderThatCannotBeCreatedIsStillReturned) {
    // The temporary stream closes at the end of this statement, leaving a regular file. No
    // directory can be made beneath a file, so creation fails whatever the user's permissions.
    std::ofstream(m_root / "plainfile") << "x";
    const std::string folder = (m_root / "plainfile" / "data").string();
    Platform::SetDataFolder(folder);
    bool wasQuiet = Log::SetQuiet(true);

    EXPECT_EQ(Platform::DataFolder(), folder);
    // A second call shows that the earlier failure does not change the answer.
    EXPECT_EQ(Platform::DataFolder(), folder);
    EXPECT_FALSE(fs::exists(folder));
    Log::SetQuiet(wasQuiet);
}

TEST(Platform, VersionTextIsTheProjectVersion) {
    // "major.minor.patch", each part digits only.
    const std::string version = Platform::VersionText();
    // Starts at 1 because dots separate the parts: two dots make three parts.
    int parts = 1;
    bool digitSeen = false;
    bool wellFormed = !version.empty();
    for (char c : version) {
        if (c == '.') {
            // A dot needs a digit before it: in "1..2" the second dot finds digitSeen false. A
            // trailing dot, as in "1.2.", is caught by the digitSeen test after the loop.
            wellFormed &= digitSeen;
            digitSeen = false;
            ++parts;
        } else {
            wellFormed &= c >= '0' && c <= '9';
            digitSeen = true;
        }
    }
    EXPECT_TRUE(wellFormed && digitSeen && parts == 3) << version;
}

// One row of the locale table; a null variable is unset for that row.
struct LanguageCase {
    const char* lang;      // LANG
    const char* language;  // LANGUAGE
    const char* lcAll;     // LC_ALL
    const char* expected;
};

TEST(Platform, SystemLanguageMapsTheLocaleToALanguageName) {
    // The rows cover both separators, encoding and modifier suffixes, a LANGUAGE list whose first
    // entry counts, and English as the answer for an unlisted language or no locale at all.
    const LanguageCase cases[] = {
        {"es_ES.UTF-8", nullptr, nullptr, "spanish"},
        {"es-MX", nullptr, nullptr, "spanish"},
        {"en_GB.UTF-8", nullptr, nullptr, "english"},
        {"pt_BR.UTF-8", nullptr, nullptr, "portuguese"},
        {"fr_CA", nullptr, nullptr, "french"},
        {"de_DE@euro", nullptr, nullptr, "german"},
        {"it_IT.UTF-8", nullptr, nullptr, "italian"},
        {"ja_JP.UTF-8", nullptr, nullptr, "english"},
        {"C", nullptr, nullptr, "english"},
        {nullptr, "it_IT:en", nullptr, "italian"},
        // Only LC_ALL set: SDL has nothing to say, the environment fallback answers.
        {nullptr, nullptr, "de_AT.UTF-8", "german"},
        {nullptr, nullptr, nullptr, "english"},
    };
    for (const LanguageCase& c : cases) {
        // Made anew for each row, so the environment is restored before the next row begins. The
        // rows share one process, so SystemLanguage has to follow changes between calls.
        ScopedEnv env;
        auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        env.Set("LANG", value(c.lang));
        env.Set("LANGUAGE", value(c.language));
        env.Set("LC_ALL", value(c.lcAll));
        // Cleared in every row, so that a value set on the machine running the test cannot affect
        // the result.
        env.Set("LC_MESSAGES", std::nullopt);
        EXPECT_EQ(Platform::SystemLanguage(), c.expected)
            << "LANG=" << value(c.lang).value_or("-") << " LANGUAGE=" << value(c.language).value_or("-")
            << " LC_ALL=" << value(c.lcAll).value_or("-");
    }
}

TEST(Platform, OpenURLRefusesAnythingButAWebLink) {
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "ftp://example.com/",
        "httpx://example.com",
        "http:/example.com",
        "http://",
        "https://",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "/usr/bin/xterm",
    };
    bool wasQuiet = Log::SetQuiet(true);
    for (const char* url : refused) EXPECT_FALSE(Platform::OpenURL(url)) << '"' << url << '"';
    Log::SetQuiet(wasQuiet);
}

}  // namespace
}  // namespace tw
