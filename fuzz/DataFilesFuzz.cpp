// Any text as each of the game's data files: refused with a message or read into records, and the
// mission templates read that way write out and read back the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/GameData.h"
#include "fuzz/MemoryFileOps.h"
#include "progression/MissionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto roster = tw::GameData::ParseCharacters(text, "characters.json"); !roster && roster.error.empty()) {
        tw::fuzz::Broken("characters refused without a message");
    }
    if (auto themes = tw::GameData::ParseThemes(text, "level_themes.json"); !themes && themes.error.empty()) {
        tw::fuzz::Broken("themes refused without a message");
    }
    auto missions = tw::MissionData::ParseMissions(text, "missions.json");
    if (!missions) {
        if (missions.error.empty()) tw::fuzz::Broken("missions refused without a message");
        return 0;
    }
    const std::string written = tw::MissionData::ToJson(*missions.value);
    auto again = tw::MissionData::ParseMissions(written, "missions.json");
    if (!again || tw::MissionData::ToJson(*again.value) != written) tw::fuzz::Broken("missions read back otherwise");
    return 0;
}
