#pragma once
#include <cstdint>

namespace tw {

/// The game's one random generator. Integer ranges exclude the maximum, float ranges include it.
/// The same seed gives the same sequence on every platform and standard library.
namespace Random {

/// Restarts the sequence; without a call the generator is seeded from the clock at start-up.
void Seed(uint32_t seed);
/// A whole number in [min, maxExclusive); min itself when maxExclusive <= min.
int Range(int min, int maxExclusive);
/// A number between min and maxInclusive, both included (also when the bounds are reversed).
float Range(float min, float maxInclusive);
/// A number in [0, 1], both included.
float Value();

}  // namespace Random
}  // namespace tw
