#pragma once
#include <cstdint>
#include <random>

namespace tw {

/// A seeded random sequence with the engine's range rules (integer ranges exclude the maximum, float
/// ranges include it). The same seed gives the same numbers on every platform and standard library,
/// because the mapping from raw bits to ranges is our own, not a standard distribution's.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed) {
        m_engine.seed(seed);
        m_seed = seed;
    }
    uint32_t seed() const { return m_seed; }

    uint32_t Next() { return static_cast<uint32_t>(m_engine()); }
    /// A whole number in [min, maxExclusive); min itself when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    /// A number between min and maxInclusive, both included (also when the bounds are reversed).
    float Range(float min, float maxInclusive);
    /// A number in [0, 1], both included.
    float Value();

private:
    uint32_t Below(uint32_t span);

    std::mt19937 m_engine;
    uint32_t m_seed = 0;
};

}  // namespace tw
