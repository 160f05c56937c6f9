#pragma once
#include <limits>
#include <vector>

namespace tw {

/// One key of an AnimationCurve: a value at a time, with the slopes arriving at and leaving the key.
/// An infinite tangent makes the segment on that side a step (it holds the earlier key's value).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr bool operator==(const Keyframe&) const = default;
};

/// A keyframed curve, cubic Hermite between keys, clamped to the first and last value outside them.
/// The interface tweens map their progress 0..1 to a blend factor with one.
class AnimationCurve {
public:
    static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                                 float valueEnd = 1.0f);
    /// Flat at both ends, S-shaped between them.
    static AnimationCurve EaseInOut(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                                    float valueEnd = 1.0f);
    /// The same value everywhere.
    static AnimationCurve Constant(float value, float timeStart = 0.0f, float timeEnd = 1.0f);

    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    /// Inserts a key, replacing one already at that exact time; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace tw
