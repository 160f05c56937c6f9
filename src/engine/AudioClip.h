#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

/// A sound in memory: 16-bit signed PCM, interleaved when stereo. Generated once by the content code;
/// the audio backend plays it without copying.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    float length() const {
        return channels > 0 && sampleRate > 0 ? float(samples.size()) / float(channels * sampleRate) : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tw
