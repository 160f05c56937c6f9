#pragma once
#include <cstddef>

#include "engine/AudioClip.h"

namespace tw {

/// The fourteen sound effects, in the order the audio manager holds them.
enum class SoundEffect {
    Button,
    CollectButton,
    ShopEntrance,
    OpenPack,
    Milestone,
    NewSticker,
    RepeatedSticker,
    Step,
    Jump,
    Crouch,
    Coin,
    Clock,
    Death,
    Revive,
};

/// The two music loops.
enum class MusicLoop {
    Game,  ///< lively, for the match and the tutorial
    Menu,  ///< calm, for the menus, the album and the packs
};

/// Makes the game's sounds from small oscillators, envelopes and filters: no sound files ship with the
/// game. Every clip is 44.1 kHz 16-bit stereo (the audio device's own format, so it plays without a
/// copy), made on first request and kept for the rest of the run.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kEffectCount = 14;
    static constexpr int kMusicCount = 2;

    static AudioClipPtr Effect(SoundEffect effect);
    static AudioClipPtr Music(MusicLoop loop);

    /// The clip's name: the audio manager field it fills ("buttonSound", "GameMusic", ...).
    static const char* Name(SoundEffect effect);
    static const char* Name(MusicLoop loop);

    /// Bytes of samples held by the clips made so far.
    static std::size_t CachedBytes();
};

}  // namespace tw
