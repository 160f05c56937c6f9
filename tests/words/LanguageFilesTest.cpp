/*
 * Holds the shipped language files to rules the game relies on, reading them as plain data with
 * the helpers of LanguageFiles.h instead of through the localization manager. One test runs the
 * fault finder over a fixture folder with known faults, so that an empty list for the shipped
 * folder means something. The other tests turn a file into a key-to-text map and check its keys,
 * its texts and its distance from English. Files are read afresh in each test, so the tests can
 * run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "words/Language.h"
#include "words/LanguageFiles.h"

namespace tw::test {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

/// The shipped file of `l` as key -> text (the first text of a key, should one be repeated).
std::map<std::string, std::string> Shipped(language l) {
    std::map<std::string, std::string> texts;
    // The loop binds to a data member of the returned temporary, which keeps the whole temporary
    // alive until the loop ends. The read error is dropped here: a file that cannot be read comes
    // out as an empty map.
    for (const auto& [key, value] :
         ReadLanguageItems(ShippedLanguageFolder() + "/" + languageFileName(l)).items)
        texts.emplace(key, value);
    return texts;
}

TEST(LanguageFiles, AllSixHoldTheSameKeysEachOnce) {
    const std::vector<std::string> problems = LanguageFileProblems(ShippedLanguageFolder());
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(LanguageFiles, TheCheckCatchesEveryKindOfFault) {
    // The match is exact apart from order, so a line about any other file fails it too. The
    // missing and the invalid file give one line each, because a file without keys is not also
    // listed as lacking every key.
    EXPECT_THAT(LanguageFileProblems(std::string(TW_TEST_FIXTURES) + "/lang"),
                ::testing::UnorderedElementsAre("portuguese.json: not valid JSON", "german.json: missing",
                                                "french.json: an item without a text key and value",
                                                "french.json: lacks \"farewell\"",
                                                "italian.json: \"greeting\" given twice"));
}

TEST(LanguageFiles, KeysThatCodeLooksUpAreThere) {
    // Looked up by name or written into labels by components, so no scene's labels carry them.
    const char* named[] = {
        "newHiScoreText",
        "day",
        "hour",
        "minute",
        "second",
        "tutorialButton",
        "originalCollectionTitle",
        "firstExpansionTitle",
        "secondExpansionTitle",
        "thirdExpansionTitle",
        "stateOn",
        "stateOff",
        "volumePercent",
        "playerButton",
        "circleShape",
        "triangleShape",
        "squareShape",
        "specialShape",
        "randomShape",
        "shareHiScoreMessage",
        "shareMatchMessage",
        "shareStickerMessage",
    };
    for (int i = 0; i < kLanguageCount; ++i) {
        const language l = intToLanguage(i);
        const auto texts = Shipped(l);
        for (const char* key : named) EXPECT_TRUE(texts.count(key)) << key << " in " << languageFileName(l);
    }
}

TEST(LanguageFiles, EveryTextIsWrittenAndTheRecordBannerHasTwoLines) {
    for (int i = 0; i < kLanguageCount; ++i) {
        const language l = intToLanguage(i);
        const auto texts = Shipped(l);
        for (const auto& [key, value] : texts) {
            // An empty text counts as blank too, since the search finds nothing in it either.
            const bool blank = value.find_first_not_of(" \n") == std::string::npos;
            EXPECT_FALSE(blank) << key << " in " << languageFileName(l);
        }
        // The banner joins the two lines with a space: one break with words on both sides.
        const std::string banner = texts.count("newHiScoreText") ? texts.at("newHiScoreText") : "";
        // With "New\nrecord" the break is at 3 and 4 is below the size 10, so it passes; "New\n"
        // fails as 4 equals its size. A missing key becomes "", which has no break and fails.
        const auto firstBreak = banner.find('\n');
        EXPECT_TRUE(firstBreak != std::string::npos && firstBreak > 0 && firstBreak + 1 < banner.size() &&
                    banner.find('\n', firstBreak + 1) == std::string::npos)
            << languageFileName(l) << ": \"" << banner << '"';
    }
}

TEST(LanguageFiles, NoLanguageIsACopyOfEnglish) {
    const auto english = Shipped(language::english);
    // Without English texts nothing could match, and every other language would pass unexamined.
    ASSERT_FALSE(english.empty());
    for (int i = 1; i < kLanguageCount; ++i) {
        const language l = intToLanguage(i);
        const auto texts = Shipped(l);
        const auto same = std::count_if(texts.begin(), texts.end(), [&](const auto& item) {
            const auto found = english.find(item.first);
            return found != english.end() && found->second == item.second;
        });
        // Names of languages, "OK", "Album" and the like are the same words; most texts are not.
        EXPECT_LT(same * 3, static_cast<long>(texts.size()))
            << languageFileName(l) << ": " << same << " texts as in English";
    }
}

}  // namespace
}  // namespace tw::test
