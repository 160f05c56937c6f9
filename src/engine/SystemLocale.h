#pragma once
#include <string>
#include <string_view>

namespace tw {

/// The language the player's system is set to, for the game's first run.
namespace SystemLocale {

/// The system language as a lower-case ISO 639 code ("de"), empty when the system asks for untranslated
/// text ("C", "POSIX") or does not tell. Read from the environment of a Unix desktop the way gettext
/// reads it: the first entry of LANGUAGE that names a language (unless the locale is "C"), else the
/// first set of LC_ALL, LC_MESSAGES, LANG; only when none of these is set, SDL's preferred locales
/// (how the other platforms tell).
std::string LanguageCode();

/// The language code of a locale name: "pt_BR.UTF-8" and "pt-BR" give "pt", "de_DE@euro" gives "de";
/// "C", "POSIX", "C.UTF-8", an empty text and names that start with no two- or three-letter code give "".
std::string LanguageCodeOf(std::string_view locale);

}  // namespace SystemLocale
}  // namespace tw
