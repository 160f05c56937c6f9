#pragma once
#include <initializer_list>
#include <string>
#include <utility>

namespace tw {

/// A language file's text with its fields ("{name}", "{price}" ...) filled in: each field's first
/// occurrence is replaced, so that each language puts the values where its words need them.
std::string FillIn(std::string pattern, std::initializer_list<std::pair<const char*, std::string>> fields);

}  // namespace tw
