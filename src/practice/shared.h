// What the practice modes share: the direction choice, the lifelong totals in TOTGOED.DAT, the
// counts of a series, the per-entry done flags and the writing of scores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/reviewmemory.h"

// Practice directions: which side of a pair is shown and which must be typed.
inline constexpr std::uint8_t TranslationToForeign = 1;   // translation shown, foreign word typed
inline constexpr std::uint8_t ForeignToTranslation = 2;   // foreign word shown, translation typed
inline constexpr std::uint8_t MixedDirection = 3;         // each question gets 1 or 2 at random

// The lifelong counters of TOTGOED.DAT (4 bytes each, little-endian, in this order).
struct TotalsRecord {
    std::int32_t questionsAsked = 0;   // every question the question modes asked
    std::int32_t answersRight = 0;     // every right answer among them
};

// What a question mode holds from its start to its end.
struct PracticeSession {
    std::uint8_t chosenDirection = TranslationToForeign;   // 1, 2 or 3, chosen at the start
    TotalsRecord totals;        // the lifelong counters in memory, written when the mode is left normally
    TotalsRecord loaded;        // the counters as TOTGOED.DAT held them at the start
    TotalsRecord beforeRound;   // the counters before the running series or pass, kept at a stop
    ReviewMemory reviews;       // what the trainer keeps of the learner; every answer goes into it
};

// The counts of a marked series, or of a pass of the drill or single pass: the mode owns them
// and hands them to its status panel and its report.
struct SeriesCounts {
    std::uint16_t length = 0;   // questions of the series, or of the pass (every pair per direction)
    std::uint16_t asked = 0;    // questions asked and answered so far
    std::uint16_t right = 0;    // right answers among them
};

// One question to ask: the entry (1..entryCount) and the direction it is asked in (1 or 2).
struct PickedQuestion {
    std::uint16_t entry = 1;
    std::uint8_t direction = TranslationToForeign;
};

// Per direction (index direction - 1) and entry number: 1 once the pair is done in the pass.
// On the heap: both directions of the largest list are more than the browser build's stack.
using DoneFlags = std::array<std::vector<std::uint8_t>, 2>;

// State
inline bool shortTotalsReported = false;     // a damaged TOTGOED.DAT has been told in this run
inline bool totalsNotKeptReported = false;   // that TOTGOED.DAT cannot be written here has been told
// The values above again (a fresh start; tests begin each case with it).
inline void ResetPracticeState() {
    shortTotalsReported = false;
    totalsNotKeptReported = false;
}

// The direction menu; there is no way to cancel it.
std::uint8_t ChoosePracticeDirection();
// Reads TOTGOED.DAT, creating it with both counters 0 when it cannot be opened. A damaged
// (short) one is told and kept as TOTGOED.BAK, and a new one begun. Where the file can be neither
// made nor written, that the totals are not kept is told once a run and the counters start at 0.
TotalsRecord LoadPracticeTotals();
// Writes TOTGOED.DAT anew (in place where it cannot be replaced) and releases the list; a file
// that cannot be written is passed over, told once a run.
void SavePracticeTotals(const TotalsRecord& totals);
// Leaving a mode through the stop question: the totals as they stood before the interrupted
// series or pass (finished) are kept, TOTGOED.DAT written when they differ from the loaded ones,
// and the list is released.
void SaveFinishedTotals(const TotalsRecord& finished, const TotalsRecord& loaded);

// No pair of the first count entries done, in either direction.
void ResetDoneFlags(DoneFlags& done, std::uint16_t count);
// A random entry of 1..count, and the chosen direction or, when mixed, a random one.
PickedQuestion PickAnyQuestion(std::uint16_t count, std::uint8_t chosenDirection);
// A random entry and direction whose done flag is still 0; callers make sure one exists.
PickedQuestion PickUndoneQuestion(const DoneFlags& done, std::uint16_t count, std::uint8_t chosenDirection);

// Scores: the nearest whole number, halves away from zero (12.5 gives 13).
std::int64_t RoundHalfAway(double value);
// A real written with `decimals` decimals, halves away from zero, no leading blanks (3.25: "3.3").
std::string RealText(double value, int decimals);
// numerator / denominator, or 0 when there is nothing to divide by (totals read from a damaged
// file can be 0 or negative, and a score must never come from a division by zero).
double SafeRatio(double numerator, double denominator);
// Message 112, " 1:" and the questions asked per right answer over all practice, two decimals,
// as one line: the drill's and the single pass's report show the same ratio after the label
// (1:0.00 while nothing was ever right).
void WriteLifelongRatioLine(const TotalsRecord& totals);
// Adds one to a lifelong counter, wrapping like the file's 32-bit field instead of overflowing.
void CountOne(std::int32_t& counter);
