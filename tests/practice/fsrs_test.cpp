// Tests of the FSRS-6 model against the reference implementation's own test values, and of the
// review mode's due days built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "practice/fsrs.h"

namespace {

// The reference values below are those of the open-spaced-repetition project's fsrs-rs crate
// for FSRS-6 with its default weights, each case naming the crate test it comes from. The crate
// computes in 32-bit floats and prints 8 significant digits, so a value is compared to 1e-5 of
// its size (and to 1e-5 absolute below 1).
void ExpectNear(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-5 * std::max(1.0, std::fabs(expected)));
}

struct CurveCase {
    double elapsedDays;
    double stability;
    double retrievability;
};
const CurveCase curveCases[] = {
    // from model_v6.rs, test_power_forgetting_curve
    // t    S     R
    {0.0, 1.0, 1.0},
    {1.0, 2.0, 0.9403443},
    {2.0, 3.0, 0.9253786},
    {3.0, 4.0, 0.9185229},
    {4.0, 4.0, 0.9},   // after S days recall is down to 90 %: what stability means
    {5.0, 2.0, 0.8261359},
};

TEST(Fsrs, RetrievabilityFollowsThePowerCurve) {
    for (const CurveCase& c : curveCases) {
        SCOPED_TRACE(c.elapsedDays);
        ExpectNear(Retrievability(c.elapsedDays, c.stability), c.retrievability);
    }
}

TEST(Fsrs, AClockSetBackCountsAsNoTimeGone) {
    EXPECT_EQ(Retrievability(-3.0, 0.5), 1.0);
    EXPECT_EQ(Retrievability(-1e9, 10.0), 1.0);
}

struct IntervalCase {
    double retention;
    double days;
};
const IntervalCase intervalCases[] = {
    // from inference.rs, test_next_interval: stability 1, rounded, at least 1
    {0.1, 3116766}, {0.2, 34793}, {0.3, 2508}, {0.4, 387}, {0.5, 90},
    {0.6, 27},      {0.7, 9},     {0.8, 3},    {0.9, 1},   {1.0, 1},
};

TEST(Fsrs, TheIntervalForARetentionIsTheCurvesInverse) {
    for (const IntervalCase& c : intervalCases) {
        SCOPED_TRACE(c.retention);
        const double days = std::max(1.0, std::round(IntervalForRetention(1.0, c.retention)));
        EXPECT_NEAR(days, c.days, 1e-5 * c.days);
    }
    // model_v6.rs, test_next_interval_scalar_is_fractional: not rounded, S itself at 0.9
    EXPECT_NEAR(IntervalForRetention(121.01552, 0.9), 121.01551, 1e-4);
    for (double retention : {MinRetention, 0.8, DefaultRetention, MaxRetention}) {
        SCOPED_TRACE(retention);
        ExpectNear(Retrievability(IntervalForRetention(17.5, retention), 17.5), retention);
    }
}

struct WholeDaysCase {
    double stability;
    double retention;
    int days;
};
const WholeDaysCase wholeDaysCases[] = {
    // S        r      days
    {2.3065, 0.90, 2},       // a first right answer at the default retention
    {2.6, 0.90, 3},          // rounded, not cut off
    {0.212, 0.90, 1},        // never less than a day
    {2.3065, 0.97, 1},       // a high retention asks sooner, still a day at the least
    {36500.0, 0.70, 36500},  // never more than a hundred years
    {1.0, 0.1, 36500},
};

TEST(Fsrs, NextIntervalsAreWholeDaysFromOneDayToAHundredYears) {
    for (const WholeDaysCase& c : wholeDaysCases) {
        SCOPED_TRACE(c.stability);
        SCOPED_TRACE(c.retention);
        EXPECT_EQ(NextIntervalDays(c.stability, c.retention), c.days);
    }
}

TEST(Fsrs, ALowerRetentionWaitsLonger) {
    double previous = 0.0;
    for (double retention : {MaxRetention, DefaultRetention, 0.8, MinRetention}) {
        SCOPED_TRACE(retention);
        const double days = IntervalForRetention(10.0, retention);
        EXPECT_GT(days, previous);
        previous = days;
    }
}

TEST(Fsrs, FirstAnswersStartFromTheInitialWeights) {
    for (int grade = GradeAgain; grade <= GradeEasy; ++grade) {
        SCOPED_TRACE(grade);
        EXPECT_EQ(FirstReview(grade).stability, DefaultWeights[grade - 1]);
    }
    // from model_v6.rs, test_init_difficulty: w4 - e^(w5 (G - 1)) + 1, then clamped to 1 .. 10
    ExpectNear(FirstReview(GradeAgain).difficulty, 6.4133);
    ExpectNear(FirstReview(GradeHard).difficulty, 6.4133 - std::exp(0.8334) + 1.0);
    ExpectNear(FirstReview(GradeGood).difficulty, 6.4133 - std::exp(2 * 0.8334) + 1.0);
    EXPECT_EQ(FirstReview(GradeEasy).difficulty, MinDifficulty);   // -4.77 before the clamp
}

TEST(Fsrs, NextDifficultyIsDampedAndPulledBack) {
    // from model_v6.rs, test_next_difficulty: difficulty 5, after mean reversion
    const double expected[] = {8.341763, 6.6659956, 4.990228, 3.3144615};
    for (int grade = GradeAgain; grade <= GradeEasy; ++grade) {
        SCOPED_TRACE(grade);
        ExpectNear(NextDifficulty(5.0, grade), expected[grade - 1]);
    }
    double difficulty = 9.9;
    for (int lapse = 0; lapse < 50; ++lapse) difficulty = NextDifficulty(difficulty, GradeAgain);
    EXPECT_LE(difficulty, MaxDifficulty);
    EXPECT_GT(difficulty, 9.9);
    difficulty = 1.1;
    for (int answer = 0; answer < 50; ++answer) difficulty = NextDifficulty(difficulty, GradeEasy);
    EXPECT_EQ(difficulty, MinDifficulty);
}

struct StabilityCase {
    double difficulty;
    double r;
    int grade;
    double afterRecall;
    double afterLapse;
    double sameDay;
};
const StabilityCase stabilityCases[] = {
    // from model_v6.rs, test_next_stability: stability 5
    // D    R    grade       recall      lapse       same day
    {1.0, 0.9, GradeAgain, 25.602541, 1.0525396, 1.596818},
    {2.0, 0.8, GradeHard, 28.226582, 1.1894329, 5.0},   // a same-day Hard keeps S
    {3.0, 0.7, GradeGood, 58.656002, 1.3680838, 5.0},
    {4.0, 0.6, GradeEasy, 127.226685, 1.584989, 8.12961},
};

TEST(Fsrs, StabilityAfterRecallLapseAndOnTheSameDay) {
    for (const StabilityCase& c : stabilityCases) {
        SCOPED_TRACE(c.grade);
        ExpectNear(StabilityAfterRecall(5.0, c.difficulty, c.r, c.grade), c.afterRecall);
        ExpectNear(StabilityAfterLapse(5.0, c.difficulty, c.r), c.afterLapse);
        ExpectNear(SameDayStability(5.0, c.grade), c.sameDay);
    }
}

TEST(Fsrs, ALapseNeverLeavesMoreThanAWrongAndARightAnswerOnOneDay) {
    // A pair hardly ever forgotten: the relearnt stability alone would exceed the old one.
    const double bound = 0.3 / std::exp(DefaultWeights[17] * DefaultWeights[18]);
    EXPECT_DOUBLE_EQ(StabilityAfterLapse(0.3, 1.0, 0.0), bound);
    EXPECT_LT(StabilityAfterLapse(300.0, 5.0, 0.9), 300.0);
}

TEST(Fsrs, AnAnswerWithinADayUsesTheSameDayRule) {
    const MemoryState state{5.0, 5.0};
    ExpectNear(NextReview(state, 0.0, GradeAgain).stability, 1.596818);
    ExpectNear(NextReview(state, 0.5, GradeAgain).stability, 1.596818);
    // a day later: a lapse
    ExpectNear(NextReview(state, 1.0, GradeAgain).stability,
               StabilityAfterLapse(5.0, 5.0, Retrievability(1.0, 5.0)));
    ExpectNear(NextReview(state, -2.0, GradeEasy).stability, 8.12961);
}

struct SequenceCase {
    int grade;
    double elapsedDays;
    double stability;
    double difficulty;
};
const SequenceCase twoAnswerCases[] = {
    // from model_v6.rs, test_forward: a first answer, then the same grade after 1 or 2 days
    // grade      days  S            D
    {GradeAgain, 1.0, 0.10088589, 8.806304},
    {GradeHard, 1.0, 3.2494123, 6.7404594},
    {GradeGood, 1.0, 7.3153, 2.1112142},
    {GradeEasy, 1.0, 18.014914, 1.0},
    {GradeAgain, 2.0, 0.112798266, 8.806304},
    {GradeHard, 2.0, 4.4694576, 6.7404594},
};

TEST(Fsrs, TwoAnswersGiveTheReferenceMemoryState) {
    for (const SequenceCase& c : twoAnswerCases) {
        SCOPED_TRACE(c.grade);
        SCOPED_TRACE(c.elapsedDays);
        const MemoryState state = NextReview(FirstReview(c.grade), c.elapsedDays, c.grade);
        ExpectNear(state.stability, c.stability);
        ExpectNear(state.difficulty, c.difficulty);
    }
}

TEST(Fsrs, ALongerHistoryGivesTheReferenceMemoryState) {
    // from inference.rs, test_memory_state: Again, then Good the same day and after 1, 3, 8
    // and 21 days
    MemoryState state = FirstReview(GradeAgain);
    for (double days : {0.0, 1.0, 3.0, 8.0, 21.0}) state = NextReview(state, days, GradeGood);
    ExpectNear(state.stability, 53.62691);
    ExpectNear(state.difficulty, 6.3574867);
}

// The review mode's policy, day by day. A due day of 0 is not checked.
struct AnswerStep {
    std::int32_t day;
    int grade;
    std::int32_t dueDay;
};
struct PolicyCase {
    const char* what;
    double retention;
    AnswerStep steps[4];
    int stepCount;
};
const PolicyCase policyCases[] = {
    // S0(Good) = w2 = 2.3065 days, and at 0.90 an interval is the stability itself
    {"a new pair answered right waits its initial stability", DefaultRetention,
     {{100, GradeGood, 102}}, 1},
    {"a near miss on a new pair: S0(Hard) = w1 = 1.29 days", DefaultRetention,
     {{100, GradeHard, 101}}, 1},
    {"a new pair answered wrong is due the next day", DefaultRetention,
     {{100, GradeAgain, 101}}, 1},
    {"wrong, then right in the same review: still due tomorrow", DefaultRetention,
     {{100, GradeAgain, 101}, {100, GradeGood, 101}}, 2},
    {"a pair known for long, then forgotten: due the next day", DefaultRetention,
     {{0, GradeGood, 0}, {2, GradeGood, 0}, {30, GradeGood, 0}, {400, GradeAgain, 401}}, 4},
    {"right twice on one day: the second answer does not postpone it", DefaultRetention,
     {{5, GradeGood, 7}, {5, GradeGood, 7}}, 2},
    {"at 0.97 a new pair would be due in half a day: the next day", MaxRetention,
     {{0, GradeGood, 1}}, 1},
};

TEST(Fsrs, ScheduleAnswerSetsTheDueDay) {
    for (const PolicyCase& c : policyCases) {
        SCOPED_TRACE(c.what);
        PairSchedule schedule;
        for (int i = 0; i < c.stepCount; ++i) {
            SCOPED_TRACE(i);
            const AnswerStep& step = c.steps[i];
            schedule = ScheduleAnswer(schedule, step.day, step.grade, c.retention);
            EXPECT_EQ(schedule.lastDay, step.day);
            if (step.dueDay != 0) {
                EXPECT_EQ(schedule.dueDay, step.dueDay);
            }
        }
    }
}

TEST(Fsrs, EachRightAnswerOnTimeWaitsLongerThanTheLastUpToAHundredYears) {
    for (double retention : {MinRetention, DefaultRetention, MaxRetention}) {
        SCOPED_TRACE(retention);
        PairSchedule schedule = ScheduleAnswer(PairSchedule{}, 0, GradeGood, retention);
        std::int32_t interval = schedule.dueDay - schedule.lastDay;
        for (int answer = 0; answer < 8; ++answer) {
            schedule = ScheduleAnswer(schedule, schedule.dueDay, GradeGood, retention);
            const std::int32_t next = schedule.dueDay - schedule.lastDay;
            EXPECT_TRUE(next > interval || next == MaxStability) << next;
            interval = schedule.dueDay - schedule.lastDay;
        }
    }
}

TEST(Fsrs, ScheduleAnswerUpdatesTheMemoryAsTheModelDoes) {
    PairSchedule schedule = ScheduleAnswer(PairSchedule{}, 10, GradeAgain, DefaultRetention);
    for (std::int32_t day : {10, 11, 14, 22, 43}) {
        schedule = ScheduleAnswer(schedule, day, GradeGood, DefaultRetention);
    }
    ExpectNear(schedule.memory.stability, 53.62691);   // inference.rs, test_memory_state
    ExpectNear(schedule.memory.difficulty, 6.3574867);
}

TEST(Fsrs, AClockSetBackStillGivesADueDayAfterToday) {
    PairSchedule schedule = ScheduleAnswer(PairSchedule{}, 500, GradeGood, DefaultRetention);
    schedule = ScheduleAnswer(schedule, 400, GradeGood, DefaultRetention);
    EXPECT_TRUE(std::isfinite(schedule.memory.stability));
    EXPECT_GT(schedule.dueDay, 400);
    EXPECT_LE(schedule.dueDay, 502);
}

}  // namespace
