/*
 * Holds one key-to-text map per language and answers lookups from the map of the current language.
 * Awake builds the tables and picks the language from the progress record or the system;
 * inicializaDic then reads the files in a routine. Labels register themselves and pull their text
 * through getText, so a language change sets the language first and then asks each label to
 * refresh.
 */
#include "words/LocalizationManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/Assets.h"
#include "engine/AssetFile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Singleton.h"
#include "save/ProgressManager.h"
#include "words/LocalizedText.h"

namespace tw {

Ref<LocalizationManager> LocalizationManager::instance;

ProgressManager& LocalizationManager::progressManager() { return ProgressManager::Instance(); }

void LocalizationManager::Awake() {
    // An object that fails to claim the instance stops here, with its tables unfilled and the
    // stored language untouched.
    if (!ClaimInstance(instance, *this, true)) return;

    // Pairs each language with the addresses of its two members. File names are copied into
    // filePaths below, while dictionaries keeps pointers to the maps inside this object.
    const std::pair<language, std::pair<std::string*, Dictionary*>> languages[] = {
        {language::english, {&englishDictionaryFileName, &english}},
        {language::spanish, {&spanishDictionaryFileName, &spanish}},
        {language::portuguese, {&portugueseDictionaryFileName, &portuguese}},
        {language::french, {&frenchDictionaryFileName, &french}},
        {language::german, {&germanDictionaryFileName, &german}},
        {language::italian, {&italianDictionaryFileName, &italian}},
    };
    filePaths.clear();
    dictionaries.clear();
    for (const auto& [l, fields] : languages) {
        filePaths[l] = *fields.first;
        dictionaries[l] = fields.second;
    }

    // The stored choice must be known before it is read: load the record now if nobody has yet (a
    // later load at start-up then does nothing).
    ProgressManager& progress = progressManager();
    if (!progress.ProgressHasLoaded) progress.LoadProgress();
    // A reference, so the assignment at the end of this method writes into the record itself.
    std::string& stored = progress.progress.Language;
    if (!stored.empty()) {
        actualLanguage = stringToLanguage(stored);
        return;
    }
    // First run: the system's language, kept in the record for the next save.
    actualLanguage = stringToLanguage(Platform::SystemLanguage());
    // The name is made from the enum again, so a system language without a match is stored as
    // "english" and not under its own name.
    stored = languageToString(actualLanguage);
}

// A language without a map and a key without a text both give nullopt, which leaves the fallback
// to the caller. The lookup uses find, so a missing key is not added.
std::optional<std::string> LocalizationManager::getText(const std::string& key) const {
    const auto dictionary = dictionaries.find(actualLanguage);
    if (dictionary == dictionaries.end() || dictionary->second == nullptr) return std::nullopt;
    const auto found = dictionary->second->find(key);
    if (found == dictionary->second->end()) return std::nullopt;
    return found->second;
}

void LocalizationManager::setLanguage(int i) {
    actualLanguage = intToLanguage(i);
    progressManager().progress.Language = languageToString(actualLanguage);
    // The record must hold the new name before it is saved.
    progressManager().SaveProgress(false);
    // Copy the list: a label's text change must not be able to change what is walked.
    const std::vector<Ref<LocalizedText>> labels = inSceneTexts;
    // setText looks the key up in actualLanguage, so this has to come after the change above.
    // Empty references are skipped.
    for (const Ref<LocalizedText>& label : labels)
        if (label) label->setText();
}

void LocalizationManager::inicializaDic() { StartRoutine("initDictionaries", initDictionaries()); }

Routine LocalizationManager::initDictionaries() {
    // The bound is the size of filePaths, which Awake fills, so Awake must have run before this.
    // With six entries the indexes go from 0 (English) to 5 (Italian).
    for (int i = 0; i < getAvailableLanguages(); ++i) {
        const language l = intToLanguage(i);
        if (Dictionary* into = dictionaries[l]) LoadDictionary(l, *into);
    }
    // Texts can already be looked up during this frame, although getReady() still answers false.
    co_await NextFrame{};
    areLoaded = true;
}

void LocalizationManager::registerLocalizedText(LocalizedText& t) { inSceneTexts.emplace_back(t); }

std::string LocalizationManager::FileLocation(language l) const {
    const auto name = filePaths.find(l);
    const std::string file = name != filePaths.end() ? name->second : languageFileName(l);
    // An absolute folder bypasses the asset lookup. Otherwise "lang" and "french.json" become the
    // asset name "lang/french.json", and an empty folder leaves just the file name.
    if (std::filesystem::path(languageFolder).is_absolute())
        return (std::filesystem::path(languageFolder) / file).string();
    return AssetPath(languageFolder.empty() ? file : languageFolder + "/" + file);
}

void LocalizationManager::LoadDictionary(language l, Dictionary& into) const {
    // Emptied before the read, so a failed load leaves no texts from an earlier one.
    into.clear();
    const std::string location = FileLocation(l);
    const std::string name = std::filesystem::path(location).filename().string();
    // Returns nothing, so `return report(...)` below logs the problem and leaves the method in one
    // statement.
    auto report = [&](const std::string& what) {
        Log::Error("Language file " + name + " " + what + "; the " + languageToString(l) +
                   " texts are missing");
    };

    std::string readError;
    const std::optional<std::string> text = AssetFile::Read(location, &readError);
    if (!text) return report("cannot be read (" + readError + ")");

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // a number too large to hold is out_of_range, not parse_error
        return report("(" + location + ") is not valid JSON: " + e.what());
    }
    const auto items = root.is_object() ? root.find("items") : root.end();
    // The order matters: `items` is dereferenced only after the root is known to be an object and
    // the entry was found.
    if (!root.is_object() || items == root.end() || !items->is_array())
        return report("(" + location + ") has no \"items\" list");

    int malformed = 0;
    std::vector<std::string> repeated;
    for (const nlohmann::json& item : *items) {
        // Each contains() guards the [] after it, because reading a missing key from a const JSON
        // object is undefined behaviour.
        const bool wellFormed = item.is_object() && item.contains("key") && item["key"].is_string() &&
                                item.contains("value") && item["value"].is_string();
        if (!wellFormed) {
            ++malformed;
            continue;
        }
        // A key given twice keeps its first text: the file is read in order, as it was written.
        if (!into.emplace(item["key"].get<std::string>(), item["value"].get<std::string>()).second)
            repeated.push_back(item["key"].get<std::string>());
    }
    // A bad item does not reject the file: the good ones are already stored. A key given three
    // times appears twice in `repeated`, once for each text that was dropped.
    if (malformed == 0 && repeated.empty()) return;
    std::string problems;
    if (malformed > 0) problems = std::to_string(malformed) + " item(s) without a text key and value skipped";
    if (!repeated.empty()) {
        if (!problems.empty()) problems += "; ";
        problems += "key(s) given more than once, the first text kept:";
        for (const std::string& key : repeated) problems += " \"" + key + "\"";
    }
    Log::Warning("Language file " + name + " (" + location + "): " + problems);
}

}  // namespace tw
