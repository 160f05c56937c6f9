#pragma once
#include <memory>
#include <string>

#include "engine/AudioClip.h"

namespace tw::test {

/// A silent stereo clip of that length at 44.1 kHz, named so that recorded plays can be told apart.
inline AudioClipPtr SilentClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = 2;
    clip->samples.assign(std::size_t(seconds * 44100.0f) * 2, 0);
    return clip;
}

}  // namespace tw::test
