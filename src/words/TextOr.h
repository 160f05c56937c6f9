#pragma once
#include <string>

namespace tw {

/// The text of `key` in the current language, or `english` when there is none (no language files yet,
/// or a key the current language's file lacks).
std::string TextOr(const std::string& key, const std::string& english);

}  // namespace tw
