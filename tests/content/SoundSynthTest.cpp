/*
 * Checks the synthesised sound effects and music loops by measuring their samples, not by
 * comparing them with recordings. The helpers collect the clips and reduce them to numbers:
 * loudness as root mean square, and pitch as the rate of sign changes. The tests then set bounds
 * on level, length, quiet ends, direction of pitch sweeps, caching and total size. Samples are
 * interleaved 16-bit stereo, so the index arithmetic here counts two samples per frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/SoundSynth.h"

namespace tw::test {
namespace {

// Casts the numbers 0 to kEffectCount - 1 to the enum, so the effects must be numbered without
// gaps and the count must match them.
std::vector<AudioClipPtr> AllEffects() {
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < SoundSynth::kEffectCount; ++i) clips.push_back(SoundSynth::Effect(SoundEffect(i)));
    return clips;
}

std::vector<AudioClipPtr> AllClips() {
    std::vector<AudioClipPtr> clips = AllEffects();
    clips.push_back(SoundSynth::Music(MusicLoop::Game));
    clips.push_back(SoundSynth::Music(MusicLoop::Menu));
    return clips;
}

// Loudness over both channels as a share of full scale: samples that all sit at 655 give about
// 0.02. An empty clip would divide zero by zero, so callers check for samples first.
float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (std::int16_t s : clip.samples) sum += double(s) * double(s);
    return float(std::sqrt(sum / double(clip.samples.size())) / 32768.0);
}

/// Sign changes per second of the left channel over [from, to) of the clip's length: for a tone, twice
/// its pitch; for filtered noise, it follows the band.
float CrossingRate(const AudioClip& clip, float from, float to) {
    // The left sample of frame i is at index 2 * i. In a clip of 17640 frames, the range 0.05 to
    // 0.3 covers frames 882 to 5292, which is 0.1 s at 44100 Hz, so 44 crossings there give a rate
    // of 440.
    const std::size_t frames = clip.samples.size() / 2;
    const auto first = std::size_t(from * float(frames));
    const auto last = std::size_t(to * float(frames));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i)
        if ((clip.samples[2 * i] >= 0) != (clip.samples[2 * (i - 1)] >= 0)) ++crossings;
    return float(crossings) / (float(last - first) / float(clip.sampleRate));
}

TEST(SoundSynth, EveryClipIsAudibleDistinctAndInsideSixteenBits) {
    std::set<std::string> names;
    std::set<std::vector<std::int16_t>> contents;
    for (const AudioClipPtr& clip : AllClips()) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        names.insert(clip->name);
        // Compares whole waveforms, so two clips with different names but the same samples leave
        // the set one short. A new, distinct effect raises both expected counts below by one.
        contents.insert(clip->samples);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 2);
        ASSERT_FALSE(clip->samples.empty());
        EXPECT_EQ(clip->samples.size() % 2, 0u);
        EXPECT_GT(Rms(*clip), 0.02f);
        // Nothing sits on the rails: a clipped waveform would.
        int peak = 0;
        for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32000);
    }
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(contents.size(), 16u);
}

TEST(SoundSynth, EffectsAreShortAndLoopsLastEightToSixteenSeconds) {
    for (const AudioClipPtr& clip : AllEffects()) {
        EXPECT_GT(clip->length(), 0.03f) << clip->name;
        EXPECT_LT(clip->length(), 1.5f) << clip->name;
    }
    for (MusicLoop loop : {MusicLoop::Game, MusicLoop::Menu}) {
        const AudioClipPtr clip = SoundSynth::Music(loop);
        EXPECT_GE(clip->length(), 8.0f) << clip->name;
        EXPECT_LE(clip->length(), 16.0f) << clip->name;
    }
}

TEST(SoundSynth, EveryClipStartsAndEndsAtSilenceSoLoopsWrapWithoutAClick) {
    for (const AudioClipPtr& clip : AllClips()) {
        SCOPED_TRACE(clip->name);
        const auto& s = clip->samples;
        const std::size_t n = s.size();
        for (std::size_t c = 0; c < 2; ++c) {
            // Checks the first and the last frame in both channels; 100 is about 0.3 percent of
            // full scale.
            EXPECT_LT(std::abs(int(s[c])), 100);
            EXPECT_LT(std::abs(int(s[n - 2 + c])), 100);
        }
        // The last few milliseconds are already quiet, not cut off by the edge fade alone.
        const std::size_t tail = 2 * 441;
        // The tail is 441 frames of two samples, 10 ms at 44100 Hz. The clip must be at least that
        // long, or the unsigned start index would wrap around.
        double energy = 0.0;
        for (std::size_t i = n - tail; i < n; ++i) energy += double(s[i]) * double(s[i]);
        EXPECT_LT(std::sqrt(energy / double(tail)) / 32768.0, 0.01) << "loud in its last 10 ms";
    }
}

TEST(SoundSynth, SweepsGoTheWayTheirMovesDo) {
    struct Sweep {
        SoundEffect effect;
        bool rises;
    };
    for (const Sweep& sweep : {Sweep{SoundEffect::Jump, true}, Sweep{SoundEffect::Crouch, false},
                               Sweep{SoundEffect::Death, false}}) {
        const AudioClipPtr clip = SoundSynth::Effect(sweep.effect);
        // The two windows leave out the start and end of the clip, where fades could disturb the
        // count. The factor 1.5 demands a clear change of pitch, not a chance difference.
        const float early = CrossingRate(*clip, 0.05f, 0.3f);
        const float late = CrossingRate(*clip, 0.55f, 0.8f);
        if (sweep.rises)
            EXPECT_GT(late, early * 1.5f) << clip->name;
        else
            EXPECT_LT(late, early / 1.5f) << clip->name;
    }
}

TEST(SoundSynth, ClipsAreMadeOnceAndTogetherStayUnderFiveMegabytes) {
    const std::vector<AudioClipPtr> first = AllClips();
    const std::vector<AudioClipPtr> again = AllClips();
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compares pointers, not samples: the second request must return the very same clip
        // object.
        EXPECT_EQ(first[i], again[i]) << first[i]->name;
        bytes += first[i]->samples.size() * sizeof(std::int16_t);
    }
    // This holds because each clip has been requested above. The limit of 5,000,000 bytes is about
    // 28 s of sound at 176,400 bytes per second, so the two loops cannot both run to their 16 s
    // maximum.
    EXPECT_EQ(SoundSynth::CachedBytes(), bytes);
    EXPECT_LT(bytes, 5u * 1000u * 1000u);
}

}  // namespace
}  // namespace tw::test
