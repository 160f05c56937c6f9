#include "engine/RandomStream.h"

#include <algorithm>

namespace tw {
namespace {

// 24 bits is exactly what a float carries, so every step of Value() is a representable number and
// both ends come out exactly.
constexpr uint32_t kValueSteps = (1u << 24) - 1;

}  // namespace

/// Uniform in [0, span) for 0 < span < 2^32, without modulo bias (Lemire's multiply-and-reject).
uint32_t RandomStream::Below(uint32_t span) {
    uint64_t product = uint64_t{Next()} * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t{Next()} * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{min});
    return static_cast<int>(int64_t{min} + Below(span));
}

float RandomStream::Range(float min, float maxInclusive) {
    const double t = Value();
    const double result = min + t * (double{maxInclusive} - double{min});
    // The sum may round one step past a bound; the bounds themselves are always in range.
    return std::clamp(static_cast<float>(result), std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float RandomStream::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(kValueSteps); }

}  // namespace tw
