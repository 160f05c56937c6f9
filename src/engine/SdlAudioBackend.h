#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/AudioBackend.h"

struct Mix_Chunk;

namespace tw {

/// The SDL_mixer device: 44.1 kHz stereo, the music on a reserved channel of its own and the effects on
/// the others, each channel's volume set from its voice's gain. Clips in the device's format are played
/// straight from their samples; others are converted once.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    /// Mixing channels: one reserved for music, the rest for overlapping effects.
    static constexpr int kMixChannels = 16;
    static constexpr int kMusicChannel = 0;

    /// Opens the device; nullptr (with one warning per run) when there is none.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }
    Voice Play(const AudioPlayRequest& request) override;
    void Stop(Voice voice) override;
    void SetGain(Voice voice, float gain) override;
    bool IsPlaying(Voice voice) const override;

private:
    struct Chunk {
        AudioClipPtr clip;  ///< keeps the samples alive while SDL_mixer reads them
        std::vector<std::uint8_t> converted;
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    /// The channel a live voice plays on, or -1.
    int ChannelOf(Voice voice) const;
    int FreeEffectsChannel() const;

    std::unordered_map<const AudioClip*, Chunk> m_chunks;
    std::vector<Voice> m_channelVoice = std::vector<Voice>(kMixChannels, 0);
    Voice m_nextVoice = 1;
};

}  // namespace tw
