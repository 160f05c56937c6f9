#include "engine/Random.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

namespace tw::Random {
namespace {

// 24 bits is exactly what a float carries, so every step of Value() is a representable number and
// both ends come out exactly.
constexpr uint32_t kValueSteps = (1u << 24) - 1;

struct Generator {
    std::mutex mutex;
    std::mt19937 engine;

    Generator() {
        auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        engine.seed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
    }
};

// A function-level static, so that a random draw made while other statics start up is safe.
Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

// std::mt19937's output is fixed by the standard; the distributions are not, so the mapping from raw
// bits to ranges is done here.
uint32_t Next() {
    Generator& generator = TheGenerator();
    std::lock_guard lock(generator.mutex);
    return static_cast<uint32_t>(generator.engine());
}

/// Uniform in [0, span) for 0 < span < 2^32, without modulo bias (Lemire's multiply-and-reject).
uint32_t Below(uint32_t span) {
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

}  // namespace

void Seed(uint32_t seed) {
    Generator& generator = TheGenerator();
    std::lock_guard lock(generator.mutex);
    generator.engine.seed(seed);
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{min});
    return static_cast<int>(int64_t{min} + Below(span));
}

float Range(float min, float maxInclusive) {
    const double t = Value();
    const double result = min + t * (double{maxInclusive} - double{min});
    // The sum may round one step past a bound; the bounds themselves are always in range.
    return std::clamp(static_cast<float>(result), std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(kValueSteps); }

}  // namespace tw::Random
