#include "content/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/DiskCache.h"
#include "engine/Assert.h"

namespace tw {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = float(SoundSynth::kSampleRate);

float Midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

/// Deterministic white noise, so that every run makes the same sounds.
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(m_state) / 4294967295.0f * 2.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Smooths the jump of a square or saw wave over one sample, which keeps high notes from aliasing.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator {
public:
    explicit Oscillator(Wave wave, float pulseWidth = 0.5f) : m_wave(wave), m_width(pulseWidth) {}

    float Next(float frequency) {
        const float dt = std::min(frequency / kRate, 0.5f);
        const float t = m_phase;
        float out = 0.0f;
        switch (m_wave) {
            case Wave::Sine: out = std::sin(2.0f * kPi * t); break;
            case Wave::Triangle: out = 4.0f * std::fabs(t - 0.5f) - 1.0f; break;
            case Wave::Saw: out = 2.0f * t - 1.0f - PolyBlep(t, dt); break;
            case Wave::Square: {
                out = t < m_width ? 1.0f : -1.0f;
                out += PolyBlep(t, dt);
                out -= PolyBlep(std::fmod(t + 1.0f - m_width, 1.0f), dt);
                break;
            }
        }
        m_phase += dt;
        if (m_phase >= 1.0f) m_phase -= 1.0f;
        return out;
    }

private:
    Wave m_wave;
    float m_width;
    float m_phase = 0.0f;
};

/// A state-variable filter (topology-preserving form): stays stable while its cutoff sweeps.
class Filter {
public:
    struct Out {
        float low, band, high;
    };

    Out Process(float x, float cutoff, float q = 0.707f) {
        const float fc = std::clamp(cutoff, 20.0f, kRate * 0.45f);
        const float g = std::tan(kPi * fc / kRate);
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - m_ic2;
        const float v1 = a1 * m_ic1 + a2 * v3;
        const float v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        return Out{v2, v1, x - k * v1 - v2};
    }
    float Low(float x, float cutoff, float q = 0.707f) { return Process(x, cutoff, q).low; }
    float Band(float x, float cutoff, float q = 0.707f) { return Process(x, cutoff, q).band; }
    float High(float x, float cutoff, float q = 0.707f) { return Process(x, cutoff, q).high; }

private:
    float m_ic1 = 0.0f;
    float m_ic2 = 0.0f;
};

/// Attack, then an exponential fall towards `sustain`, then a linear release that reaches exactly zero
/// at the note's end, so that no note ever clicks off.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;  ///< time constant of the fall; 0 holds the attack level
    float sustain = 0.0f;
    float release = 0.02f;

    float At(float t, float duration) const {
        if (t < 0.0f || t >= duration) return 0.0f;
        float level;
        if (attack > 0.0f && t < attack)
            level = t / attack;
        else
            level = decay > 0.0f ? sustain + (1.0f - sustain) * std::exp(-(t - attack) / decay) : 1.0f;
        const float left = duration - t;
        if (release > 0.0f && left < release) level *= left / release;
        return level;
    }
};

Envelope Percussive(float decay, float release = 0.02f) { return Envelope{0.002f, decay, 0.0f, release}; }
Envelope Held(float attack, float release) { return Envelope{attack, 0.0f, 1.0f, release}; }

/// A stereo mix in floating point, cut to length.
class Track {
public:
    explicit Track(float seconds) : Track(int(std::lround(seconds * kRate))) {}
    explicit Track(int frames) : m_left(std::size_t(frames), 0.0f), m_right(std::size_t(frames), 0.0f) {}

    int frames() const { return int(m_left.size()); }

    /// Adds `sample(t)` (t in seconds from `start`) for `duration` seconds, panned -1 (left) .. 1 (right)
    /// at equal power. `sample` is called once per frame in order, so it may keep state.
    void Render(float start, float duration, float pan, const std::function<float(float)>& sample) {
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
        const float gl = std::cos(angle) * std::sqrt(2.0f);
        const float gr = std::sin(angle) * std::sqrt(2.0f);
        const int first = int(std::lround(start * kRate));
        const int count = int(std::lround(duration * kRate));
        for (int k = 0; k < count; ++k) {
            const int i = first + k;
            if (i < 0) continue;
            if (i >= frames()) break;
            const float v = sample(float(k) / kRate);
            m_left[std::size_t(i)] += v * gl;
            m_right[std::size_t(i)] += v * gr;
        }
    }

    /// Scales the loudest sample to `peak` (of full scale), softens the first and last milliseconds and
    /// writes 16-bit interleaved stereo.
    AudioClipPtr Finish(const char* name, float peak) const {
        float loudest = 0.0f;
        for (std::size_t i = 0; i < m_left.size(); ++i)
            loudest = std::max({loudest, std::fabs(m_left[i]), std::fabs(m_right[i])});
        TW_ASSERT(loudest > 0.0f, "a synthesised sound came out silent");
        const float scale = peak / loudest;
        const int edge = std::min(frames() / 4, int(0.002f * kRate));

        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = SoundSynth::kSampleRate;
        clip->channels = SoundSynth::kChannels;
        clip->samples.resize(m_left.size() * 2);
        for (int i = 0; i < frames(); ++i) {
            float fade = 1.0f;
            if (i < edge) fade = float(i) / float(edge);
            if (frames() - 1 - i < edge) fade = std::min(fade, float(frames() - 1 - i) / float(edge));
            for (int c = 0; c < 2; ++c) {
                const float v = (c == 0 ? m_left : m_right)[std::size_t(i)] * scale * fade;
                clip->samples[std::size_t(i) * 2 + std::size_t(c)] =
                    std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            }
        }
        return clip;
    }

private:
    std::vector<float> m_left;
    std::vector<float> m_right;
};

/// A pitched note: oscillator through an optional low-pass, shaped by an envelope.
struct Note {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    Envelope envelope;
    float gain = 1.0f;
    float cutoff = 0.0f;  ///< low-pass cutoff in Hz; 0 for none
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  ///< fraction of the frequency
    float pulseWidth = 0.5f;
};

void Play(Track& track, float start, float duration, float pan, const Note& note) {
    Oscillator osc(note.wave, note.pulseWidth);
    Filter filter;
    track.Render(start, duration, pan, [=](float t) mutable {
        const float wobble = 1.0f + note.vibratoDepth * std::sin(2.0f * kPi * note.vibratoHz * t);
        float v = osc.Next(note.frequency * wobble);
        if (note.cutoff > 0.0f) v = filter.Low(v, note.cutoff);
        return v * note.envelope.At(t, duration) * note.gain;
    });
}

/// A struck bell: a sine with a few inharmonic partials that die faster than the fundamental.
void Bell(Track& track, float start, float duration, float pan, float frequency, float decay, float gain) {
    Oscillator f1(Wave::Sine), f2(Wave::Sine), f3(Wave::Sine);
    track.Render(start, duration, pan, [=](float t) mutable {
        const Envelope body = Percussive(decay, 0.05f);
        const Envelope shimmer = Percussive(decay * 0.35f, 0.05f);
        const float v = f1.Next(frequency) * body.At(t, duration) +
                        0.35f * f2.Next(frequency * 2.76f) * shimmer.At(t, duration) +
                        0.15f * f3.Next(frequency * 5.40f) * shimmer.At(t, duration * 0.6f);
        return v * gain;
    });
}

// ---------------------------------------------------------------------------------------------------
// The effects

AudioClipPtr MakeButton() {
    Track track(0.08f);
    Oscillator tone(Wave::Sine);
    WhiteNoise noise(11);
    Filter hiss;
    track.Render(0.0f, 0.08f, 0.0f, [&](float t) {
        const float freq = 900.0f + 300.0f * std::exp(-t / 0.01f);
        const float body = tone.Next(freq) * Percussive(0.018f).At(t, 0.08f);
        const float tick = hiss.High(noise.Next(), 3000.0f) * Percussive(0.003f).At(t, 0.08f);
        return body + 0.5f * tick;
    });
    return track.Finish(SoundSynth::Name(SoundEffect::Button), 0.6f);
}

AudioClipPtr MakeCollectButton() {
    Track track(0.32f);
    Play(track, 0.0f, 0.11f, -0.15f, Note{Wave::Triangle, Midi(84), Percussive(0.06f), 1.0f});
    Play(track, 0.08f, 0.24f, 0.15f, Note{Wave::Triangle, Midi(91), Percussive(0.09f), 1.0f});
    Play(track, 0.08f, 0.24f, 0.3f, Note{Wave::Sine, Midi(103), Percussive(0.05f), 0.3f});
    return track.Finish(SoundSynth::Name(SoundEffect::CollectButton), 0.75f);
}

AudioClipPtr MakeShopEntrance() {
    // A shop door's chime: ding-dong.
    Track track(0.75f);
    Bell(track, 0.0f, 0.75f, -0.2f, Midi(88), 0.3f, 1.0f);
    Bell(track, 0.22f, 0.53f, 0.2f, Midi(84), 0.3f, 1.0f);
    return track.Finish(SoundSynth::Name(SoundEffect::ShopEntrance), 0.7f);
}

AudioClipPtr MakeOpenPack() {
    // Paper tearing: band-passed noise, rising as the tear runs, broken into tiny crackles.
    const float duration = 0.4f;
    Track track(duration);
    WhiteNoise noise(23), grains(29);
    Filter band, air;
    float grain = 1.0f;
    int grainLeft = 0;
    const Envelope shape{0.01f, 0.0f, 1.0f, 0.09f};
    track.Render(0.0f, duration, 0.0f, [&](float t) {
        if (--grainLeft <= 0) {
            grain = 0.3f + 0.7f * std::fabs(grains.Next());
            grainLeft = 150 + int(std::fabs(grains.Next()) * 250.0f);
        }
        const float sweep = 800.0f * std::pow(5.0f, t / duration);
        const float n = noise.Next();
        const float v = band.Band(n, sweep, 1.2f) + 0.25f * air.High(n, 6000.0f);
        return v * grain * shape.At(t, duration);
    });
    return track.Finish(SoundSynth::Name(SoundEffect::OpenPack), 0.7f);
}

AudioClipPtr MakeMilestone() {
    // A bright rising arpeggio, C major up to the high E.
    Track track(0.6f);
    const std::array<int, 5> notes{72, 76, 79, 84, 88};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float start = 0.07f * float(i);
        const bool last = i + 1 == notes.size();
        const float pan = -0.4f + 0.2f * float(i);
        Play(track, start, 0.6f - start, pan,
             Note{Wave::Square, Midi(notes[i]), Percussive(last ? 0.2f : 0.1f, 0.05f), 0.5f, 4000.0f});
        Play(track, start, 0.6f - start, pan, Note{Wave::Triangle, Midi(notes[i] + 12), Percussive(0.08f), 0.3f});
    }
    return track.Finish(SoundSynth::Name(SoundEffect::Milestone), 0.75f);
}

/// A brass-like note: a saw whose low-pass opens at the attack and settles.
void Brass(Track& track, float start, float duration, float pan, float frequency, float gain, float vibrato,
           float release) {
    Oscillator saw(Wave::Saw), saw2(Wave::Saw);
    Filter filter;
    const Envelope amp{0.02f, 0.15f, 0.7f, release};
    track.Render(start, duration, pan, [=](float t) mutable {
        const float wobble = 1.0f + vibrato * std::sin(2.0f * kPi * 5.5f * t) * std::min(1.0f, t / 0.2f);
        const float cutoff = 1200.0f + 2400.0f * std::exp(-t / 0.08f) * std::min(1.0f, t / 0.015f);
        const float v = saw.Next(frequency * wobble) + 0.6f * saw2.Next(frequency * wobble * 1.004f);
        return filter.Low(v, cutoff) * amp.At(t, duration) * gain;
    });
}

AudioClipPtr MakeNewSticker() {
    // A fanfare: two short pick-up notes and a held major chord.
    Track track(0.9f);
    Brass(track, 0.0f, 0.12f, 0.0f, Midi(67), 0.8f, 0.0f, 0.04f);
    Brass(track, 0.14f, 0.12f, 0.0f, Midi(67), 0.8f, 0.0f, 0.04f);
    const std::array<std::pair<int, float>, 3> chord{{{72, -0.3f}, {76, 0.3f}, {79, 0.0f}}};
    for (const auto& [note, pan] : chord) Brass(track, 0.3f, 0.6f, pan, Midi(note), 0.6f, 0.006f, 0.3f);
    Play(track, 0.3f, 0.6f, 0.0f, Note{Wave::Sine, Midi(91), Percussive(0.15f, 0.1f), 0.25f});
    return track.Finish(SoundSynth::Name(SoundEffect::NewSticker), 0.8f);
}

AudioClipPtr MakeRepeatedSticker() {
    // Softer than a new sticker: two falling triangle notes.
    Track track(0.4f);
    Play(track, 0.0f, 0.16f, -0.1f, Note{Wave::Triangle, Midi(76), Percussive(0.08f), 1.0f, 3000.0f});
    Play(track, 0.13f, 0.27f, 0.1f, Note{Wave::Triangle, Midi(72), Percussive(0.1f, 0.05f), 1.0f, 3000.0f});
    return track.Finish(SoundSynth::Name(SoundEffect::RepeatedSticker), 0.55f);
}

AudioClipPtr MakeStep() {
    // A soft tap: muffled noise over a small thump.
    const float duration = 0.07f;
    Track track(duration);
    WhiteNoise noise(37);
    Filter muffle;
    Oscillator thump(Wave::Sine);
    track.Render(0.0f, duration, 0.0f, [&](float t) {
        const float tap = muffle.Low(noise.Next(), 1200.0f) * Percussive(0.012f).At(t, duration);
        const float body = thump.Next(120.0f + 80.0f * std::exp(-t / 0.01f)) * Percussive(0.02f).At(t, duration);
        return tap + 0.8f * body;
    });
    return track.Finish(SoundSynth::Name(SoundEffect::Step), 0.45f);
}

AudioClipPtr MakeJump() {
    // A rising blip: a square sweeping up an octave and a half.
    const float duration = 0.2f;
    Track track(duration);
    Oscillator square(Wave::Square);
    Filter soften;
    const Envelope shape{0.003f, 0.08f, 0.1f, 0.06f};
    track.Render(0.0f, duration, 0.0f, [&](float t) {
        const float freq = 320.0f * std::pow(3.0f, std::min(t / 0.14f, 1.0f));
        return soften.Low(square.Next(freq), 2500.0f) * shape.At(t, duration);
    });
    // Heard on every jump: kept below the one-off effects.
    return track.Finish(SoundSynth::Name(SoundEffect::Jump), 0.45f);
}

AudioClipPtr MakeCrouch() {
    // A falling whoosh: noise through a band that slides down.
    const float duration = 0.28f;
    Track track(duration);
    WhiteNoise noise(41);
    Filter band;
    const Envelope shape{0.03f, 0.0f, 1.0f, 0.12f};
    track.Render(0.0f, duration, 0.0f, [&](float t) {
        const float centre = 3500.0f * std::pow(0.1f, t / duration);
        return band.Band(noise.Next(), centre, 1.5f) * shape.At(t, duration);
    });
    return track.Finish(SoundSynth::Name(SoundEffect::Crouch), 0.6f);
}

AudioClipPtr MakeCoin() {
    // The classic two-tone ping: B, then the E above it, ringing out.
    const float duration = 0.42f;
    const float split = 0.075f;
    Track track(duration);
    Play(track, 0.0f, split, 0.0f, Note{Wave::Square, Midi(83), Held(0.002f, 0.004f), 1.0f, 6000.0f});
    Play(track, split, duration - split, 0.0f,
         Note{Wave::Square, Midi(88), Envelope{0.002f, 0.12f, 0.0f, 0.05f}, 1.0f, 6000.0f});
    return track.Finish(SoundSynth::Name(SoundEffect::Coin), 0.5f);
}

/// A woodblock knock: a short high sine and a snap of band-passed noise.
void Knock(Track& track, float start, float frequency, float pan, std::uint32_t seed) {
    const float duration = 0.06f;
    Oscillator tone(Wave::Sine);
    WhiteNoise noise(seed);
    Filter snap;
    track.Render(start, duration, pan, [=](float t) mutable {
        const float body = tone.Next(frequency) * Percussive(0.012f).At(t, duration);
        const float click = snap.Band(noise.Next(), frequency * 1.5f, 2.0f) * Percussive(0.004f).At(t, duration);
        return body + 0.6f * click;
    });
}

AudioClipPtr MakeClock() {
    // Tick, tock, and a small chime.
    Track track(0.65f);
    Knock(track, 0.0f, 2200.0f, -0.3f, 43);
    Knock(track, 0.15f, 1500.0f, 0.3f, 47);
    Bell(track, 0.3f, 0.35f, 0.0f, Midi(93), 0.15f, 0.6f);
    return track.Finish(SoundSynth::Name(SoundEffect::Clock), 0.65f);
}

AudioClipPtr MakeDeath() {
    // A falling "wah": a saw sliding down two octaves through a resonant filter that wobbles shut.
    const float duration = 0.9f;
    Track track(duration);
    Oscillator saw(Wave::Saw);
    Filter wah;
    const Envelope shape{0.01f, 0.0f, 1.0f, 0.15f};
    track.Render(0.0f, duration, 0.0f, [&](float t) {
        const float progress = t / duration;
        const float freq = 440.0f * std::pow(0.25f, std::min(progress / 0.95f, 1.0f));
        const float wobble = 0.5f + 0.5f * std::sin(2.0f * kPi * 6.0f * t - kPi * 0.5f);
        const float cutoff = 350.0f + 1800.0f * wobble * (1.0f - 0.8f * progress);
        return wah.Low(saw.Next(freq), cutoff, 4.0f) * shape.At(t, duration);
    });
    return track.Finish(SoundSynth::Name(SoundEffect::Death), 0.75f);
}

AudioClipPtr MakeRevive() {
    // A rising swell under a quick upward arpeggio that lands on a bright chord.
    const float duration = 0.8f;
    Track track(duration);
    Oscillator saw(Wave::Saw);
    Filter swell;
    const Envelope rise{0.25f, 0.0f, 1.0f, 0.3f};
    track.Render(0.0f, duration, 0.0f, [&](float t) {
        const float cutoff = 200.0f + 2000.0f * std::min(t / 0.5f, 1.0f);
        return swell.Low(saw.Next(Midi(60)), cutoff) * rise.At(t, duration) * 0.35f;
    });
    const std::array<int, 5> run{72, 79, 84, 88, 91};
    for (std::size_t i = 0; i < run.size(); ++i) {
        const float start = 0.05f * float(i);
        Play(track, start, 0.15f, -0.3f + 0.15f * float(i), Note{Wave::Triangle, Midi(run[i]), Percussive(0.05f), 0.6f});
    }
    for (int note : {84, 88, 91}) Bell(track, 0.27f, duration - 0.27f, 0.0f, Midi(note), 0.2f, 0.4f);
    return track.Finish(SoundSynth::Name(SoundEffect::Revive), 0.75f);
}

// ---------------------------------------------------------------------------------------------------
// The music. Every note of a loop ends before the loop does, so each loop ends where it begins: at
// silence, with no click when it wraps.

struct Step {
    int start;   ///< in grid steps
    int length;  ///< in grid steps
    int note;    ///< MIDI note
};

void Kick(Track& track, float start) {
    const float duration = 0.25f;
    Oscillator tone(Wave::Sine);
    track.Render(start, duration, 0.0f, [=](float t) mutable {
        return tone.Next(50.0f + 120.0f * std::exp(-t / 0.03f)) * Percussive(0.11f, 0.04f).At(t, duration);
    });
}

void Snare(Track& track, float start, std::uint32_t seed) {
    const float duration = 0.2f;
    Oscillator tone(Wave::Triangle);
    WhiteNoise noise(seed);
    Filter band;
    track.Render(start, duration, 0.05f, [=](float t) mutable {
        const float rattle = band.Band(noise.Next(), 1800.0f, 0.8f) * Percussive(0.07f, 0.04f).At(t, duration);
        const float body = tone.Next(190.0f) * Percussive(0.04f).At(t, duration);
        return 0.9f * rattle + 0.5f * body;
    });
}

void HiHat(Track& track, float start, float pan, std::uint32_t seed) {
    const float duration = 0.06f;
    WhiteNoise noise(seed);
    Filter high;
    track.Render(start, duration, pan, [=](float t) mutable {
        return high.High(noise.Next(), 7000.0f) * Percussive(0.018f).At(t, duration);
    });
}

AudioClipPtr MakeGameMusic() {
    // 120 beats a minute, four bars of A minor - F - C - G with a pentatonic tune: 8 seconds.
    const float beat = 0.5f;
    const float eighth = beat / 2.0f;
    const float sixteenth = beat / 4.0f;
    Track track(16.0f * beat);

    std::uint32_t seed = 100;
    for (int b = 0; b < 16; ++b) {
        Kick(track, float(b) * beat);
        if (b % 2 == 1) Snare(track, float(b) * beat, seed++);
        HiHat(track, float(b) * beat + eighth, b % 2 ? 0.3f : -0.3f, seed++);
    }

    // Chord of each bar: root of the bass and the three tones of the arpeggio.
    const std::array<std::array<int, 4>, 4> chords{{{45, 69, 72, 76}, {41, 69, 72, 77}, {48, 67, 72, 76}, {43, 67, 71, 74}}};
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[std::size_t(bar)];
        const float barStart = float(bar) * 4.0f * beat;
        // Bass: eighths on the root, jumping up the octave on the offbeat of beats 2 and 4.
        for (int e = 0; e < 8; ++e) {
            const int note = chord[0] + (e == 3 || e == 7 ? 12 : 0);
            Play(track, barStart + float(e) * eighth, eighth * 0.88f, 0.0f,
                 Note{Wave::Saw, Midi(note), Envelope{0.004f, 0.08f, 0.55f, 0.03f}, 0.55f, 700.0f});
        }
        // Arpeggio: sixteenths over the chord tones, panned back and forth.
        for (int s = 0; s < 16; ++s) {
            const int note = chord[std::size_t(1 + (s % 3))] + 12;
            Play(track, barStart + float(s) * sixteenth, sixteenth * 0.85f, s % 2 ? 0.35f : -0.35f,
                 Note{Wave::Triangle, Midi(note), Percussive(0.05f, 0.015f), 0.12f});
        }
    }

    // The tune, on a grid of eighths (eight to a bar).
    const std::vector<Step> tune{
        {0, 1, 69},  {1, 1, 72},  {2, 2, 76},  {4, 1, 74},  {5, 1, 72},  {6, 2, 69},   // A minor
        {8, 1, 72},  {9, 1, 69},  {10, 2, 72}, {12, 2, 74}, {14, 2, 76},               // F
        {16, 1, 79}, {17, 1, 76}, {18, 2, 79}, {20, 1, 81}, {21, 1, 79}, {22, 2, 76},  // C
        {24, 2, 74}, {26, 1, 71}, {27, 1, 74}, {28, 2, 79},                            // G, then a breath
    };
    for (const Step& s : tune)
        Play(track, float(s.start) * eighth, float(s.length) * eighth * 0.92f, 0.0f,
             Note{Wave::Square, Midi(s.note), Envelope{0.006f, 0.2f, 0.6f, 0.05f}, 0.3f, 3000.0f, 5.0f, 0.004f,
                  0.25f});

    return track.Finish(SoundSynth::Name(MusicLoop::Game), 0.8f);
}

/// A soft pad voice: two slightly detuned triangles spread left and right, gently filtered.
void Pad(Track& track, float start, float duration, int note, float gain) {
    const Envelope swell{0.35f, 0.0f, 1.0f, 0.6f};
    for (const auto& [detune, pan] : {std::pair{0.9977f, -0.5f}, std::pair{1.0023f, 0.5f}}) {
        Oscillator osc(Wave::Triangle);
        Filter filter;
        const float freq = Midi(note) * detune;
        track.Render(start, duration, pan, [=](float t) mutable {
            return filter.Low(osc.Next(freq), 1500.0f) * swell.At(t, duration) * gain;
        });
    }
}

AudioClipPtr MakeMenuMusic() {
    // 90 beats a minute, four bars of Cmaj7 - Am7 - Fmaj7 - G: a pad, a soft bass and a music-box tune.
    const float beat = 60.0f / 90.0f;
    const float bar = 4.0f * beat;
    const float eighth = beat / 2.0f;
    const float length = 4.0f * bar;
    Track track(16.0f * beat);

    const std::array<std::array<int, 4>, 4> chords{{{48, 52, 55, 59}, {45, 48, 52, 55}, {41, 45, 48, 52}, {43, 47, 50, 57}}};
    for (int b = 0; b < 4; ++b) {
        const auto& chord = chords[std::size_t(b)];
        const float start = float(b) * bar;
        // Chords overlap into the next bar so that the pad breathes only where the loop wraps.
        const float duration = b < 3 ? bar + 0.3f : length - start;
        for (std::size_t i = 1; i < chord.size(); ++i) Pad(track, start, duration, chord[i] + 12, 0.22f);
        for (int half = 0; half < 2; ++half)
            Play(track, start + float(half) * 2.0f * beat, 2.0f * beat * 0.95f, 0.0f,
                 Note{Wave::Sine, Midi(chord[0]), Envelope{0.02f, 0.6f, 0.5f, 0.3f}, 0.5f});
    }

    const std::vector<Step> tune{
        {0, 2, 76},  {2, 2, 79},  {4, 2, 83},  {6, 2, 79},   // Cmaj7
        {8, 3, 81},  {11, 1, 79}, {12, 2, 76}, {14, 2, 72},  // Am7
        {16, 2, 81}, {18, 2, 84}, {20, 2, 81}, {22, 2, 79},  // Fmaj7
        {24, 2, 74}, {26, 2, 76}, {28, 4, 74},               // G
    };
    for (std::size_t i = 0; i < tune.size(); ++i) {
        const Step& s = tune[i];
        const float start = float(s.start) * eighth;
        const float duration = std::min(float(s.length) * eighth + 0.5f, length - start);
        Bell(track, start, duration, i % 2 ? 0.25f : -0.25f, Midi(s.note), 0.45f, 0.3f);
    }

    return track.Finish(SoundSynth::Name(MusicLoop::Menu), 0.6f);
}

// ---------------------------------------------------------------------------------------------------

struct Cache {
    std::mutex mutex;
    std::array<AudioClipPtr, SoundSynth::kEffectCount> effects;
    std::array<AudioClipPtr, SoundSynth::kMusicCount> music;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

AudioClipPtr MakeEffect(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Button: return MakeButton();
        case SoundEffect::CollectButton: return MakeCollectButton();
        case SoundEffect::ShopEntrance: return MakeShopEntrance();
        case SoundEffect::OpenPack: return MakeOpenPack();
        case SoundEffect::Milestone: return MakeMilestone();
        case SoundEffect::NewSticker: return MakeNewSticker();
        case SoundEffect::RepeatedSticker: return MakeRepeatedSticker();
        case SoundEffect::Step: return MakeStep();
        case SoundEffect::Jump: return MakeJump();
        case SoundEffect::Crouch: return MakeCrouch();
        case SoundEffect::Coin: return MakeCoin();
        case SoundEffect::Clock: return MakeClock();
        case SoundEffect::Death: return MakeDeath();
        case SoundEffect::Revive: return MakeRevive();
    }
    TW_ASSERT(false, "SoundSynth::Effect asked for an effect it does not know");
    return nullptr;
}

/// The clip of `key` from the disk cache, else made by `make` and stored there for the next launch.
template <typename Make>
AudioClipPtr FromDiskOrMake(const std::string& key, Make make) {
    const std::shared_ptr<const DiskCache> disk = DiskCache::Current();
    if (disk) {
        // Every clip is made at the one rate and layout; the longest, a music loop, lasts seconds.
        const DiskCache::SoundFormat format{SoundSynth::kSampleRate, SoundSynth::kChannels,
                                            std::size_t{60} * SoundSynth::kSampleRate * SoundSynth::kChannels};
        if (std::optional<AudioClip> kept = disk->LoadSound(key, format)) return std::make_shared<const AudioClip>(std::move(*kept));
    }
    AudioClipPtr clip = make();
    if (disk && clip) disk->SaveSound(key, *clip);  // a failure only costs the next launch time
    return clip;
}

}  // namespace

AudioClipPtr SoundSynth::Effect(SoundEffect effect) {
    const auto index = std::size_t(effect);
    TW_ASSERT(index < kEffectCount, "SoundSynth::Effect asked for an effect it does not know");
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (!cache.effects[index])
        cache.effects[index] =
            FromDiskOrMake(std::string("sound/") + Name(effect), [effect] { return MakeEffect(effect); });
    return cache.effects[index];
}

AudioClipPtr SoundSynth::Music(MusicLoop loop) {
    const auto index = std::size_t(loop);
    TW_ASSERT(index < kMusicCount, "SoundSynth::Music asked for a loop it does not know");
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (!cache.music[index])
        cache.music[index] = FromDiskOrMake(std::string("music/") + Name(loop), [loop] {
            return loop == MusicLoop::Game ? MakeGameMusic() : MakeMenuMusic();
        });
    return cache.music[index];
}

const char* SoundSynth::Name(SoundEffect effect) {
    static constexpr std::array<const char*, kEffectCount> kNames{
        "buttonSound", "collectButtonSound", "shopEntranceSound", "openPackSound", "milestoneSound",
        "newStickerSound", "repeatedStickerSound", "stepSound", "jumpSound", "crouchSound",
        "coinSound", "clockSound", "deathSound", "reviveSound"};
    const auto index = std::size_t(effect);
    TW_ASSERT(index < kEffectCount, "SoundSynth::Name asked for an effect it does not know");
    return kNames[index];
}

const char* SoundSynth::Name(MusicLoop loop) { return loop == MusicLoop::Game ? "GameMusic" : "MainMenuMusic"; }

std::size_t SoundSynth::CachedBytes() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    std::size_t bytes = 0;
    for (const auto& clip : cache.effects)
        if (clip) bytes += clip->samples.size() * sizeof(std::int16_t);
    for (const auto& clip : cache.music)
        if (clip) bytes += clip->samples.size() * sizeof(std::int16_t);
    return bytes;
}

}  // namespace tw
