#include "content/DataDigest.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>

#include "content/Assets.h"
#include "support/FileBytes.h"

namespace tw {
namespace {

// The digest other programs check a replay's data by: SHA-256 over each data file's name, its length
// and its bytes, in the game's order, as the game reads them.
TEST(DataDigest, CoversTheNameAndBytesOfEachDataFileInOrder) {
    std::string stream;
    for (const char* name : {"data/characters.json", "data/missions.json", "data/level_themes.json"}) {
        const auto bytes = test::ReadFileBytes(AssetPath(name));
        ASSERT_TRUE(bytes) << name;
        stream += std::string(name) + '\0' + std::to_string(bytes->size()) + '\0' + *bytes;
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(stream.data()), stream.size(), digest);
    std::string hex;
    for (unsigned char byte : digest) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    EXPECT_EQ(GameDataDigest(), hex);
    EXPECT_EQ(GameDataDigest(), GameDataDigest());
}

}  // namespace
}  // namespace tw
