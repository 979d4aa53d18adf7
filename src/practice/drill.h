// Main menu item B: every pair asked until it has been answered right, timed with the clock.
#pragma once

#include <cstdint>

// State
inline std::int32_t startSeconds = 0;   // clock at the start of the pass, seconds since midnight
inline std::int32_t endSeconds = 0;     // clock at its end (a day later when midnight passed)
// The values above again (a fresh start; tests begin each case with it).
inline void ResetDrill() {
    startSeconds = 0;
    endSeconds = 0;
}

void DrillUntilRight();
