/*
 * Streams the data files through one OpenSSL SHA-256 context and keeps the hex text, which is
 * empty if the hash cannot be started or finished.
 */
#include "content/DataDigest.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

#include "content/Assets.h"
#include "engine/AssetFile.h"

namespace tw {
namespace {

// Names and order are hashed too, so changing either gives a new digest even for the same bytes.
constexpr const char* kDataFiles[] = {"data/characters.json", "data/missions.json", "data/level_themes.json"};

std::string Compute() {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
    const auto feed = [&](const std::string& bytes) { EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()); };
    for (const char* name : kDataFiles) {
        // Each part says how long it is, so that no two sets of files give the same stream of bytes.
        const std::optional<std::string> bytes = AssetFile::Read(AssetPath(name));
        feed(std::string(name) + '\0');
        // "missing" stands where a length in digits would, so an absent file differs from an empty
        // one, which feeds "0".
        feed(bytes ? std::to_string(bytes->size()) + '\0' + *bytes : std::string("missing") + '\0');
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: 0x3f becomes "3f".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

std::string GameDataDigest() {
    // The first call settles the result, even an empty one.
    static const std::string digest = Compute();
    return digest;
}

}  // namespace tw
