#pragma once
#include <string>
#include <string_view>

#include "save/GameProgress.h"
#include "save/RecordText.h"

namespace tw {

/// The save file codec: record text with its SHA-512 digest, AES-256-CBC under a fixed key and IV,
/// zero padding. Stateless; byte strings are held in std::string.
///
/// Errors: an empty or missing argument throws std::invalid_argument whose what() names it
/// ("plaintText", "key", "IV", "cipherText"); a key that is not 32 bytes or an IV that is not 16
/// throws the same. Bytes that do not decrypt (a length not a multiple of 16) or do not hold a record
/// throw SaveDataError. Nothing here checks the digest.
class DataSerializer {
public:
    /// The key text (a build setting); its characters outside ASCII become 0x3F in the key bytes.
    static const std::string ENCRYPTED_KEY;
    /// The IV text (a build setting): 16 ASCII digits.
    static const std::string kIvText;

    /// The file bytes of `progress`; leaves the new digest in `progress.hash`.
    static std::string Serialize(GameProgress& progress);
    /// The record held by file bytes, `hash` as stored. The map is not rebuilt here.
    static GameProgress Deserialize(std::string_view soup);

    static std::string encrypt(std::string_view originalData, std::string_view key);
    /// The decrypted text, padding zeros included.
    static std::string decrypt(std::string_view soup, std::string_view key);

    static std::string EncryptedStringToBytes(std::string_view plaintText, std::string_view key, std::string_view IV);
    static std::string DecryptedStringToBytes(std::string_view cipherText, std::string_view key, std::string_view IV);

    /// One byte per character of the UTF-8 `text`: the character's code below 128, else 0x3F ("?").
    static std::string TextToAsciiBytes(std::string_view text);
};

}  // namespace tw
