/*
 * Looks one key up without the language manager, reading and parsing the file anew on each call,
 * so nothing has to be set up first.
 */
#include "words/SystemText.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "content/Assets.h"
#include "engine/AssetFile.h"
#include "engine/Platform.h"

namespace tw {

std::string SystemText(const std::string& key, const std::string& english) {
    const std::optional<std::string> bytes = AssetFile::Read(AssetPath("lang/" + Platform::SystemLanguage() + ".json"));
    if (!bytes) return english;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the English text below.
    const nlohmann::json document = nlohmann::json::parse(*bytes, nullptr, false);
    const auto items = document.is_object() ? document.find("items") : document.end();
    if (!document.is_object() || items == document.end() || !items->is_array()) return english;
    for (const nlohmann::json& item : *items) {
        if (!item.is_object()) continue;
        const auto found = item.find("key"), value = item.find("value");
        // A matching key whose value is not a string is passed over, and the search goes on.
        if (found != item.end() && *found == key && value != item.end() && value->is_string())
            return value->get<std::string>();
    }
    return english;
}

}  // namespace tw
