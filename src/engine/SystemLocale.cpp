#include "engine/SystemLocale.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace tw::SystemLocale {
namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string FromSdl() {
    std::string code;
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language != nullptr && code.empty(); ++l)
            code = LanguageCodeOf(l->language);
        SDL_free(locales);
    }
#endif
    return code;
}

}  // namespace

std::string LanguageCodeOf(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const char next = code.size() < locale.size() ? locale[code.size()] : '\0';
    // A code ends at the name's end or at one of the separators of a locale name.
    const bool codeEnds = next == '\0' || next == '_' || next == '-' || next == '.' || next == '@';
    if (code.size() < 2 || code.size() > 3 || !codeEnds) return {};
    return code;
}

std::string LanguageCode() {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(name);
        if (!locale.empty()) break;
    }
    const std::string localeCode = LanguageCodeOf(locale);
    // "C" and "POSIX" ask for untranslated text; gettext then ignores LANGUAGE as well.
    const bool untranslated = !locale.empty() && localeCode.empty();
    if (!untranslated) {
        // LANGUAGE is a list in order of preference ("pt_BR:pt:en").
        std::string_view list = Variable("LANGUAGE");
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string code = LanguageCodeOf(list.substr(0, colon));
            if (!code.empty()) return code;
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    if (!locale.empty()) return localeCode;
    return FromSdl();
}

}  // namespace tw::SystemLocale
