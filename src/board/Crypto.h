#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tw::board {

/// Standard base64 (RFC 4648, padded). Decoding is strict: anything else is no value.
std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

/// True when `key` is 32 bytes OpenSSL takes as an Ed25519 public key.
bool IsEd25519Key(std::string_view key);
/// True when `signature` (64 bytes) is `key`'s Ed25519 signature over `message`.
bool VerifyEd25519(std::string_view key, std::string_view message, std::string_view signature);

/// `bytes` random bytes from the system's generator, in lowercase hex.
std::string RandomHex(size_t bytes);
/// The first `chars` lowercase hex digits of SHA-256 over `bytes`.
std::string Sha256Hex(std::string_view bytes, size_t chars);
/// True when `text` is exactly `length` lowercase hex digits.
bool IsHex(std::string_view text, size_t length);

}  // namespace tw::board
