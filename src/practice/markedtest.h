// Main menu item 4: series of random questions with a mark from 1 to 10 and percentages.
#pragma once

#include <cstdint>

// State
inline std::int32_t runAsked = 0;   // questions asked since the mode was entered (all series)
inline std::int32_t runRight = 0;   // right answers among them
inline double mark = 10.0;          // mark of the current series: 10 less a penalty per wrong answer
inline double penalty = 1.0;        // 9 / seriesLength, fixed for the series
// The values above again (a fresh start; tests begin each case with it).
inline void ResetMarkedTest() {
    runAsked = 0;
    runRight = 0;
    mark = 10.0;
    penalty = 1.0;
}

void MarkedTest();
