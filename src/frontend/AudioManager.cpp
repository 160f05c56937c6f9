/*
 * Switches music with a fade of the mixer's master level, and keeps separate music and effects
 * volumes that can be muted. Awake claims the shared instance, finds the two audio sources and
 * reads the stored percentages; Start then passes them to the mixer as decibels. Later changes go
 * through SetVolume and ToggleMute, which share the volume and mute fields so that neither undoes
 * the other.
 */
#include "frontend/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Singleton.h"

namespace tw {

Ref<AudioManager> AudioManager::instance;

void AudioManager::Awake() {
    // An instance that fails to claim the slot stops here, with its sources and volumes unset;
    // Start makes the matching check.
    if (!ClaimInstance(instance, *this, true)) return;
    GameObject& self = gameObject();
    TW_ASSERT(self.childCount() >= 2, "AudioManager needs a music child and an effects child, in that order");
    juke = self.GetChild(0).GetComponent<AudioSource>();
    soundJuke = self.GetChild(1).GetComponent<AudioSource>();
    TW_ASSERT(juke && soundJuke, "AudioManager's first two children must each carry an AudioSource");
    juke->SetEnabled(true);
    musicVolume = StoredVolume(kMusicVolumePref);
    sfxVolume = StoredVolume(kSFXVolumePref);
}

AudioMixer& AudioManager::Mixer() {
    TW_ASSERT(audMixer, "AudioManager.audMixer was not set by the scene");
    return *audMixer;
}

void AudioManager::ChangeToMenu() { StartRoutine("MusicChange", MusicChange(MainMenuMusic)); }

void AudioManager::ChangeToGame() { StartRoutine("MusicChange", MusicChange(GameMusic)); }

// Reads the level afresh, so steps from overlapping changes add up, and returns the value it wrote
// for the caller's loop test.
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
        level = StepMaster(-kFadeOutStepDb);
        co_await NextFrame{};
    }
    // The clip is replaced only after the fade-out loop has ended. Without a music source the
    // level must still come back up, because the master was lowered.
    if (juke) {
        juke->clip = newMusic;
        juke->Play();
    }
    // The test comes before the step, so a lone change can finish above 0 dB by less than one
    // kFadeInStepDb.
    while (level < 0.0f) {
        level = StepMaster(kFadeInStepDb);
        co_await NextFrame{};
    }
}

bool AudioManager::ToggleMute(bool& flag, int volume, const char* parameter) {
    const bool wasMuted = flag;
    flag = !wasMuted;
    // Muting leaves the percentage untouched, so unmuting restores the latest volume, including
    // one chosen while muted.
    Mixer().SetFloat(parameter, wasMuted ? VolumeDb(volume) : kMutedDb);
    return flag;
}

bool AudioManager::setSFXMute() { return ToggleMute(isSFXMuted, sfxVolume, kSFXVolume); }

bool AudioManager::setMusicMute() { return ToggleMute(isMusicMuted, musicVolume, kMusicVolume); }

void AudioManager::Start() {
    if (instance.get() != this) return;
    // A launch without kept volumes leaves the mixer asset's own levels alone.
    if (Prefs::HasKey(kMusicVolumePref) && !isMusicMuted) Mixer().SetFloat(kMusicVolume, VolumeDb(musicVolume));
    if (Prefs::HasKey(kSFXVolumePref) && !isSFXMuted) Mixer().SetFloat(kSFXVolume, VolumeDb(sfxVolume));
}

float AudioManager::VolumeDb(int percent) {
    // Zero has no finite logarithm, so it maps straight to the muted level.
    if (percent <= 0) return kMutedDb;
    // A percentage is treated as an amplitude ratio: 100 gives kUnmutedDb, and 50 gives about 6 dB
    // less. Larger values count as full volume.
    const float db = kUnmutedDb + 20.0f * std::log10(static_cast<float>(std::min(percent, kFullVolume)) / 100.0f);
    return std::max(db, kMutedDb);
}

int AudioManager::StoredVolume(const char* key) {
    if (!Prefs::HasKey(key)) return kFullVolume;
    // A string, or a number out of range or between steps, is a hand edit: ignore it.
    const int stored = Prefs::GetInt(key, -1);
    // The default of -1 fails the first test, so a value that cannot be read as a number is
    // rejected along with the others.
    if (stored < 0 || stored > kFullVolume || stored % kVolumeStep != 0) {
        Log::Warning("prefs.json: \"" + std::string(key) + "\" is not a volume; full volume is used");
        return kFullVolume;
    }
    return stored;
}

int AudioManager::SetVolume(int& volume, int percent, bool muted, const char* parameter, const char* pref) {
    const int clamped = std::clamp(percent, 0, kFullVolume);
    // Rounds to the nearest step using integer division. With a step of 10, 47 becomes 50 and 44
    // becomes 40. StoredVolume accepts only multiples of the step, so an unrounded value would be
    // refused at the next launch.
    volume = (clamped + kVolumeStep / 2) / kVolumeStep * kVolumeStep;
    // While muted, only the field and the preference change; writing to the mixer would make the
    // channel audible again.
    if (!muted) Mixer().SetFloat(parameter, VolumeDb(volume));
    Prefs::SetInt(pref, volume);
    Prefs::Flush();
    return volume;
}

int AudioManager::SetMusicVolume(int percent) {
    return SetVolume(musicVolume, percent, isMusicMuted, kMusicVolume, kMusicVolumePref);
}

int AudioManager::SetSFXVolume(int percent) {
    return SetVolume(sfxVolume, percent, isSFXMuted, kSFXVolume, kSFXVolumePref);
}

void AudioManager::PlayEffect(const AudioClipPtr& clip) {
    // Awake leaves soundJuke empty when the instance was not claimed, so the call is logged and
    // dropped.
    if (!soundJuke) {
        Log::Warning("AudioManager has no effects source; the effect is not played");
        return;
    }
    soundJuke->PlayOneShot(clip);
}

}  // namespace tw
