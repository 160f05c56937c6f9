#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioBackend.h"

namespace tw {

/// The headless backend: plays nothing and records every start and stop, with the clip's name and the
/// gain at that moment, for tests. A voice that does not loop ends after its clip's length on the
/// engine's real-time clock (the virtual clock when headless).
class SilentAudioBackend : public AudioBackend {
public:
    enum class EventKind {
        Play,
        OneShot,
        Stop,
    };

    struct Event {
        EventKind kind;
        std::string clip;
        AudioGroup group;
        float gain;
        bool loop;
        Voice voice;
    };

    const char* name() const override { return "silent"; }
    Voice Play(const AudioPlayRequest& request) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;

    const std::vector<Event>& events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    /// The current gain of a playing voice, or -1 when it is not playing.
    float VoiceGain(Voice voice) const;
    /// The clip name of a playing voice, or "" when it is not playing.
    std::string VoiceClip(Voice voice) const;

private:
    struct Playing {
        AudioClipPtr clip;
        AudioGroup group;
        float gain;
        bool loop;
        double startedAt;
    };

    const Playing* Find(Voice voice) const;

    std::unordered_map<Voice, Playing> m_playing;
    std::vector<Event> m_events;
    Voice m_nextVoice = 1;
};

}  // namespace tw
