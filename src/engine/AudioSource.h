#pragma once
#include <memory>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/Component.h"

namespace tw {

/// A component that plays clips through the installed audio backend, routed to a mixer group: one
/// main sound (Play / Stop, optionally looping) and any number of overlapping one-shots.
///
/// Gains follow the mixer: each frame (after the routines that fade it) a source whose mixer changed
/// passes the new gain to everything it plays. A disabled or inactive source is silent.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    /// Plays `clip` whenever the source becomes enabled and active.
    bool playOnAwake = false;
    /// Linear, 0..1.
    float volume = 1.0f;
    /// Null: played at `volume` alone.
    std::shared_ptr<AudioMixer> mixer;
    AudioGroup outputGroup = AudioGroup::Effects;

    /// Starts `clip` from its beginning, replacing the main sound (one-shots go on).
    void Play();
    /// Stops the main sound and every one-shot of this source.
    void Stop();
    /// Plays `oneShotClip` once over whatever already plays.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);
    /// The main sound is playing (one-shots do not count).
    bool isPlaying() const;
    /// The linear gain the main sound plays at now: volume times the mixer's gain for the group.
    float gain() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float volumeScale;
    };

    /// The installed backend, first dropping voices that belong to a backend since replaced.
    AudioBackend& Backend();
    bool CanPlay(const char* what) const;
    void RefreshGains();

    AudioBackend::Voice m_voice = 0;
    std::vector<OneShot> m_oneShots;
    int m_backendSerial = 0;
    unsigned m_mixerRevision = 0;
    const AudioMixer* m_mixerSeen = nullptr;
    float m_volumeSeen = 1.0f;
};

}  // namespace tw
