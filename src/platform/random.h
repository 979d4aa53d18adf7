// The program-wide random number generator (uniform whole numbers 0 .. n - 1).
#pragma once

#include <cstdint>

// State
inline std::uint32_t randomSeed = 0;

void RandSeed(std::uint32_t seed);
// A uniform number in 0 .. n - 1; 0 when n is 0.
std::uint32_t Random(std::uint32_t n);
