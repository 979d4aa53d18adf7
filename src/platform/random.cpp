// The program-wide random generator: a 32-bit linear congruential sequence, scaled to 0 .. n - 1.
#include "platform/random.h"

void RandSeed(std::uint32_t seed) { randomSeed = seed; }

std::uint32_t Random(std::uint32_t n) {
    if (n == 0) return 0;
    randomSeed = randomSeed * 134775813u + 1u;
    // The high bits of the sequence are the well-mixed ones; scaling keeps the result uniform.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(randomSeed) * n) >> 32);
}
