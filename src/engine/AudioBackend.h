#pragma once
#include <memory>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"

namespace tw {

/// One sound to start: what, at which gain, through which group, and whether it loops.
struct AudioPlayRequest {
    AudioClipPtr clip;
    AudioGroup group = AudioGroup::Effects;
    /// Linear, already multiplied by the source's volume and the mixer's gains.
    float gain = 1.0f;
    bool loop = false;
    /// Fire-and-forget: overlaps whatever else plays.
    bool oneShot = false;
};

/// Where sound goes: the SDL_mixer device in a window, the silent recorder headless. One backend is
/// installed at a time; the audio sources reach it through AudioBackend::Current().
class AudioBackend {
public:
    /// A playing sound, 0 for none. Numbers are never reused by one backend.
    using Voice = int;

    AudioBackend();
    virtual ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    virtual const char* name() const = 0;
    /// Starts a sound from its beginning; 0 when it cannot be played.
    virtual Voice Play(const AudioPlayRequest& request) = 0;
    /// Stops a voice; a finished or unknown voice is ignored.
    virtual void Stop(Voice voice) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;

    /// Tells backends apart, so that a source can drop voices of one that was replaced.
    int serial() const { return m_serial; }

    /// The installed backend; a silent one until something else is installed.
    static AudioBackend& Current();
    /// Replaces the installed backend (the old one is closed); nullptr installs a fresh silent one.
    static AudioBackend& Install(std::unique_ptr<AudioBackend> backend);
    /// The app's choice: silent when headless, otherwise the SDL_mixer device, or silent (logged once)
    /// when no device can be opened.
    static AudioBackend& InstallDefault(bool headless);

private:
    int m_serial;
};

}  // namespace tw
