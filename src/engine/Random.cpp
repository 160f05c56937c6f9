/*
 * Wraps one shared random stream in a mutex, so calls from several threads cannot corrupt its
 * state; which thread gets which number still depends on timing. The stream is built and
 * clock-seeded on first use, even when that use is Seed, which then replaces the clock's seed.
 */
#include "engine/Random.h"

#include <chrono>
#include <mutex>

#include "engine/RandomStream.h"

namespace tw::Random {
namespace {

struct Generator {
    std::mutex mutex;
    RandomStream stream;

    Generator() {
        auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        // Folds the high half of the tick count into the low 32 bits, the part the cast keeps.
        stream.Seed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
    }
};

// A function-level static, so that a random draw made while other statics start up is safe.
Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

}  // namespace

void Seed(uint32_t seed) {
    Generator& generator = TheGenerator();
    std::lock_guard lock(generator.mutex);
    generator.stream.Seed(seed);
}

int Range(int min, int maxExclusive) {
    Generator& generator = TheGenerator();
    std::lock_guard lock(generator.mutex);
    return generator.stream.Range(min, maxExclusive);
}

float Range(float min, float maxInclusive) {
    Generator& generator = TheGenerator();
    std::lock_guard lock(generator.mutex);
    return generator.stream.Range(min, maxInclusive);
}

float Value() {
    Generator& generator = TheGenerator();
    std::lock_guard lock(generator.mutex);
    return generator.stream.Value();
}

}  // namespace tw::Random
