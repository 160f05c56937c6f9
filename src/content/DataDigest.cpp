#include "content/DataDigest.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>

#include "content/Assets.h"
#include "engine/AssetFile.h"

namespace tw {
namespace {

constexpr std::array<const char*, 3> kDataFiles = {"data/characters.json", "data/missions.json",
                                                   "data/level_themes.json"};

std::string Compute() {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
    for (const char* name : kDataFiles) {
        // A name and a length before each file: two files cannot trade bytes and keep the digest.
        const std::string bytes = AssetFile::Read(AssetPath(name)).value_or(std::string());
        const std::string label = std::string(name) + '\n' + std::to_string(bytes.size()) + '\n';
        EVP_DigestUpdate(context.get(), label.data(), label.size());
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

}  // namespace

std::string GameDataDigest() {
    static const std::string digest = Compute();
    return digest;
}

}  // namespace tw
