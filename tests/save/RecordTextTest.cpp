/*
 * Checks the conversion between a progress record and its JSON text: round trips, escaping, repair
 * of invalid UTF-8, tolerance for missing or unknown members, and refusal of wrong types. Records
 * are compared through their written text, which takes in the written members at once. The exact
 * form matters beyond looks, because the save digest is computed over this text and a change in
 * order or spacing would make existing files fail their check.
 */
#include "save/RecordText.h"

#include <gtest/gtest.h>

#include <limits>

#include "save/GameProgress.h"

namespace tw {
namespace {

TEST(RecordText, NewRecordRoundTripsWithItsDefaults) {
    const GameProgress fresh;
    const std::string text = RecordText::Write(fresh);
    const GameProgress read = RecordText::Read(text);
    EXPECT_EQ(RecordText::Write(read), text);
    EXPECT_EQ(read.saveVersion, 1);
    EXPECT_EQ(read.Coins, 600);
    EXPECT_EQ(read.remainingAds, 3);
    EXPECT_EQ(read.Mission1, -1);
    EXPECT_EQ(read.Mission3, -1);
    EXPECT_EQ(read.appVersion, "1.0.0");
    EXPECT_TRUE(read.Stats_CharacterGamesPlayed->empty());
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_EQ(text.find("Stats_CharacterGamesPlayed\""), std::string::npos) << "the map itself is never written";
    // Pins the order of the members at both ends; saveVersion comes first and appVersion last.
    EXPECT_TRUE(text.starts_with("{\"saveVersion\":1,\"hash\":\"\",\"googlePlayUserId\":\"\",\"Coins\":600,"));
    EXPECT_TRUE(text.ends_with(",\"Mission3Name\":\"\",\"appVersion\":\"1.0.0\"}"));
}

TEST(RecordText, ExtremeValuesAndListsRoundTrip) {
    GameProgress record;
    // The two ends of the 32-bit range. One step further, 2147483648 or -2147483649, is refused in
    // TextsThatAreNotRecordsAreRefused.
    record.Coins = std::numeric_limits<int32_t>::max();
    record.HighScore = std::numeric_limits<int32_t>::min();
    record.adsPurchased = true;
    *record.UnlockedCharacters = {"Kuby_Kuby", "Blue_Bird"};
    *record.lastMatchesScore = {-5, 0, 2147483647};
    record.Mission2Name = "Ñandú Pájaro";
    const std::string text = RecordText::Write(record);
    EXPECT_NE(text.find("\"Coins\":2147483647,\"HighScore\":-2147483648,\"adsPurchased\":true,"), std::string::npos);
    EXPECT_NE(text.find("\"lastMatchesScore\":[-5,0,2147483647]"), std::string::npos);
    EXPECT_NE(text.find("\"Mission2Name\":\"Ñandú Pájaro\""), std::string::npos);
    EXPECT_EQ(RecordText::Write(RecordText::Read(text)), text);
}

TEST(RecordText, StringsAreEscaped) {
    struct Case {
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash/", R"("back\\slash/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("a\0b", 3), R"("a\u0000b")"},
    };
    for (const Case& c : cases) {
        GameProgress record;
        record.Language = c.value;
        const std::string text = RecordText::Write(record);
        // The member name in front and the comma behind tie the match to the complete value, so
        // extra characters on either side would be noticed.
        EXPECT_NE(text.find("\"Language\":" + c.written + ","), std::string::npos) << text;
        EXPECT_EQ(RecordText::Read(text).Language, c.value);
    }
}

// Each invalid sequence becomes one U+FFFD (the well-formed start of a broken sequence counts as one),
// valid text stays byte for byte, and the written record always reads back.
TEST(RecordText, InvalidUtf8IsWrittenAsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string value;
        std::string written;
    };
    // An empty `written` means that the value must come out unchanged. The bytes E2 82 before
    // \"A\" are a good start cut short and give one replacement, while in C0 AF neither byte can
    // start or continue anything and each gives its own. Literals such as \"a\\xff\" \"b\" are
    // split because the hex escape would otherwise take in the b as a digit.
    const Case cases[] = {
        {"valid two, three and four bytes", "\xC3\x91" "and\xC3\xBA \xE2\x82\xAC \xF0\x9F\x98\x80", ""},
        {"the last code point and U+FFFD itself", "\xF4\x8F\xBF\xBF" + r, ""},
        {"a byte that starts nothing", "a\xff" "b", "a" + r + "b"},
        {"a lone continuation byte", "\x80", r},
        {"a truncated two-byte sequence at the end", "P\xC3", "P" + r},
        {"a truncated three-byte sequence before ASCII", "\xE2\x82" "A", r + "A"},
        {"a truncated four-byte sequence", "\xF0\x9F\x98", r},
        {"an overlong form", "\xC0\xAF", r + r},
        {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = c.written.empty() ? c.value : c.written;
        EXPECT_EQ(RecordText::ValidUtf8(c.value), expected);
        GameProgress record;
        record.Language = c.value;
        const std::string text = RecordText::Write(record);
        EXPECT_NE(text.find("\"Language\":\"" + expected + "\","), std::string::npos);
        EXPECT_EQ(RecordText::Read(text).Language, expected);
        // Repair happens once: the replacement characters are valid text, so a second pass changes
        // nothing.
        EXPECT_EQ(RecordText::Write(RecordText::Read(text)), text);
    }
}

TEST(RecordText, ReadKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
    // The unknown member holds a list with an object inside, so skipping it has to cover nested
    // values and still reach Mission2 behind it.
    const GameProgress read = RecordText::Read(R"({"Coins":42,"Stats_Unknown":[1,{"x":2}],"Mission2":7})");
    GameProgress expected;
    expected.Coins = 42;
    expected.Mission2 = 7;
    EXPECT_EQ(RecordText::Write(read), RecordText::Write(expected));
    EXPECT_EQ(read.appVersion, "1.0.0");
}

TEST(RecordText, ReadStopsAtTheFirstZeroCharacter) {
    // Decrypted save files end in zero bytes, so reading has to stop at the first one. The text
    // behind them would make the record invalid if it were parsed.
    const std::string padded = std::string(R"({"Coins":5})") + std::string(5, '\0') + "junk";
    EXPECT_EQ(RecordText::Read(padded).Coins, 5);
}

TEST(RecordText, TextsThatAreNotRecordsAreRefused) {
    // Numbers must be whole and fit in 32 bits, and a number does not pass for a boolean. In the
    // last entry the raw literal holds a backslash and the letters xff, which is an escape JSON
    // does not have, and not the byte 0xFF.
    const char* texts[] = {
        "",
        "hello",
        "[1,2,3]",
        R"({"Coins":1} trailing)",
        R"({"Coins":"lots"})",
        R"({"Coins":1.5})",
        R"({"Coins":2147483648})",
        R"({"Coins":-2147483649})",
        R"({"adsPurchased":1})",
        R"({"Language":null})",
        R"({"UnlockedCharacters":"Kuby_Kuby"})",
        R"({"UnlockedCharacters":[1]})",
        R"({"lastMatchesScore":["a"]})",
        R"({"Language":"\xff"})",
    };
    for (const char* text : texts) EXPECT_THROW(RecordText::Read(text), SaveDataError) << text;
}

TEST(RecordText, V1copyIsTheRecordWithoutAppVersionAndSharesItsLists) {
    GameProgress record;
    record.Coins = 77;
    record.appVersion = "1.1.0";
    *record.UnlockedCharacters = {"Kuby_Kuby"};
    (*record.Stats_CharacterGamesPlayed)["Kuby_Kuby"] = 3;

    GameProgressV1 copy = record.V1copy();
    std::string full = RecordText::Write(record);
    const std::string tail = ",\"appVersion\":\"1.1.0\"}";
    ASSERT_TRUE(full.ends_with(tail));
    // Cutting off the tail also removes the closing brace, which is added again. What is left is
    // the same text without its last member.
    EXPECT_EQ(RecordText::Write(copy), full.substr(0, full.size() - tail.size()) + "}");

    // The lists and the map are held by pointer, so additions through the copy show up in the
    // original and both sizes go from 1 to 2. Plain members are copied, and Coins stays 77 in the
    // record.
    copy.UnlockedCharacters->push_back("Blue_Bird");
    (*copy.Stats_CharacterGamesPlayed)["Blue_Bird"] = 1;
    copy.Coins = 1;
    EXPECT_EQ(record.UnlockedCharacters->size(), 2u);
    EXPECT_EQ(record.Stats_CharacterGamesPlayed->size(), 2u);
    EXPECT_EQ(record.Coins, 77);
}

}  // namespace
}  // namespace tw
