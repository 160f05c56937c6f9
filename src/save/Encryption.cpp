/*
 * Hashes bytes with OpenSSL and spells the digest out as text.
 */
#include "save/Encryption.h"

#include <stdexcept>

#include <openssl/evp.h>

namespace tw::Encryption {

std::string EncryptSHA512String(std::string_view inputString) {
    // Large enough for every OpenSSL digest; size receives the 64 bytes SHA-512 fills.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(inputString.data(), inputString.size(), digest, &size, EVP_sha512(), nullptr) != 1) {
        throw std::runtime_error("SHA-512 digest failed");
    }
    return HashToString(std::string_view(reinterpret_cast<const char*>(digest), size));
}

std::string HashToString(std::string_view hash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(hash.size() * 2);
    for (char c : hash) {
        // Made unsigned first, because a negative char would give a negative index into kHex. Byte
        // 0xAF gives "AF".
        auto byte = static_cast<unsigned char>(c);
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

}  // namespace tw::Encryption
