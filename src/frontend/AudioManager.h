#pragma once
#include <memory>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace tw {

/// The game's one long-lived sound component: the music source (first child) and the effects source
/// (second child), the mixer, the menu/game music change with its fade of "MasterVolume", the two mute
/// toggles and one trigger per effect. Reached through `instance`; survives scene changes.
class AudioManager : public Component {
public:
    static constexpr const char* kMasterVolume = "MasterVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSFXVolume = "SFXVolume";
    static constexpr float kMutedDb = -80.0f;
    static constexpr float kUnmutedDb = -10.0f;
    /// The fade steps once per frame, whatever the frame time.
    static constexpr float kFadeOutStepDb = 0.8f;
    static constexpr float kFadeInStepDb = 2.0f;
    /// The fade-out ends, and the clip is switched, once the master level is at or below this.
    static constexpr float kFadeFloorDb = -75.0f;

    /// Preference keys of the two volumes, in per cent.
    static constexpr const char* kMusicVolumePref = "MusicVolumePercent";
    static constexpr const char* kSFXVolumePref = "SFXVolumePercent";
    static constexpr int kFullVolume = 100;
    static constexpr int kVolumeStep = 10;

    static Ref<AudioManager> instance;

    AudioClipPtr MainMenuMusic;
    AudioClipPtr GameMusic;
    std::shared_ptr<AudioMixer> audMixer;
    /// Live only in this instance: every launch starts unmuted at the mixer asset's own levels.
    bool isSFXMuted = false;
    bool isMusicMuted = false;
    /// The player's volumes in per cent (0 to 100 in steps of 10); a mute sits on top of them.
    int musicVolume = kFullVolume;
    int sfxVolume = kFullVolume;
    Ref<AudioSource> juke;
    Ref<AudioSource> soundJuke;
    AudioClipPtr buttonSound;
    AudioClipPtr collectButtonSound;
    AudioClipPtr shopEntranceSound;
    AudioClipPtr openPackSound;
    AudioClipPtr milestoneSound;
    AudioClipPtr newStickerSound;
    AudioClipPtr repeatedStickerSound;
    AudioClipPtr stepSound;
    AudioClipPtr jumpSound;
    AudioClipPtr crouchSound;
    AudioClipPtr coinSound;
    AudioClipPtr clockSound;
    AudioClipPtr deathSound;
    AudioClipPtr reviveSound;

    /// Also reads the volumes kept in the preferences.
    void Awake() override;
    /// Applies the kept volumes to the mixer, which the scene has set by now.
    void Start() override;

    /// Starts MusicChange(MainMenuMusic) on the manager.
    void ChangeToMenu();
    /// Starts MusicChange(GameMusic) on the manager.
    void ChangeToGame();
    /// Fades "MasterVolume" out, switches the music source to `newMusic` from its start, fades back in.
    /// Start it on the manager itself (name "MusicChange") so that it outlives the calling scene.
    Routine MusicChange(AudioClipPtr newMusic);

    /// Flips isSFXMuted; "SFXVolume" goes to -80 dB when muted, back to the volume's level (-10 dB at
    /// full volume) when unmuted. Returns the new flag.
    bool setSFXMute();
    /// Flips isMusicMuted; the same with "MusicVolume".
    bool setMusicMute();
    bool getMuteSFX() const { return isSFXMuted; }
    bool getMuteMusic() const { return isMusicMuted; }
    const std::shared_ptr<AudioMixer>& getAudioMixer() const { return audMixer; }

    /// Sets a volume (clamped to 0-100, to the nearest step of 10), applies it unless that group is
    /// muted and keeps it in the preferences. Returns the volume set.
    int SetMusicVolume(int percent);
    int SetSFXVolume(int percent);
    /// A group's level in decibels at `percent`: 100 % is the unmuted level, 0 % the muted one.
    static float VolumeDb(int percent);
    /// The volume kept under `key`, or full volume when it is missing or not a volume at all.
    static int StoredVolume(const char* key);

    void triggerButtonsSound() { PlayEffect(buttonSound); }
    void triggerCollectButtonsSound() { PlayEffect(collectButtonSound); }
    void triggerShopEntranceSound() { PlayEffect(shopEntranceSound); }
    void triggerOpenPackSound() { PlayEffect(openPackSound); }
    void triggerMilestoneSound() { PlayEffect(milestoneSound); }
    void triggerNewStickerSound() { PlayEffect(newStickerSound); }
    void triggerRepeatedStickerSound() { PlayEffect(repeatedStickerSound); }
    void triggerStepSound() { PlayEffect(stepSound); }
    void triggerJumpSound() { PlayEffect(jumpSound); }
    void triggerCrouchSound() { PlayEffect(crouchSound); }
    void triggerCoinSound() { PlayEffect(coinSound); }
    void triggerClockSound() { PlayEffect(clockSound); }
    void triggerDeathSound() { PlayEffect(deathSound); }
    void triggerReviveSound() { PlayEffect(reviveSound); }

private:
    /// A one-shot on the effects source, so effects overlap and never cut the music.
    void PlayEffect(const AudioClipPtr& clip);
    AudioMixer& Mixer();
    /// Reads, changes by `stepDb` and writes back "MasterVolume"; returns the level written.
    float StepMaster(float stepDb);
    bool ToggleMute(bool& flag, int volume, const char* parameter);
    int SetVolume(int& volume, int percent, bool muted, const char* parameter, const char* pref);
};

}  // namespace tw
