/*
 * Plays music and effects through two separate sources and one mixer. A music change is a routine
 * that lowers the master level frame by frame, switches the clip and raises the level again. The
 * mutes write their own mixer parameters, so a fade does not undo them.
 */
#include "frontend/AudioManager.h"

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Singleton.h"

namespace tw {

Ref<AudioManager> AudioManager::instance;

void AudioManager::Awake() {
    // If the claim fails the sources are not looked up, and juke and soundJuke stay empty.
    if (!ClaimInstance(instance, *this, true)) return;
    GameObject& self = gameObject();
    TW_ASSERT(self.childCount() >= 2, "AudioManager needs a music child and an effects child, in that order");
    juke = self.GetChild(0).GetComponent<AudioSource>();
    soundJuke = self.GetChild(1).GetComponent<AudioSource>();
    TW_ASSERT(juke && soundJuke, "AudioManager's first two children must each carry an AudioSource");
    juke->SetEnabled(true);
}

AudioMixer& AudioManager::Mixer() {
    TW_ASSERT(audMixer, "AudioManager.audMixer was not set by the scene");
    return *audMixer;
}

void AudioManager::ChangeToMenu() { StartRoutine("MusicChange", MusicChange(MainMenuMusic)); }

void AudioManager::ChangeToGame() { StartRoutine("MusicChange", MusicChange(GameMusic)); }

float AudioManager::StepMaster(float stepDb) {
    float level = 0.0f;
    const bool exposed = Mixer().GetFloat(kMasterVolume, level);
    TW_ASSERT(exposed, "AudioManager.audMixer does not expose \"MasterVolume\"");
    level += stepDb;
    Mixer().SetFloat(kMasterVolume, level);
    return level;
}

Routine AudioManager::MusicChange(AudioClipPtr newMusic) {
    float level = 0.0f;
    const bool exposed = Mixer().GetFloat(kMasterVolume, level);
    TW_ASSERT(exposed, "AudioManager.audMixer does not expose \"MasterVolume\"");
    // Another change may be stepping the same level: each one re-reads it and tests what it wrote.
    while (level > kFadeFloorDb) {
        // From 0 dB this takes 94 frames: 93 steps reach -74.4, still above the floor, and the
        // next gives -75.2.
        level = StepMaster(-kFadeOutStepDb);
        co_await NextFrame{};
    }
    if (juke) {
        juke->clip = newMusic;
        juke->Play();
    }
    while (level < 0.0f) {
        // Ends with the first level that is not below 0, which is 38 steps from -75.2.
        level = StepMaster(kFadeInStepDb);
        co_await NextFrame{};
    }
}

bool AudioManager::ToggleMute(bool& flag, const char* parameter) {
    const bool wasMuted = flag;
    flag = !wasMuted;
    // Chosen by the state before the flip: a flag that was false is now true, so the muted level
    // is written.
    Mixer().SetFloat(parameter, wasMuted ? kUnmutedDb : kMutedDb);
    return flag;
}

bool AudioManager::setSFXMute() { return ToggleMute(isSFXMuted, kSFXVolume); }

bool AudioManager::setMusicMute() { return ToggleMute(isMusicMuted, kMusicVolume); }

void AudioManager::PlayEffect(const AudioClipPtr& clip) {
    // Without an effects source the sound is dropped with a warning, and the caller carries on.
    if (!soundJuke) {
        Log::Warning("AudioManager has no effects source; the effect is not played");
        return;
    }
    soundJuke->PlayOneShot(clip);
}

}  // namespace tw
