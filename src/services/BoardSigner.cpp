/*
 * Makes, keeps and uses an Ed25519 key through OpenSSL's EVP functions. LoadOrCreate takes the
 * seed from its base64 file or writes a new one, and FromSeed makes a signer of it only if OpenSSL
 * accepts it. A signer holds just the seed: PublicKeyBase64 and Sign rebuild the key from it at
 * each call, and the smart pointers free it on every way out. Keys and signatures are base64 text
 * outside these functions, and Verify decodes them before checking.
 */
#include "services/BoardSigner.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <memory>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace tw {
namespace {

constexpr std::size_t kSeedSize = 32;
constexpr std::size_t kSignatureSize = 64;

using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The result is null when OpenSSL rejects the seed, for instance for its length, so callers test
// it before use.
PKey PrivateKey(std::string_view seed) {
    return PKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(seed.data()), seed.size()),
                &EVP_PKEY_free);
}

}  // namespace

std::string BoardSigner::Base64(std::string_view bytes) {
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock adds a closing zero,
    // hence the one extra. A 32-byte seed gives 4 * 11 = 44 characters in a buffer of 45; the
    // resize then drops the zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> BoardSigner::FromBase64(std::string_view text) {
    // Base64 comes in groups of 4 characters. The upper bound keeps the length within the int that
    // OpenSSL takes.
    if (text.size() % 4 != 0 || text.size() > (1u << 30)) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // DecodeBlock counts the padding as zero bytes: take them off again.
    std::size_t size = static_cast<std::size_t>(written);
    // A 32-byte key is 44 characters with one '=', decoded to 33 bytes and cut to 32. A 64-byte
    // signature is 88 characters with two, decoded to 66 and cut to 64.
    if (!text.empty() && text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

std::optional<BoardSigner> BoardSigner::FromSeed(std::string_view seed) {
    if (seed.size() != kSeedSize || !PrivateKey(seed)) return std::nullopt;
    return BoardSigner(std::string(seed));
}

std::optional<BoardSigner> BoardSigner::LoadOrCreate(const std::string& path, std::string* error) {
    // This check decodes the text just as the code after loading does, so bytes that passed it can
    // be dereferenced there without another test.
    const AtomicFile::Loaded loaded = AtomicFile::LoadBest(path, [](std::string_view bytes, std::string& problem) {
        auto seed = FromBase64(bytes);
        if (!seed || seed->size() != kSeedSize) {
            problem = "not a key";
            return false;
        }
        return true;
    });
    if (loaded.bytes) return FromSeed(*FromBase64(*loaded.bytes));
    // A new key would be a new identity, so none is made when the file may not be written over.
    if (!loaded.writesAllowed) {
        if (error) *error = "the key file " + path + " cannot be read";
        return std::nullopt;
    }
    std::string seed(kSeedSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(seed.data()), static_cast<int>(seed.size())) != 1) {
        if (error) *error = "no random bytes for a key";
        return std::nullopt;
    }
    std::string why;
    // The seed is stored before a signer is handed out; if writing fails there is no signer,
    // rather than one whose key is lost at the next start.
    if (!AtomicFile::Write(path, Base64(seed), &why)) {
        if (error) *error = "the key cannot be kept: " + why;
        return std::nullopt;
    }
    // Only the player may read the key.
    ::chmod(path.c_str(), 0600);
    Log::Info("made the online board key " + path);
    return FromSeed(seed);
}

std::string BoardSigner::PublicKeyBase64() const {
    PKey key = PrivateKey(m_seed);
    // A raw Ed25519 public key is 32 bytes, as long as the seed, so the same constant serves for
    // both.
    unsigned char raw[kSeedSize];
    std::size_t size = sizeof raw;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), raw, &size) != 1) return {};
    return Base64(std::string_view(reinterpret_cast<const char*>(raw), size));
}

std::string BoardSigner::Sign(std::string_view message) const {
    PKey key = PrivateKey(m_seed);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char signature[kSignatureSize];
    std::size_t size = sizeof signature;
    // Ed25519 does its own hashing, so no digest is named and the whole message goes in with a
    // single call. Any failure gives an empty string.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
        return {};
    return Base64(std::string_view(reinterpret_cast<const char*>(signature), size));
}

bool BoardSigner::Verify(std::string_view publicKeyBase64, std::string_view message, std::string_view signatureBase64) {
    auto raw = FromBase64(publicKeyBase64);
    auto signature = FromBase64(signatureBase64);
    // Undecodable text and wrong lengths count as a failed check, with the same false as a
    // signature that does not match.
    if (!raw || raw->size() != kSeedSize || !signature || signature->size() != kSignatureSize) return false;
    PKey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(raw->data()),
                                         raw->size()),
             &EVP_PKEY_free);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace tw
