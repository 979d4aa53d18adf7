// The FSRS-6 memory model with its published default weights, and the review mode's policy on
// top of it: the day a pair in one direction is due again after an answer.
#pragma once

#include <array>
#include <cstdint>

// Grades of an answer, numbered as the model numbers them.
inline constexpr int GradeAgain = 1;   // wrong
inline constexpr int GradeHard = 2;    // a near miss
inline constexpr int GradeGood = 3;    // right
inline constexpr int GradeEasy = 4;    // the model has it; the trainer's answers never earn it

// FSRS-6's default weights w0 .. w20 as the open-spaced-repetition project publishes them (its
// fsrs-rs crate, FSRS6_DEFAULT_PARAMETERS), fitted to the reviews of many learners. w0..w3 are
// the first stabilities by grade, w4..w7 difficulty, w8..w10 recall, w11..w14 lapse, w15 and
// w16 the Hard and Easy factors, w17..w19 answers on the same day, w20 the forgetting curve.
inline constexpr std::array<double, 21> DefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};

// The share of due pairs the learner should still know when asked, and the range it may be set
// in: below 0.70 too much is forgotten, above 0.97 the reviews multiply for little gain.
inline constexpr double DefaultRetention = 0.90;
inline constexpr double MinRetention = 0.70;
inline constexpr double MaxRetention = 0.97;

// The model's bounds (as the crate keeps them): stability in days, difficulty 1 (easy) .. 10.
inline constexpr double MinStability = 0.001;
inline constexpr double MaxStability = 36500.0;   // a hundred years; also the longest interval
inline constexpr double MinDifficulty = 1.0;
inline constexpr double MaxDifficulty = 10.0;

// What the model knows of one pair in one direction.
struct MemoryState {
    double stability = 0.0;    // days until recall falls to 90 %; 0 while the pair is new
    double difficulty = 0.0;   // MinDifficulty .. MaxDifficulty once answered
};

// The chance of recall `elapsedDays` after the last answer: (1 + f t / S)^-w20 with
// f = 0.9^(-1/w20) - 1, so that it is 0.9 when t equals S. A negative elapsed time (a clock set
// back) counts as none.
double Retrievability(double elapsedDays, double stability);
// The days after which Retrievability falls to `retention` (its inverse), not rounded.
double IntervalForRetention(double stability, double retention);
// IntervalForRetention rounded to whole days, at least 1 and at most MaxStability.
int NextIntervalDays(double stability, double retention);

// The parts of an answer's effect, each as FSRS-6 defines it.
double InitialStability(int grade);    // w[grade - 1]
double InitialDifficulty(int grade);   // w4 - e^(w5 (grade - 1)) + 1, in 1 .. 10
// The change by grade, damped as difficulty nears 10, then a pull of w7 toward the difficulty a
// first Easy gives (unclamped, as the model fits it); in 1 .. 10.
double NextDifficulty(double difficulty, int grade);
// After a right answer (Hard, Good or Easy) at recall chance `r`.
double StabilityAfterRecall(double stability, double difficulty, double r, int grade);
// After a wrong answer at recall chance `r`; never above stability / e^(w17 w18), what a wrong
// answer and a right one on the same day would leave.
double StabilityAfterLapse(double stability, double difficulty, double r);
// After an answer on the day of the previous one: S e^(w17 (grade - 3 + w18)) S^-w19, where a
// right answer (Hard included, as the crate's current model and tests have it) never lowers it.
double SameDayStability(double stability, int grade);

// The memory state after the first answer of a new pair.
MemoryState FirstReview(int grade);
// The memory state after an answer `elapsedDays` after the previous one; less than a day uses
// the same-day rule.
MemoryState NextReview(const MemoryState& state, double elapsedDays, int grade);

// The review mode's schedule of one pair in one direction, in day numbers (days as the review
// mode counts them, starting at 4:00 local time).
struct PairSchedule {
    MemoryState memory;          // stability 0: a new pair, never answered
    std::int32_t lastDay = 0;    // the day of the last answer
    std::int32_t dueDay = 0;     // the first day it is asked again
};

// The schedule after an answer given on `today`. No learning steps: a right answer is due after
// the whole days the new stability lasts at `retention` (a new pair answered right: w2, 2.3
// days, so 2 days at 0.90); a wrong answer is due the next day. A further answer on the same day
// never moves the due day later, so a pair answered wrong and then right in one review is still
// due tomorrow.
PairSchedule ScheduleAnswer(const PairSchedule& before, std::int32_t today, int grade,
                            double retention);
