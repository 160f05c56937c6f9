/*
 * Plays clips through SDL_mixer, with one channel kept for music and the others shared by effects.
 * Play turns the clip into a cached chunk, picks a channel and notes a new voice number for it;
 * the other calls find the channel again by that number. A reused channel gets a new number, so an
 * old voice cannot stop or change the sound that replaced its own. Cached chunks stay until the
 * backend is destroyed.
 */
#include "engine/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace tw {
namespace {
int ToMixVolume(float gain) {
    // SDL_mixer takes whole volumes up to MIX_MAX_VOLUME, which is 128, so a gain of 0.5 becomes
    // 64.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    // Static, so repeated failed attempts to open the device log a single warning per run.
    static bool warned = false;
    auto fail = [](const std::string& what) {
        if (!warned) Log::Warning("no sound: " + what + " (" + SDL_GetError() + "); playing silently");
        warned = true;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("the audio subsystem cannot start");
    // No format changes allowed: SDL converts to the hardware, so clips in our format need no copy.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
        // Balances the successful SDL_InitSubSystem above, as SDL counts the starts of each
        // subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("the audio device cannot be opened");
    }
    Mix_AllocateChannels(kMixChannels);
    // Channel 0 is the music's: Mix_PlayChannel(-1, ...) never picks it.
    Mix_ReserveChannels(1);
    Log::Info(std::string("sound on \"") + SDL_GetCurrentAudioDriver() + "\"");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    // After SDL_Quit the device is gone already; only our memory is left to free.
    const bool open = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    // Playback has to stop before the chunks go, since the mixer reads their samples while a
    // channel plays.
    if (open) Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : m_chunks) Mix_FreeChunk(chunk.chunk);
    m_chunks.clear();
    if (open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    auto found = m_chunks.find(clip.get());
    // The key is the clip object's address, so a clip is converted once however often it plays.
    // Failures are not stored: a clip that cannot be used is tried, and warned about, on each
    // request.
    if (found != m_chunks.end()) return found->second.chunk;
    if (clip->samples.empty() || clip->channels <= 0 || clip->sampleRate <= 0) {
        Log::Warning("audio clip \"" + clip->name + "\" has no samples");
        return nullptr;
    }

    Chunk entry;
    entry.clip = clip;
    // SDL_mixer only reads the buffer, whatever its signature says.
    auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
    auto bytes = static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t));
    if (clip->sampleRate != kFrequency || clip->channels != kChannels) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                              AUDIO_S16SYS, kChannels, kFrequency) < 0) {
            Log::Warning("audio clip \"" + clip->name + "\" has a format SDL cannot convert");
            return nullptr;
        }
        cvt.len = static_cast<int>(bytes);
        // SDL converts in place and needs len * len_mult bytes of room, more than the source
        // fills; mono to stereo alone doubles the data.
        entry.converted.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
        std::copy_n(data, bytes, entry.converted.begin());
        cvt.buf = entry.converted.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("audio clip \"" + clip->name + "\" could not be converted");
            return nullptr;
        }
        // Drops the unused working space, which would otherwise be played as part of the sound.
        entry.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
        data = entry.converted.data();
        bytes = static_cast<Uint32>(entry.converted.size());
    }
    // The chunk points at these samples without copying them, so the clip or the converted buffer
    // must outlive it.
    entry.chunk = Mix_QuickLoad_RAW(data, bytes);
    if (!entry.chunk) {
        Log::Warning("audio clip \"" + clip->name + "\" cannot be played: " + SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk;
    // Moved, not copied: the converted buffer keeps its address, which the chunk already holds.
    m_chunks.emplace(clip.get(), std::move(entry));
    return chunk;
}

int SdlAudioBackend::ChannelOf(Voice voice) const {
    // Stop marks a channel with 0, so a search for voice 0 could match one that belongs to nobody.
    if (!voice) return -1;
    // A sound that ends by itself leaves its number in the table, so a match counts only while the
    // mixer still plays the channel.
    for (int channel = 0; channel < kMixChannels; ++channel)
        if (m_channelVoice[static_cast<std::size_t>(channel)] == voice) return Mix_Playing(channel) ? channel : -1;
    return -1;
}

int SdlAudioBackend::FreeEffectsChannel() const {
    for (int channel = kMusicChannel + 1; channel < kMixChannels; ++channel)
        if (!Mix_Playing(channel)) return channel;
    return -1;
}

AudioBackend::Voice SdlAudioBackend::Play(const AudioPlayRequest& request) {
    if (!request.clip) return 0;
    Mix_Chunk* chunk = ChunkFor(request.clip);
    if (!chunk) return 0;
    // A one-shot in the Music group goes to an effects channel and leaves the running music alone.
    const bool music = request.group == AudioGroup::Music && !request.oneShot;
    const int channel = music ? kMusicChannel : FreeEffectsChannel();
    if (channel < 0) return 0;  // every effects channel busy: this effect is dropped
    // New music replaces the old at once, whereas an effect never cuts off another effect.
    if (music) Mix_HaltChannel(kMusicChannel);
    // Volume first, so that the sound never starts at the wrong level.
    Mix_Volume(channel, ToMixVolume(request.gain));
    // The last argument counts repeats after the first pass: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        Log::Warning("audio clip \"" + request.clip->name + "\" did not start: " + Mix_GetError());
        return 0;
    }
    const Voice voice = m_nextVoice++;
    // Overwrites the number of the sound that last used this channel; from here on that voice
    // counts as finished.
    m_channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudioBackend::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channelVoice[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::SetGain(Voice voice, float gain) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

bool SdlAudioBackend::IsPlaying(Voice voice) const { return ChannelOf(voice) >= 0; }

}  // namespace tw
