#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/Assets.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/FileBytes.h"
#include "words/Language.h"
#include "words/LocalizedText.h"

namespace tw::test {

/// The items of one language file exactly as written (repeats kept), read without the game's own reader.
struct LanguageFileItems {
    std::vector<std::pair<std::string, std::string>> items;
    /// Why the file could not be taken as a language file; empty when it could.
    std::string error;
};

inline LanguageFileItems ReadLanguageItems(const std::string& path) {
    LanguageFileItems file;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        file.error = "missing";
        return file;
    }
    const nlohmann::json root = nlohmann::json::parse(*bytes, nullptr, false);
    if (root.is_discarded()) {
        file.error = "not valid JSON";
        return file;
    }
    if (!root.is_object() || !root.contains("items") || !root["items"].is_array()) {
        file.error = "no \"items\" list";
        return file;
    }
    for (const auto& item : root["items"]) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            !item.contains("value") || !item["value"].is_string()) {
            file.error = "an item without a text key and value";
            continue;
        }
        file.items.emplace_back(item["key"].get<std::string>(), item["value"].get<std::string>());
    }
    return file;
}

/// The folder of the shipped language files.
inline std::string ShippedLanguageFolder() {
    return std::filesystem::path(AssetPath("lang/english.json")).parent_path().string();
}

/// Every fault of the six files in `folder`, one line each ("german.json: missing"): a file that
/// cannot be read, a key given twice in a file, a key that one file has and another lacks.
inline std::vector<std::string> LanguageFileProblems(const std::string& folder) {
    std::vector<std::string> problems;
    std::map<std::string, std::set<std::string>> keysOf;  // file name -> keys
    std::set<std::string> everyKey;
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string name = languageFileName(intToLanguage(i));
        const LanguageFileItems file = ReadLanguageItems(folder + "/" + name);
        if (!file.error.empty()) problems.push_back(name + ": " + file.error);
        std::set<std::string>& keys = keysOf[name];
        for (const auto& [key, value] : file.items) {
            if (!keys.insert(key).second) problems.push_back(name + ": \"" + key + "\" given twice");
            everyKey.insert(key);
        }
    }
    for (const auto& [name, keys] : keysOf) {
        if (keys.empty()) continue;  // already reported: the file itself is at fault
        for (const std::string& key : everyKey)
            if (!keys.count(key)) problems.push_back(name + ": lacks \"" + key + "\"");
    }
    return problems;
}

/// The keys of every LocalizedText in the scenes' object trees, inactive objects included; the empty
/// key (a label its owner leaves without text) is left out.
inline std::set<std::string> LocalizedKeysIn(const std::vector<Scene*>& scenes) {
    std::set<std::string> keys;
    for (const Scene* scene : scenes)
        for (const GameObject* root : scene->GetRootGameObjects())
            for (const LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true))
                if (!label->identificador.empty()) keys.insert(label->identificador);
    return keys;
}

/// The keys among `used` that some shipped language file lacks, as "key (file)".
inline std::vector<std::string> KeysMissingFromTheShippedFiles(const std::set<std::string>& used) {
    std::vector<std::string> missing;
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string name = languageFileName(intToLanguage(i));
        std::set<std::string> keys;
        for (const auto& item : ReadLanguageItems(ShippedLanguageFolder() + "/" + name).items)
            keys.insert(item.first);
        for (const std::string& key : used)
            if (!keys.count(key)) missing.push_back(key + " (" + name + ")");
    }
    return missing;
}

}  // namespace tw::test
