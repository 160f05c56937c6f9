/*
 * Checks how a language code is cut out of a locale name and which environment variable supplies
 * that name. The second test rewrites the process environment for each row, so it saves the four
 * variables first and restores them at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/SystemLocale.h"

namespace tw {
namespace {

TEST(SystemLocale, LanguageCodeOfALocaleName) {
    // The code is the lower-cased part before the first separator, and it must be two or three
    // letters: "e" is too short, "English" too long and "en1" holds a digit.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "pt"},
        {"pt-BR", "pt"},
        {"de_DE@euro", "de"},
        {"fr", "fr"},
        {"IT_it", "it"},
        {"fil_PH.UTF-8", "fil"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"English_United States.1252", ""},
        {"e", ""},
        {"en1", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(SystemLocale::LanguageCodeOf(locale), code) << locale;
}

// One row of variables; a null pointer means unset, not empty.
struct Environment {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

TEST(SystemLocale, ReadsTheEnvironmentTheWayADesktopDoes) {
    const Environment cases[] = {
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", "es"},
        {"pt_BR:pt:en", nullptr, nullptr, "en_US.UTF-8", "pt"},  // the preference list wins
        {":C:it", nullptr, nullptr, "en_US.UTF-8", "it"},        // its first entry naming a language
        {"de", "C", nullptr, "fr_FR.UTF-8", ""},                 // "C" asks for untranslated text
        {nullptr, "fr_CA.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", "fr"},
        {nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8", "it"},
        {nullptr, nullptr, nullptr, "C.UTF-8", ""},
        {"it_IT:en", nullptr, nullptr, nullptr, "it"},
        // Nothing set: SDL's answer, which on this platform reads the same (empty) environment.
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds copies, in the order of names, because setenv may invalidate what getenv returned.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const Environment& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        std::string shown;
        for (int i = 0; i < 4; ++i) {
            if (values[i]) {
                ::setenv(names[i], values[i], 1);
                // Collects the variables that are set, so a failure names its row.
                shown += std::string(names[i]) + "=" + values[i] + " ";
            } else {
                ::unsetenv(names[i]);
            }
        }
        // EXPECT, unlike ASSERT, does not leave the test, so the restoring loop below still runs.
        EXPECT_EQ(SystemLocale::LanguageCode(), c.expected) << shown;
    }
    for (int i = 0; i < 4; ++i) {
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace tw
