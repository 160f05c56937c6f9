#pragma once
#include <string>
#include <string_view>

namespace tw {

/// The six interface languages. The values are stored and compared, so they are fixed; the lower-case
/// names are what the progress record keeps in `Language`.
enum class language { spanish = 0, english = 1, portuguese = 2, french = 3, german = 4, italian = 5 };

/// How many interface languages there are; language indexes run from 0 to this minus 1.
inline constexpr int kLanguageCount = 6;

/// The language of a language index (0 English, 1 Spanish, 2 Portuguese, 3 French, 4 German,
/// 5 Italian): the order of the flags and of the missions' descriptions. Any other index gives English.
language intToLanguage(int i);
/// The language index of `l`; a value outside the enumeration gives 0 (English).
int languageToInt(language l);
/// The enumeration name of `l` ("spanish", "english", ...); "english" for a value outside it.
std::string languageToString(language l);
/// The language named exactly "english", "spanish", "portuguese", "french", "german" or "italian";
/// anything else (an empty or unknown name) gives English.
language stringToLanguage(std::string_view s);
/// The file of `l` among the language assets ("spanish.json", ...).
std::string languageFileName(language l);

}  // namespace tw
