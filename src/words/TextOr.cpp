/*
 * Puts a caller-supplied English fallback behind the manager's lookup, so callers always get a
 * string to show.
 */
#include "words/TextOr.h"

#include "words/LocalizationManager.h"

namespace tw {

std::string TextOr(const std::string& key, const std::string& english) {
    if (!LocalizationManager::instance) return english;
    return LocalizationManager::instance->getText(key).value_or(english);
}

}  // namespace tw
