// What the practice modes share: the direction choice, the lifelong totals in TOTGOED.DAT, the
// per-entry done flags and the writing of scores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lists/store.h"

// Practice directions: which side of a pair is shown and which must be typed.
inline constexpr std::uint8_t TranslationToForeign = 1;   // translation shown, foreign word typed
inline constexpr std::uint8_t ForeignToTranslation = 2;   // foreign word shown, translation typed
inline constexpr std::uint8_t MixedDirection = 3;         // each question gets 1 or 2 at random

// The lifelong counters of TOTGOED.DAT (4 bytes each, little-endian, in this order).
struct TotalsRecord {
    std::int32_t questionsAsked = 0;   // every question the question modes asked
    std::int32_t answersRight = 0;     // every right answer among them
};

// One question to ask: the entry (1..entryCount) and the direction it is asked in (1 or 2).
struct PickedQuestion {
    std::uint16_t entry = 1;
    std::uint8_t direction = TranslationToForeign;
};

// State
inline TotalsRecord PracticeTotals{};   // in memory from LoadPracticeTotals to the end of a mode
inline TotalsRecord loadedTotals{};     // what LoadPracticeTotals read, to tell whether they changed
inline bool shortTotalsReported = false;   // a damaged TOTGOED.DAT has been told in this run
// Per direction (index direction - 1) and entry number: 1 once the pair is done in this pass.
inline std::array<std::array<std::uint8_t, maxListEntries + 1>, 2> doneFlags{};
inline std::uint16_t itemsInPass = 0;   // questions a drill or single pass must complete
inline std::uint16_t itemsLeft = 0;     // of them still to complete; the pass ends at 0
inline std::uint16_t passAsked = 0;     // questions asked in the pass, right or wrong
// The values above again (a fresh start; tests begin each case with it).
inline void ResetPracticeState() {
    PracticeTotals = TotalsRecord{};
    loadedTotals = TotalsRecord{};
    shortTotalsReported = false;
    for (auto& flags : doneFlags) flags.fill(0);
    itemsInPass = 0;
    itemsLeft = 0;
    passAsked = 0;
}

// The direction menu; there is no way to cancel it.
std::uint8_t ChoosePracticeDirection();
// Reads TOTGOED.DAT, creating it with both counters 0 when it cannot be opened.
void LoadPracticeTotals();
// Writes TOTGOED.DAT anew and releases the list.
void SavePracticeTotals();
// Leaving a mode through the stop question: the totals as they stood before the interrupted
// series or pass are kept (TOTGOED.DAT written when they differ from the loaded ones), and the
// list is released.
void SaveFinishedTotals(const TotalsRecord& finished);

void ResetDoneFlags(std::uint16_t count);
// A random entry and direction whose done flag is still 0; callers make sure one exists.
PickedQuestion PickUndoneQuestion(std::uint16_t count, std::uint8_t chosenDirection);

// Scores: the nearest whole number, halves away from zero (12.5 gives 13).
std::int64_t RoundHalfAway(double value);
// A real written with `decimals` decimals, halves away from zero, no leading blanks (3.25: "3.3").
std::string RealText(double value, int decimals);
// numerator / denominator, or 0 when there is nothing to divide by (totals read from a damaged
// file can be 0 or negative, and a score must never come from a division by zero).
double SafeRatio(double numerator, double denominator);
// Adds one to a lifelong counter, wrapping like the file's 32-bit field instead of overflowing.
void CountOne(std::int32_t& counter);
