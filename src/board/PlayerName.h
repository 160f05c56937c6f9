#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tw::board {

/// A display name as the board keeps it, or why it is refused.
struct NameCheck {
    std::optional<std::string> name;  ///< NFC, trimmed
    std::string error;
};

/// Names are 1 to 16 characters (code points, after NFC and trimming), each a letter (with its marks), a
/// digit or a space of any script.
NameCheck CheckPlayerName(std::string_view utf8);

}  // namespace tw::board
