/*
 * Turns a progress record into encrypted file bytes and back. Saving writes the record as text
 * twice, first with an empty hash to compute the digest and then with the digest stored, and
 * encrypts the second text. Loading decrypts, tests the zero padding and parses what is left. Both
 * directions derive the key and IV bytes through the same conversion, so a change to it makes
 * existing files unreadable.
 */
#include "save/DataSerializer.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

#include "save/Encryption.h"
#include "save/SaveSettings.h"

namespace tw {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kKeyBytes = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The smart pointer frees the context on every way out, including the throws in the callers.
CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw SaveDataError("cipher context could not be made");
    return ctx;
}

// OpenSSL takes the key and IV as bare pointers without lengths, so a shorter string would be read
// past its end.
void CheckKeyAndIv(std::string_view key, std::string_view iv) {
    if (key.size() != kKeyBytes) throw std::invalid_argument("key");
    if (iv.size() != kBlock) throw std::invalid_argument("IV");
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

}  // namespace

const std::string DataSerializer::ENCRYPTED_KEY = save_settings::kKeyText;
const std::string DataSerializer::kIvText = save_settings::kIvText;

std::string DataSerializer::TextToAsciiBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            ++i;
            continue;
        }
        // One "?" per character: skip the continuation bytes of a multi-byte sequence.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Stops at the end of the text or at the first byte that is not a continuation, so a
        // cut-off sequence yields one "?" without swallowing the character after it. The two bytes
        // C3 A9 give a single "?"; a stray continuation byte has length 1 and gives one of its
        // own.
        std::size_t next = i + 1;
        while (next < text.size() && next < i + length && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        bytes += '?';
        i = next;
    }
    return bytes;
}

std::string DataSerializer::EncryptedStringToBytes(std::string_view plaintText, std::string_view key,
                                                   std::string_view IV) {
    if (plaintText.empty()) throw std::invalid_argument("plaintText");
    if (key.empty()) throw std::invalid_argument("key");
    if (IV.empty()) throw std::invalid_argument("IV");
    CheckKeyAndIv(key, IV);

    std::string padded(plaintText);
    // Fills up to whole blocks only when needed: 20 bytes become 32, while 32 stay 32 with no
    // extra block. The original length is not stored, so zeros at the end of the text cannot be
    // told from padding later.
    if (padded.size() % kBlock != 0) padded.resize(padded.size() + kBlock - padded.size() % kBlock, '\0');

    CipherContext ctx = NewContext();
    // OpenSSL may in general write up to a block more than its input, hence the spare block; the
    // string is cut to the real size afterwards.
    std::string out(padded.size() + kBlock, '\0');
    int written = 0;
    int finalWritten = 0;
    // OpenSSL's own padding is switched off after the cipher is set and before any data goes in.
    // Left on, it would append another block to input that is already whole blocks.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(IV)) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_EncryptUpdate(ctx.get(), Bytes(out), &written, Bytes(padded), static_cast<int>(padded.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + written, &finalWritten) != 1) {
        throw SaveDataError("encryption failed");
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

std::string DataSerializer::DecryptedStringToBytes(std::string_view cipherText, std::string_view key,
                                                   std::string_view IV) {
    if (cipherText.empty()) throw std::invalid_argument("cipherText");
    if (key.empty()) throw std::invalid_argument("key");
    if (IV.empty()) throw std::invalid_argument("IV");
    CheckKeyAndIv(key, IV);
    if (cipherText.size() % kBlock != 0) throw SaveDataError("cipher text length is not a multiple of 16");

    CipherContext ctx = NewContext();
    std::string out(cipherText.size() + kBlock, '\0');
    int written = 0;
    int finalWritten = 0;
    // With padding off, a wrong key does not fail here: it yields different bytes, and telling
    // them from a record is left to the caller.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(IV)) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_DecryptUpdate(ctx.get(), Bytes(out), &written, Bytes(cipherText), static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + written, &finalWritten) != 1) {
        throw SaveDataError("decryption failed");
    }
    out.resize(static_cast<std::size_t>(written + finalWritten));
    if (out.starts_with("\xEF\xBB\xBF")) out.erase(0, 3);  // a byte-order mark is not text
    return out;
}

std::string DataSerializer::encrypt(std::string_view originalData, std::string_view key) {
    return EncryptedStringToBytes(originalData, TextToAsciiBytes(key), TextToAsciiBytes(kIvText));
}

std::string DataSerializer::decrypt(std::string_view soup, std::string_view key) {
    return DecryptedStringToBytes(soup, TextToAsciiBytes(key), TextToAsciiBytes(kIvText));
}

std::string DataSerializer::Serialize(GameProgress& progress) {
    // Emptied first so that the digest cannot depend on the one left by an earlier save.
    // Recomputing it takes the same steps: empty hash, record text, then googlePlayUserId
    // appended.
    progress.hash.clear();
    progress.hash = Encryption::EncryptSHA512String(RecordText::Write(progress) + progress.googlePlayUserId);
    return encrypt(RecordText::Write(progress), ENCRYPTED_KEY);
}

// A 20-byte text comes back as 32 bytes with 12 zeros and passes; 16 or more zeros, or a non-zero
// byte after the first zero, is refused. The accepted zeros are still in the text handed to
// RecordText::Read.
GameProgress DataSerializer::Deserialize(std::string_view soup) {
    const std::string text = decrypt(soup, ENCRYPTED_KEY);
    // What we write ends in fewer than one block of zeros; anything else after the text was added to
    // the file later, and a file that grew is not the one we saved.
    if (const std::size_t end = text.find('\0');
        end != std::string::npos && (text.size() - end >= kBlock || text.find_first_not_of('\0', end) != std::string::npos)) {
        throw SaveDataError("bytes follow the record's padding");
    }
    return RecordText::Read(text);
}

}  // namespace tw
