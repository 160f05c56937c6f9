/*
 * Stores keys sorted by time and interpolates between the two that surround the requested time.
 * The constructor and AddKey both keep that order, which Evaluate's binary search relies on. The
 * factory methods only choose keys and tangents; the interpolation is the same for all of them.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given. Such a pair between other keys
    // makes a jump: at that time, the later one's value applies.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so the curve becomes a single key and has the
    // start value everywhere.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value, float timeStart, float timeEnd) {
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

// Indices returned earlier for later keys shift by one when a key is inserted.
int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time) {
        *at = key;
    } else {
        at = m_keys.insert(at, key);
    }
    return static_cast<int>(at - m_keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // NaN fails every comparison, so it would pass both range checks and the search would return
    // the end iterator.
    if (std::isnan(time)) return m_keys.front().value;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;

    // The first key strictly after `time`; the one before it starts the segment.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // An infinite slope would turn the sum below into infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. With
    // flat tangents from 0 to 1, s = 0.25 gives 0.15625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace tw
