#pragma once
#include <string>
#include <string_view>

namespace tw {

/// The save file's digest: SHA-512 written as 128 upper-case hexadecimal digits.
namespace Encryption {

/// SHA-512 over the bytes of `inputString` (UTF-8), as HashToString gives it.
std::string EncryptSHA512String(std::string_view inputString);
/// Each byte as two upper-case hexadecimal digits, without separators.
std::string HashToString(std::string_view hash);

}  // namespace Encryption
}  // namespace tw
