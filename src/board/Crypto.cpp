/*
 * Wraps OpenSSL's Ed25519, SHA-256 and random generator, and adds strict base64 and hex text
 * forms. No state is kept between calls, and the OpenSSL objects made here sit in unique_ptrs
 * whose deleters free them on every return path. Malformed input gives no value or false, while a
 * failing random generator throws. Keys and signatures are taken as raw bytes, so base64 text has
 * to be decoded first.
 */
#include "board/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace tw::board {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Null when the length is not 32 or OpenSSL refuses the bytes; both callers test for that.
std::unique_ptr<EVP_PKEY, KeyFree> PublicKey(std::string_view key) {
    if (key.size() != 32) return nullptr;
    return std::unique_ptr<EVP_PKEY, KeyFree>(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.data()), key.size()));
}

std::string Hex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts keep bytes from 0x80 up from being sign-extended into the other bits
        // of the group.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// QQ== gives n = 0x410000 and so the byte 0x41; QR== gives n = 0x411000, whose low 16 bits are not
// zero, and is refused.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            int v = Sextet(c);
            // Padding is taken only in the last group: at the fourth place, or at the third if the
            // fourth is '=' too. It counts as six zero bits, so n still fills 24 bits.
            if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                ++pad;
                v = 0;
            } else if (v < 0 || pad > 0) {
                return std::nullopt;
            }
            n = n << 6 | uint32_t(v);
        }
        // Padding bits must be zero, so that each byte string has exactly one encoding.
        if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) return std::nullopt;
        out += char(n >> 16);
        if (pad < 2) out += char((n >> 8) & 0xFF);
        if (pad < 1) out += char(n & 0xFF);
    }
    return out;
}

bool IsEd25519Key(std::string_view key) { return PublicKey(key) != nullptr; }

bool VerifyEd25519(std::string_view key, std::string_view message, std::string_view signature) {
    auto pkey = PublicKey(key);
    if (!pkey || signature.size() != 64) return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so the digest is null and the message goes to EVP_DigestVerify
    // in one piece.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    // Only 1 means a match; an error may come back as a negative value, which would pass as true
    // if converted to bool.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the system's random generator failed");
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

std::string Sha256Hex(std::string_view bytes, size_t chars) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    // The digest has 64 hex digits, so a larger `chars` still gives 64.
    return Hex(digest, SHA256_DIGEST_LENGTH).substr(0, chars);
}

bool IsHex(std::string_view text, size_t length) {
    // Uppercase digits are refused below, in line with Hex, which writes lowercase only.
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace tw::board
