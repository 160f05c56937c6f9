/*
 * Checks the save format from record to encrypted file and back. Serialize computes a digest,
 * leaves it in the record, writes the record as text and encrypts that; Deserialize takes the same
 * way back. Pinned fixture files hold the exact text and bytes, and the other tests cover padding,
 * argument errors, unreadable data, the key's conversion to bytes and the hash helper.
 */
#include "save/DataSerializer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "save/Encryption.h"
#include "save/RecordText.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

std::string Fixture(const std::string& name) { return test::FixtureBytes("save/" + name); }

// The pinned bytes depend on both key and IV, so the comparison is skipped when either differs
// from the values that made the file.
bool DefaultKeyAndIv() {
    return DataSerializer::ENCRYPTED_KEY == "Tärnwhistle-Save-Key-2026-Klimb§" &&
           DataSerializer::kIvText == "4827106395718264";
}

std::string KeyBytes() { return DataSerializer::TextToAsciiBytes(DataSerializer::ENCRYPTED_KEY); }
std::string IvBytes() { return DataSerializer::TextToAsciiBytes(DataSerializer::kIvText); }

// The record behind tests/fixtures/save/pinned_record.*.
GameProgress PinnedRecord() {
    GameProgress r;
    r.saveVersion = 2;
    r.Coins = 1234;
    r.HighScore = 87;
    r.SelectedCharacter = "Kuby_Kuby";
    *r.UnlockedCharacters = {"Kuby_Kuby", "Blue_Bird", "Eric_Egg"};
    r.Language = "english";
    r.Stats_AllTimeCoins = 4321;
    r.Stats_AllPacksOpened = 5;
    r.Stats_GameTime = 3600;
    // The figures agree with each other: 20 + 12 + 8 + 2 deaths and 30 + 12 games per character
    // both make 42.
    r.Stats_GamesPlayed = 42;
    r.Stats_MissionsCompleted = 7;
    r.Stats_Steps = 2500;
    r.Stats_Jumps = 900;
    r.Stats_Crouches = 300;
    r.Stats_StepDeaths = 20;
    r.Stats_ObstacleDeaths = 12;
    r.Stats_HoleDeaths = 8;
    r.Stats_TimeDeaths = 2;
    *r.Stats_CharacterGamesPlayed_Name = {"Kuby_Kuby", "Eric_Egg"};
    *r.Stats_CharacterGamesPlayed_Count = {30, 12};
    r.lastTimeStampGameAd = 1767225600;
    *r.lastMatchesScore = {12, 57, 3};
    r.remainingAds = 2;
    r.MissionToday = 22;
    r.MissionRefresh = 1;
    r.Mission1 = 4;
    // The second mission is left at its defaults, so the pinned text also covers fields that were
    // never set.
    r.Mission3 = 11;
    r.Mission1Completed = 1;
    r.Mission1Progress = 25;
    r.Mission3Progress = 3;
    r.Mission1Redeemed = 1;
    r.Mission1Name = "Eric Egg";
    r.appVersion = "1.1.0";
    return r;
}

TEST(DataSerializer, MatchesThePinnedFile) {
    if (!DefaultKeyAndIv()) GTEST_SKIP() << "the pinned file is made under the default key and IV";
    GameProgress record = PinnedRecord();
    // An old digest must not affect the result: Serialize replaces it in the record.
    record.hash = "stale digest";
    const std::string bytes = DataSerializer::Serialize(record);
    // Compared after Serialize, since the pinned text contains the digest that the call puts into
    // the record.
    EXPECT_EQ(RecordText::Write(record), Fixture("pinned_record.txt"));
    EXPECT_EQ(bytes, Fixture("pinned_record.dat"));

    const GameProgress read = DataSerializer::Deserialize(Fixture("pinned_record.dat"));
    EXPECT_EQ(RecordText::Write(read), Fixture("pinned_record.txt"));
}

TEST(DataSerializer, ReadingBackGivesTheDigestThatSerializeLeft) {
    GameProgress record = PinnedRecord();
    // The id goes into the digest a second time, added after the text, so the pinned record
    // without one would not test that part.
    record.googlePlayUserId = "g-4711";
    const std::string first = DataSerializer::Serialize(record);
    const std::string digest = record.hash;
    // SHA-512 gives 64 bytes, written as two hex digits each.
    ASSERT_EQ(digest.size(), 128u);
    // The record now carries its own digest, so equal bytes show that the digest is taken without
    // the old one and that encryption adds nothing random.
    EXPECT_EQ(DataSerializer::Serialize(record), first) << "the same record gives the same bytes";

    GameProgress read = DataSerializer::Deserialize(first);
    EXPECT_EQ(read.hash, digest);
    // The digest was taken over the text with an empty hash field, so the field is cleared before
    // the text is written again.
    read.hash.clear();
    EXPECT_EQ(Encryption::EncryptSHA512String(RecordText::Write(read) + read.googlePlayUserId), digest);
}

TEST(DataSerializer, PadsWithZerosToWholeBlocks) {
    struct Case {
        std::size_t textBytes;
        std::size_t fileBytes;
    };
    // A full block gets no extra one: 16 bytes stay 16, while 33 grow to 48. Decrypting does not
    // strip the padding, so one byte of text comes back followed by 15 zeros.
    for (Case c : {Case{1, 16}, Case{16, 16}, Case{32, 32}, Case{33, 48}}) {
        const std::string text(c.textBytes, 'k');
        const std::string file = DataSerializer::EncryptedStringToBytes(text, KeyBytes(), IvBytes());
        EXPECT_EQ(file.size(), c.fileBytes) << c.textBytes;
        EXPECT_EQ(DataSerializer::DecryptedStringToBytes(file, KeyBytes(), IvBytes()),
                  text + std::string(c.fileBytes - c.textBytes, '\0'));
    }
}

TEST(DataSerializer, ArgumentErrorsNameTheArgument) {
    const std::string block(16, 'b');
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // The key must have 32 bytes and the IV 16, so 31 and 15 are refused just like empty ones.
    // Empty input is an argument error too, even through Deserialize, and not a SaveDataError.
    const Case cases[] = {
        {"plaintText", [&] { DataSerializer::EncryptedStringToBytes("", KeyBytes(), IvBytes()); }},
        {"key", [&] { DataSerializer::EncryptedStringToBytes("x", "", IvBytes()); }},
        {"key", [&] { DataSerializer::EncryptedStringToBytes("x", std::string(31, 'k'), IvBytes()); }},
        {"IV", [&] { DataSerializer::EncryptedStringToBytes("x", KeyBytes(), ""); }},
        {"cipherText", [&] { DataSerializer::DecryptedStringToBytes("", KeyBytes(), IvBytes()); }},
        {"key", [&] { DataSerializer::DecryptedStringToBytes(block, "", IvBytes()); }},
        {"IV", [&] { DataSerializer::DecryptedStringToBytes(block, KeyBytes(), std::string(15, '1')); }},
        {"cipherText", [&] { DataSerializer::Deserialize(""); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returns normally; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.name);
        }
    }
}

TEST(DataSerializer, BytesThatDoNotHoldARecordAreRefused) {
    // 20 bytes are not a multiple of the 16-byte block. The next case decrypts correctly, but its
    // text is no record; both end in the same error type.
    EXPECT_THROW(DataSerializer::Deserialize(std::string(20, 'x')), SaveDataError);
    EXPECT_THROW(DataSerializer::Deserialize(DataSerializer::encrypt("not a record", DataSerializer::ENCRYPTED_KEY)),
                 SaveDataError);
    // Random-looking whole blocks decrypt to something, but not to a record.
    EXPECT_THROW(DataSerializer::Deserialize(std::string(48, '\x5a')), SaveDataError);
}

TEST(DataSerializer, LeadingByteOrderMarkIsDropped) {
    // Mark and text take 3 + 11 = 14 bytes, so two zeros are added. Deserialize has to cope with
    // the mark in front as well as the zeros behind.
    const std::string file = DataSerializer::encrypt("\xEF\xBB\xBF{\"Coins\":9}", DataSerializer::ENCRYPTED_KEY);
    EXPECT_TRUE(DataSerializer::decrypt(file, DataSerializer::ENCRYPTED_KEY).starts_with("{\"Coins\":9}\0"));
    EXPECT_EQ(DataSerializer::Deserialize(file).Coins, 9);
}

TEST(DataSerializer, KeyCharactersOutsideAsciiBecomeQuestionMarks) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    // Each character gives one question mark, however many bytes it takes. The literal before "b"
    // is split because a hex escape would otherwise swallow the b as another digit.
    const Case cases[] = {
        {"plain", "plain"},
        {"Tä§x", "T??x"},
        {"a\xE2\x82\xAC" "b", "a?b"},        // three-byte character
        {"\xF0\x9F\x90\xA6!", "?!"},         // four-byte character
        {"\xFF" "z", "?z"},                  // a stray byte counts as one character
    };
    for (const Case& c : cases) EXPECT_EQ(DataSerializer::TextToAsciiBytes(c.text), c.bytes) << c.text;
    // The key text holds characters of more than one byte, so it comes to the required 32 only
    // when characters are counted.
    EXPECT_EQ(KeyBytes().size(), 32u);
}

TEST(Encryption, DigestIsUpperCaseHexOfSha512) {
    // The length is given explicitly because the string starts with a zero byte, which would
    // otherwise end it. Each byte keeps its leading zero, so 0x0A is "0A" and not "A".
    EXPECT_EQ(Encryption::HashToString(std::string("\x00\xAB", 2)), "00AB");
    EXPECT_EQ(Encryption::HashToString(std::string("\x0A", 1)), "0A");
    // The well-known SHA-512 test value for "abc", in upper case.
    EXPECT_EQ(Encryption::EncryptSHA512String("abc"),
              "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
              "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F");
}

}  // namespace
}  // namespace tw
