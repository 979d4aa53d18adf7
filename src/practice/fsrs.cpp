// FSRS-6's formulas with the default weights, and the review mode's due days built on them.
#include "practice/fsrs.h"

#include <algorithm>
#include <cmath>

namespace {

const std::array<double, 21>& w = DefaultWeights;

// The forgetting curve's decay and the factor that makes R(S, S) = 0.9.
const double curveDecay = -DefaultWeights[20];
// With w20 = 0.1542 this is 0.9^(-6.485) - 1, about 0.980; at t = S the two powers cancel and
// leave 0.9.
const double curveFactor = std::pow(0.9, 1.0 / curveDecay) - 1.0;

// Grades index the weights: anything outside 1 .. 4 is taken as the nearest grade.
int KnownGrade(int grade) { return std::clamp(grade, GradeAgain, GradeEasy); }

// The lower bound above 0 keeps the division in Retrievability and the negative powers of
// stability finite.
double ClampStability(double stability) {
    return std::clamp(stability, MinStability, MaxStability);
}

double ClampDifficulty(double difficulty) {
    return std::clamp(difficulty, MinDifficulty, MaxDifficulty);
}

// w4 - e^(w5 (grade - 1)) + 1 before clamping: mean reversion pulls toward this raw value.
double RawInitialDifficulty(int grade) {
    // Easy gives 6.4133 - e^2.5002 + 1, about -4.77, far below MinDifficulty, so clamped and raw
    // values differ.
    return w[4] - std::exp(w[5] * (KnownGrade(grade) - 1)) + 1.0;
}

}  // namespace

double Retrievability(double elapsedDays, double stability) {
    const double t = std::max(elapsedDays, 0.0);
    return std::pow(1.0 + curveFactor * t / ClampStability(stability), curveDecay);
}

double IntervalForRetention(double stability, double retention) {
    // At a retention of 0.9 the bracket equals curveFactor, and the interval is the stability
    // itself.
    return stability / curveFactor * (std::pow(retention, 1.0 / curveDecay) - 1.0);
}

int NextIntervalDays(double stability, double retention) {
    // Clamped before rounding, so the result fits an int; a stability of 0.212 at 0.90 becomes 1
    // day.
    const double days = std::clamp(IntervalForRetention(stability, retention), 1.0, MaxStability);
    return static_cast<int>(std::lround(days));
}

double InitialStability(int grade) { return ClampStability(w[KnownGrade(grade) - 1]); }

double InitialDifficulty(int grade) { return ClampDifficulty(RawInitialDifficulty(grade)); }

double NextDifficulty(double difficulty, int grade) {
    // Good changes nothing, Again adds 6.04, Hard adds 3.02 and Easy takes 3.02 off, before
    // damping.
    const double change = -w[6] * (KnownGrade(grade) - 3);
    const double damped = difficulty + change * (10.0 - difficulty) / 9.0;
    // From difficulty 5, Again is damped to 8.35, and the pull toward -4.77 leaves 8.34.
    const double reverted = w[7] * RawInitialDifficulty(GradeEasy) + (1.0 - w[7]) * damped;
    return ClampDifficulty(reverted);
}

double StabilityAfterRecall(double stability, double difficulty, double r, int grade) {
    const double hardPenalty = grade == GradeHard ? w[15] : 1.0;
    const double easyBonus = grade == GradeEasy ? w[16] : 1.0;
    // No factor is negative while difficulty is at most 10 and r at most 1, so even Hard never
    // lowers stability. Good at S = 10, difficulty 5, r = 0.9 has growth 2.2 and gives about 32
    // days.
    const double growth = std::exp(w[8]) * (11.0 - difficulty) * std::pow(stability, -w[9]) *
                          (std::exp(w[10] * (1.0 - r)) - 1.0) * hardPenalty * easyBonus;
    return stability * (growth + 1.0);
}

double StabilityAfterLapse(double stability, double difficulty, double r) {
    // For S = 10, difficulty 5 and r = 0.9 this is about 1.39, well under the cap of 9.52.
    const double relearnt = w[11] * std::pow(difficulty, -w[12]) *
                            (std::pow(stability + 1.0, w[13]) - 1.0) *
                            std::exp(w[14] * (1.0 - r));
    return std::min(relearnt, stability / std::exp(w[17] * w[18]));
}

double SameDayStability(double stability, int grade) {
    grade = KnownGrade(grade);
    double factor = std::exp(w[17] * (grade - 3 + w[18])) * std::pow(stability, -w[19]);
    // Good at S = 2.3065 has a factor of about 0.994, which is raised to 1; Again keeps its factor
    // below 1.
    if (grade >= GradeHard) factor = std::max(factor, 1.0);
    return stability * factor;
}

MemoryState FirstReview(int grade) { return {InitialStability(grade), InitialDifficulty(grade)}; }

MemoryState NextReview(const MemoryState& state, double elapsedDays, int grade) {
    const double s = ClampStability(state.stability);
    const double d = ClampDifficulty(state.difficulty);
    double next;
    // ScheduleAnswer passes whole days, so this takes the same day and also a negative count from
    // a clock set back.
    if (elapsedDays < 1.0) {
        next = SameDayStability(s, grade);
    } else {
        const double r = Retrievability(elapsedDays, s);
        next = grade == GradeAgain ? StabilityAfterLapse(s, d, r)
                                   : StabilityAfterRecall(s, d, r, grade);
    }
    return {ClampStability(next), NextDifficulty(d, grade)};
}

PairSchedule ScheduleAnswer(const PairSchedule& before, std::int32_t today, int grade,
                            double retention) {
    // Stored stabilities are clamped to at least MinStability, so an answered pair is never taken
    // for new.
    const bool isNew = before.memory.stability <= 0.0;
    PairSchedule after;
    after.memory = isNew ? FirstReview(grade)
                         : NextReview(before.memory, today - before.lastDay, grade);
    after.lastDay = today;
    after.dueDay = grade == GradeAgain
                       ? today + 1
                       : today + NextIntervalDays(after.memory.stability, retention);
    // Wrong on day 100 means due 101; if that left a stability of 3.75, Good the same day would
    // give 104, and the minimum keeps 101. New pairs are left out because their dueDay of 0 would
    // win.
    if (!isNew && today <= before.lastDay) after.dueDay = std::min(after.dueDay, before.dueDay);
    return after;
}
