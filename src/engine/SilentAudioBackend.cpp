/*
 * Simulates playing voices from time stamps instead of sounding them. Play stores the start time
 * and appends an event; Find later compares that time with the clock, and Stop, IsPlaying and the
 * two voice queries rely on its answer, so no per-frame update is needed. A finished voice stays
 * in the map until a later Play or a Stop on it removes it.
 */
#include "engine/SilentAudioBackend.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace tw {
namespace {
// With no current engine the time stands at zero.
double Now() { return Engine::HasCurrent() ? Time::realtimeAsDouble() : 0.0; }

// A long headless run (the autoplay bot) must not grow the record without end: the oldest half goes.
constexpr std::size_t kMaxEvents = 10000;
}  // namespace

AudioBackend::Voice SilentAudioBackend::Play(const AudioPlayRequest& request) {
    // Voice 0 means nothing was started; real numbers begin at 1.
    if (!request.clip) return 0;
    // Clears out voices that have run their length, since nothing else removes them unless they
    // are stopped.
    std::erase_if(m_playing, [this](const auto& entry) { return !Find(entry.first); });
    if (m_events.size() >= kMaxEvents)
        m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
    const Voice voice = m_nextVoice++;
    m_playing[voice] = Playing{request.clip, request.group, request.gain, request.loop, Now()};
    m_events.push_back(Event{request.oneShot ? EventKind::OneShot : EventKind::Play, request.clip->name,
                             request.group, request.gain, request.loop, voice});
    return voice;
}

void SilentAudioBackend::Stop(Voice voice) {
    const Playing* playing = Find(voice);
    // A voice that ended by itself is dropped without a Stop event.
    if (!playing) {
        m_playing.erase(voice);
        return;
    }
    // Recorded before the erase, because playing points into the map entry.
    m_events.push_back(Event{EventKind::Stop, playing->clip->name, playing->group, playing->gain, playing->loop, voice});
    m_playing.erase(voice);
}

void SilentAudioBackend::SetGain(Voice voice, float gain) {
    auto it = m_playing.find(voice);
    if (it != m_playing.end()) it->second.gain = gain;
}

const SilentAudioBackend::Playing* SilentAudioBackend::Find(Voice voice) const {
    auto it = m_playing.find(voice);
    if (it == m_playing.end()) return nullptr;
    const Playing& playing = it->second;
    // The clock may have been reset by a new engine: a voice from before simply reads as finished.
    const double elapsed = Now() - playing.startedAt;
    // A two-second clip started at 5.0 reads as finished from 7.0 on.
    if (!playing.loop && (elapsed < 0.0 || elapsed >= playing.clip->length())) return nullptr;
    return &playing;
}

bool SilentAudioBackend::IsPlaying(Voice voice) const { return Find(voice) != nullptr; }

float SilentAudioBackend::VoiceGain(Voice voice) const {
    const Playing* playing = Find(voice);
    return playing ? playing->gain : -1.0f;
}

std::string SilentAudioBackend::VoiceClip(Voice voice) const {
    const Playing* playing = Find(voice);
    return playing ? playing->clip->name : std::string();
}

}  // namespace tw
