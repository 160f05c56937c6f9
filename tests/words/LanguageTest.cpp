/*
 * Pins the conversions between a language, its index, its name and its file name, using tables of
 * cases and no manager object. The index order and the enumeration's own values differ for English
 * and Spanish, so the two numbers must not be used for one another. Input outside the known range
 * or names falls back to English.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "words/Language.h"
#include "words/LocalizationManager.h"

namespace tw {
namespace {

TEST(Language, IndexesPutEnglishFirstAndSpanishSecond) {
    struct Case {
        int index;
        language expected;
    };
    const Case cases[] = {
        {0, language::english},       {1, language::spanish},       {2, language::portuguese},
        {3, language::french},        {4, language::german},        {5, language::italian},
        {6, language::english},       {7, language::english},       {-1, language::english},
        {INT_MAX, language::english}, {INT_MIN, language::english},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intToLanguage(c.index), c.expected) << c.index;
        // The manager's static version has to agree with the free function for every index, the
        // out-of-range ones included.
        EXPECT_EQ(LocalizationManager::intToLanguage(c.index), c.expected) << c.index;
    }
    // The round trip holds only from 0 to kLanguageCount - 1; index 7, for instance, becomes
    // English and comes back as 0.
    for (int i = 0; i < kLanguageCount; ++i) EXPECT_EQ(languageToInt(intToLanguage(i)), i);
}

TEST(Language, EnumerationValuesAndTheirIndexes) {
    struct Case {
        language l;
        int value;
        int index;
        const char* name;
    };
    // Spanish has value 0 but index 1, and English the reverse, so a plain cast in place of
    // languageToInt would swap these two and leave the other four right.
    const Case cases[] = {
        {language::spanish, 0, 1, "spanish"},       {language::english, 1, 0, "english"},
        {language::portuguese, 2, 2, "portuguese"}, {language::french, 3, 3, "french"},
        {language::german, 4, 4, "german"},         {language::italian, 5, 5, "italian"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.l), c.value) << c.name;
        EXPECT_EQ(languageToInt(c.l), c.index) << c.name;
        EXPECT_EQ(languageToString(c.l), c.name);
        EXPECT_EQ(stringToLanguage(c.name), c.l) << c.name;
        EXPECT_EQ(languageFileName(c.l), std::string(c.name) + ".json");
    }
    // A value outside the enumeration (a stored number from elsewhere) reads as English's index.
    for (int outside : {6, 42, -1}) {
        EXPECT_EQ(languageToInt(static_cast<language>(outside)), 0) << outside;
        EXPECT_EQ(languageToString(static_cast<language>(outside)), "english") << outside;
    }
}

TEST(Language, NamesOtherThanTheSixReadAsEnglish) {
    // Matching is exact: case, surrounding spaces and short codes all count as a different name.
    for (const char* name : {"", "Spanish", "SPANISH", " spanish", "spanish ", "es", "klingon", "español"})
        EXPECT_EQ(stringToLanguage(name), language::english) << '"' << name << '"';
}

}  // namespace
}  // namespace tw
