/*
 * Converts a language between three forms: the enum, the language index and the lower-case name,
 * from which the file name is built. Unknown input ends as English.
 */
#include "words/Language.h"

namespace tw {

language intToLanguage(int i) {
    switch (i) {
        case 1:
            return language::spanish;
        case 2:
            return language::portuguese;
        case 3:
            return language::french;
        case 4:
            return language::german;
        case 5:
            return language::italian;
        default:
            return language::english;
    }
}

// A cast would be wrong here: the enum has spanish at 0 and english at 1, while the indexes have
// them the other way round.
int languageToInt(language l) {
    switch (l) {
        case language::spanish:
            return 1;
        case language::english:
            return 0;
        case language::portuguese:
            return 2;
        case language::french:
            return 3;
        case language::german:
            return 4;
        case language::italian:
            return 5;
    }
    // Reached when `l` holds a value that is no enumerator, which a cast can produce.
    return 0;
}

std::string languageToString(language l) {
    switch (l) {
        case language::spanish:
            return "spanish";
        case language::english:
            return "english";
        case language::portuguese:
            return "portuguese";
        case language::french:
            return "french";
        case language::german:
            return "german";
        case language::italian:
            return "italian";
    }
    return "english";
}

language stringToLanguage(std::string_view s) {
    // Whole names are compared, case included: "french" matches at index 3, while "French" matches
    // nothing and gives English.
    for (int i = 0; i < kLanguageCount; ++i) {
        const language l = intToLanguage(i);
        if (s == languageToString(l)) return l;
    }
    return language::english;
}

std::string languageFileName(language l) { return languageToString(l) + ".json"; }

}  // namespace tw
