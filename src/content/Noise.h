#pragma once
#include <cstdint>

namespace tw {

/// Deterministic noise for textures and scattered details: the same inputs give the same values on
/// every run and every machine, so generated pictures never change between launches.
namespace Noise {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
/// A hash as a number in [0, 1).
float Unit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
/// Smooth value noise in [0, 1] with features about one unit apart. With a `period` above 0 it
/// repeats every `period` units along x, for pictures that tile side by side.
float Value(float x, float y, std::uint32_t seed, int period = 0);
/// A few octaves of value noise, in [0, 1]; repeats along x like Value.
float Fractal(float x, float y, std::uint32_t seed, int octaves = 4, int period = 0);
/// A seed from a text (a code name, a theme name).
std::uint32_t SeedOf(const char* text);

}  // namespace Noise
}  // namespace tw
