#pragma once
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "words/Language.h"

namespace tw {

class LocalizedText;
class ProgressManager;

/// The game's interface texts in six languages: loads the six language files once (inicializaDic),
/// knows the current language, answers lookups by key and relabels the registered labels of the
/// current scene when the player changes the language. Reached through `instance`; survives scene
/// changes. The choice is kept in the progress record's `Language`.
class LocalizationManager : public Component {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    static Ref<LocalizationManager> instance;

    language actualLanguage = language::english;
    /// The labels of the current scene, in registration order.
    std::vector<Ref<LocalizedText>> inSceneTexts;
    bool areLoaded = false;
    /// Each language's map; the entries point at the per-language maps below.
    std::map<language, Dictionary*> dictionaries;
    std::map<language, std::string> filePaths;
    std::string englishDictionaryFileName = "english.json";
    Dictionary english;
    std::string spanishDictionaryFileName = "spanish.json";
    Dictionary spanish;
    std::string portugueseDictionaryFileName = "portuguese.json";
    Dictionary portuguese;
    std::string frenchDictionaryFileName = "french.json";
    Dictionary french;
    std::string germanDictionaryFileName = "german.json";
    Dictionary german;
    std::string italianDictionaryFileName = "italian.json";
    Dictionary italian;
    /// The folder of the language files: relative to the game's assets ("lang"), or an absolute path.
    std::string languageFolder = "lang";

    void Awake() override;

    /// The text of `key` in the current language; none when that language's file does not have it
    /// (also before the files are loaded).
    std::optional<std::string> getText(const std::string& key) const;
    /// Changes the language by language index, keeps the choice in the record (saved) and relabels
    /// every registered label.
    void setLanguage(int i);
    language getActualLanguage() const { return actualLanguage; }
    int getActualLanguageInt() const { return tw::languageToInt(actualLanguage); }
    static language intToLanguage(int i) { return tw::intToLanguage(i); }
    static int languageToInt(language l) { return tw::languageToInt(l); }
    static std::string languageToString(language l) { return tw::languageToString(l); }
    static language stringToLanguage(const std::string& s) { return tw::stringToLanguage(s); }
    /// The number of languages with a file (6 once the manager has woken).
    int getAvailableLanguages() const { return static_cast<int>(filePaths.size()); }
    /// Starts initDictionaries on the manager.
    void inicializaDic();
    /// Reads the six files, English first, then waits one frame and sets areLoaded. A file that is
    /// missing or broken is logged once and leaves its language without texts.
    Routine initDictionaries();
    bool getReady() const { return areLoaded; }
    void registerLocalizedText(LocalizedText& t);
    void clearTextObjects() { inSceneTexts.clear(); }

    /// Where the file of `l` is read from (its name in filePaths, in languageFolder among the assets).
    std::string FileLocation(language l) const;

private:
    static ProgressManager& progressManager();
    /// Reads one language file into `into` (emptied first); problems are logged once, by file name.
    void LoadDictionary(language l, Dictionary& into) const;
};

}  // namespace tw
