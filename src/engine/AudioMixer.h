#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

/// The mixer's groups: Music and Effects both feed Master.
enum class AudioGroup {
    Master,
    Music,
    Effects,
};

/// A mixer asset: one level in decibels per group, some of them exposed by name, turned into the linear
/// gains the audio sources play at. Shared between the sources that feed it.
class AudioMixer {
public:
    /// At or below this level a group is silent.
    static constexpr float kSilenceDb = -80.0f;
    /// A fader's range: levels written outside it are held at its ends.
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    /// Gives the group's level a name for SetFloat / GetFloat and sets it to `initialDb`.
    void ExposeParameter(std::string name, AudioGroup group, float initialDb = 0.0f);

    /// Sets the level behind an exposed name; false (and a warning) for a name that is not exposed.
    bool SetFloat(std::string_view name, float dB);
    /// Reads the level behind an exposed name into `dB`; false, leaving `dB` alone, when not exposed.
    bool GetFloat(std::string_view name, float& dB) const;

    float level(AudioGroup group) const { return m_levels[Index(group)]; }
    /// What a source routed to `group` is multiplied by: the group's gain times Master's.
    float Gain(AudioGroup group) const;
    /// Bumped by every level change, so that sources know when to refresh their gains.
    unsigned revision() const { return m_revision; }

    /// 10^(dB/20); 0 at or below kSilenceDb.
    static float DecibelsToGain(float dB);

private:
    static std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }
    const std::pair<std::string, AudioGroup>* FindExposed(std::string_view name) const;

    std::array<float, 3> m_levels{};
    std::vector<std::pair<std::string, AudioGroup>> m_exposed;
    unsigned m_revision = 0;
};

}  // namespace tw
