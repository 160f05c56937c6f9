// The board's rules that need no server: names, the daily climb's window, base64 and signatures.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/Boards.h"
#include "board/Crypto.h"
#include "board/PlayerName.h"

namespace tw::board {
namespace {

TEST(PlayerName, KeepsLettersDigitsAndSpacesOfAnyScriptTrimmed) {
    struct Case {
        const char* given;
        const char* kept;
    };
    const Case cases[] = {
        {"Ana María", "Ana María"},
        {"   Жанна  ", "Жанна"},
        {"李小龙", "李小龙"},
        {"नमस्ते", "नमस्ते"},  // vowel signs and the virama are marks, kept with their letters
        {"علي 3", "علي 3"},
        {"٣ Ali", "٣ Ali"},
        {"\u3000Taro\u3000", "Taro"},  // an ideographic space trims like any other
        {"Jose\u0301", "José"},        // joined to NFC, one character
        {"abcdefghijklmnop", "abcdefghijklmnop"},
        {"x", "x"},
    };
    for (const Case& c : cases) {
        NameCheck check = CheckPlayerName(c.given);
        ASSERT_TRUE(check.name) << c.given << ": " << check.error;
        EXPECT_EQ(*check.name, c.kept);
    }
}

TEST(PlayerName, RefusesEmptyLongAndOtherCharacters) {
    const char* refused[] = {
        "",        "    ",       "abcdefghijklmnopq", "bob!",   "tab\tname", "line\nbreak", "smile \xF0\x9F\x98\x80",
        "\xFF\xFE", "\u0301abc", "a\u200Bb",          "<script>", "x_y",     "Ⅻ",  // a Roman numeral is no digit
        "Ж ж ж ж ж ж ж ж ж",  // 17 with the spaces
    };
    for (const char* name : refused) EXPECT_FALSE(CheckPlayerName(name).name) << name;
}

TEST(DailyWindow, IsTodayOrYesterdaySomewhereOnEarth) {
    // 2027-01-04 at various UTC times: from UTC-12 to UTC+14 the local dates span two or three days.
    constexpr int64_t kMidnight = 1799020800;
    struct Case {
        int64_t at;
        const char* date;
        bool open;
    };
    const Case cases[] = {
        {kMidnight, "2027-01-02", true},             // yesterday at UTC-12, where it is still 01-03
        {kMidnight, "2027-01-04", true},             // today here
        {kMidnight, "2027-01-05", false},            // at UTC+14 it is 14:00 on 01-04
        {kMidnight + 12 * 3600 - 1, "2027-01-02", true},
        {kMidnight + 12 * 3600, "2027-01-02", false},  // now 01-04 everywhere west: 01-02 is two days ago
        {kMidnight + 12 * 3600, "2027-01-03", true},
        {kMidnight + 10 * 3600 - 1, "2027-01-05", false},
        {kMidnight + 10 * 3600, "2027-01-05", true},   // midnight at UTC+14
        {kMidnight, "2026-12-31", false},
        {kMidnight, "2027-02-30", false},
        {kMidnight, "2027-1-04", false},
        {kMidnight, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyOpen(c.date, c.at), c.open) << c.date << " at " << c.at;
}

TEST(Boards, NamesComeFromModeAndDate) {
    EXPECT_EQ(BoardName("classic", ""), "classic");
    EXPECT_EQ(BoardName("rush", ""), "rush");
    EXPECT_EQ(BoardName("daily", "2027-01-04"), "daily-2027-01-04");
    EXPECT_FALSE(BoardName("daily", ""));
    EXPECT_FALSE(BoardName("classic", "2027-01-04"));
    EXPECT_FALSE(BoardName("zen", ""));
    EXPECT_TRUE(IsBoardName("daily-2028-02-29"));
    EXPECT_FALSE(IsBoardName("daily-2027-02-29"));
    EXPECT_FALSE(IsBoardName("Classic"));
}

TEST(Base64, RoundTripsAndDecodesStrictly) {
    for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                              std::string("\0\xff\x10 binary", 10)})
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
    EXPECT_EQ(EncodeBase64("foob"), "Zm9vYg==");
    for (const char* bad : {"Zm9vYg=", "Zm9vYg", "Zm9v!g==", "Zm=vYg==", "Zm9vYh==", "Zg=a", " Zm9v"})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

TEST(Signature, HoldsOnlyForItsKeyAndExactMessage) {
    test::TestPlayer alice, bob;
    std::string key = *DecodeBase64(alice.PublicKeyBase64());
    std::string signature = *DecodeBase64(alice.Sign("1799020800\nPOST /v1/runs\n{}"));
    EXPECT_TRUE(VerifyEd25519(key, "1799020800\nPOST /v1/runs\n{}", signature));
    EXPECT_FALSE(VerifyEd25519(key, "1799020800\nPOST /v1/runs\n{ }", signature));
    EXPECT_FALSE(VerifyEd25519(*DecodeBase64(bob.PublicKeyBase64()), "1799020800\nPOST /v1/runs\n{}", signature));
    std::string flipped = signature;
    flipped[10] ^= 1;
    EXPECT_FALSE(VerifyEd25519(key, "1799020800\nPOST /v1/runs\n{}", flipped));
    EXPECT_FALSE(IsEd25519Key(key.substr(1)));
}

}  // namespace
}  // namespace tw::board
