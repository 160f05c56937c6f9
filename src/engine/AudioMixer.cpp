/*
 * Holds one decibel level per group and turns it into linear gain on request. Exposed names are
 * aliases for groups, so a write by name lands in the group's slot and bumps the revision that
 * sources compare to spot changes.
 */
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace tw {

void AudioMixer::ExposeParameter(std::string name, AudioGroup group, float initialDb) {
    for (auto& exposed : m_exposed)
        if (exposed.first == name) {
            // Exposing a known name again moves it to the new group; the group it named before
            // keeps its last level.
            exposed.second = group;
            SetFloat(name, initialDb);
            return;
        }
    m_exposed.emplace_back(std::move(name), group);
    // `name` has been moved from by now, so the stored copy is used.
    SetFloat(m_exposed.back().first, initialDb);
}

const std::pair<std::string, AudioGroup>* AudioMixer::FindExposed(std::string_view name) const {
    for (const auto& exposed : m_exposed)
        if (exposed.first == name) return &exposed;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    const auto* exposed = FindExposed(name);
    if (!exposed) {
        Log::Warning("AudioMixer::SetFloat: no exposed parameter named \"" + std::string(name) + "\"");
        return false;
    }
    m_levels[Index(exposed->second)] = std::clamp(dB, kMinDb, kMaxDb);
    ++m_revision;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
    const auto* exposed = FindExposed(name);
    if (!exposed) return false;
    dB = m_levels[Index(exposed->second)];
    return true;
}

float AudioMixer::Gain(AudioGroup group) const {
    const float master = DecibelsToGain(level(AudioGroup::Master));
    // Master is not multiplied by itself. With Master and Music both at -20 dB, Music plays at 0.1
    // * 0.1 = 0.01.
    return group == AudioGroup::Master ? master : master * DecibelsToGain(level(group));
}

float AudioMixer::DecibelsToGain(float dB) {
    if (dB <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

}  // namespace tw
