/*
 * Plays one main voice and a list of one-shot voices through whichever backend is installed. A
 * voice number means something only to the backend that issued it, so starting, stopping and
 * adjusting go through Backend(), which forgets voices of a replaced one. Enabling may start the
 * clip, disabling and destroying stop everything, and LateUpdate passes changed gains to the
 * voices still held.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace tw {

AudioBackend& AudioSource::Backend() {
    AudioBackend& backend = AudioBackend::Current();
    // Serials count from 1, so the initial 0 does not match and the first call adopts the current
    // backend.
    if (backend.serial() != m_backendSerial) {
        m_voice = 0;
        m_oneShots.clear();
        m_backendSerial = backend.serial();
    }
    return backend;
}

float AudioSource::gain() const { return volume * (mixer ? mixer->Gain(outputGroup) : 1.0f); }

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource::") + what + " on the disabled or inactive source of \"" +
                 gameObject().name() + "\" is ignored");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioBackend& backend = Backend();
    if (m_voice) backend.Stop(m_voice);
    m_voice = 0;
    // The old sound is already stopped here, so Play() without a clip leaves the main voice
    // silent.
    if (!clip) return;
    m_voice = backend.Play(AudioPlayRequest{clip, outputGroup, gain(), loop, false});
}

void AudioSource::Stop() {
    AudioBackend& backend = Backend();
    if (m_voice) backend.Stop(m_voice);
    m_voice = 0;
    for (const OneShot& shot : m_oneShots) backend.Stop(shot.voice);
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Log::Warning("AudioSource::PlayOneShot without a clip on \"" + gameObject().name() + "\"");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioBackend& backend = Backend();
    // Finished shots are dropped before another is added, or the list would grow with each shot
    // until Stop().
    std::erase_if(m_oneShots, [&](const OneShot& shot) { return !backend.IsPlaying(shot.voice); });
    const AudioBackend::Voice voice =
        backend.Play(AudioPlayRequest{oneShotClip, outputGroup, gain() * volumeScale, false, true});
    // The scale is kept because RefreshGains() recomputes each shot's gain from it.
    if (voice) m_oneShots.push_back(OneShot{voice, volumeScale});
}

bool AudioSource::isPlaying() const {
    // Being const, this cannot call Backend(); it compares serials itself, so a voice of a
    // replaced backend counts as not playing.
    const AudioBackend& backend = AudioBackend::Current();
    return m_voice && backend.serial() == m_backendSerial && backend.IsPlaying(m_voice);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() { RefreshGains(); }

void AudioSource::RefreshGains() {
    const unsigned revision = mixer ? mixer->revision() : 0;
    // The pointer is compared too, since two mixers can have the same revision.
    if (mixer.get() == m_mixerSeen && revision == m_mixerRevision && volume == m_volumeSeen) return;
    m_mixerSeen = mixer.get();
    m_mixerRevision = revision;
    m_volumeSeen = volume;
    AudioBackend& backend = Backend();
    const float now = gain();
    if (m_voice) backend.SetGain(m_voice, now);
    for (const OneShot& shot : m_oneShots) backend.SetGain(shot.voice, now * shot.volumeScale);
}

}  // namespace tw
