/*
 * Fills the fields one after another, in list order, in its own copy of the pattern.
 */
#include "words/TextFill.h"

namespace tw {

std::string FillIn(std::string pattern, std::initializer_list<std::pair<const char*, std::string>> fields) {
    for (const auto& [field, value] : fields) {
        const std::string key = field;
        const std::size_t at = pattern.find(key);
        // A field the pattern lacks is skipped.
        if (at != std::string::npos) pattern.replace(at, key.size(), value);
    }
    return pattern;
}

}  // namespace tw
