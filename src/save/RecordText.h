#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "save/GameProgress.h"

namespace tw {

/// Save data that cannot be turned into a record: it does not decrypt, is not a record text, or
/// its per-character lists disagree. The message says what was wrong, never what the data held.
class SaveDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The stored text of a progress record: one compact JSON object, members in declaration order,
/// written by our own writer so that the same record always gives the same bytes (the digest
/// depends on it).
///
/// Writing: no spaces or line breaks; ints in decimal with a leading "-" when negative; bools as
/// true/false; lists in brackets separated by commas; strings in quotes with \" \\ \b \f \n \r \t
/// and every other character below 0x20 as \u00xx (lower-case hex); valid UTF-8 is written as it is,
/// and each invalid sequence as U+FFFD (see ValidUtf8), so that every text written reads back. The
/// map Stats_CharacterGamesPlayed is never written.
namespace RecordText {

/// The 45 stored members of the earlier shape.
std::string Write(const GameProgressV1& record);
/// The same members followed by "appVersion".
std::string Write(const GameProgress& record);

/// `text` with each invalid UTF-8 sequence (each maximal ill-formed part, as Unicode recommends)
/// replaced by U+FFFD; valid text comes back byte for byte.
std::string ValidUtf8(std::string_view text);

/// A new record from a stored text, which ends at its first zero character (the cipher padding).
/// Members found set their fields, missing ones keep the defaults of a new record, unknown ones are
/// ignored. Throws SaveDataError when the text is not a JSON object or a member has the wrong type.
/// The map is left empty: the caller rebuilds it from the two lists.
GameProgress Read(std::string_view text);

}  // namespace RecordText
}  // namespace tw
