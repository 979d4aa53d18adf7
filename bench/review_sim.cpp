// Five years of a simulated learner under each scheduling policy: the answers a day each asks
// and the pairs the learner still knows at the end. Prints a Markdown table; with --series FILE
// it also writes the week-by-week course for scripts/plot-review-sim.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "practice/fsrs.h"

namespace {

constexpr int pairCount = 10000;
constexpr int newPerDay = 10;
constexpr std::int32_t dayCount = 1825;      // five years
constexpr double rightSeconds = 10.0;        // the time a right answer takes
constexpr double wrongSeconds = 20.0;        // a wrong one, with reading the right answer
constexpr std::uint64_t learnerSeed = 2024;  // one learner, the same for every policy
// The chance that the first answer of a pair never seen is wrong: the share of Again among
// first answers in the fsrs-rs simulator's defaults (first_rating_prob).
constexpr double firstWrongChance = 0.24;

// The policies compared. ORDER: policyNames follows it.
enum class Policy { fsrs90, fsrs80, sm2, leitner, vocage, fixed7 };
constexpr std::array<Policy, 6> policies = {Policy::fsrs90, Policy::fsrs80, Policy::sm2,
                                            Policy::leitner, Policy::vocage, Policy::fixed7};
constexpr std::array<const char*, 6> policyNames = {
    "FSRS-6 at 0.90", "FSRS-6 at 0.80", "SM-2", "Leitner (Parley's boxes)", "vocage's decks",
    "every 7 days"};

// Parley's Leitner boxes and vocage's decks, in days.
constexpr std::array<int, 7> parleyBoxDays = {1, 2, 4, 7, 14, 30, 60};
constexpr std::array<int, 6> vocageDeckDays = {0, 1, 7, 30, 90, 360};

// One pair: the learner's true memory of it and what the policy keeps.
struct SimPair {
    MemoryState memory;           // the learner's, updated by FSRS-6 with every answer
    std::int32_t lastDay = 0;     // the day of the learner's last answer
    std::uint32_t draws = 0;      // answers drawn so far: the index into the pair's random stream
    std::int32_t dueDay = 0;      // the day the policy asks it next
    PairSchedule fsrs;            // FSRS-6 policies
    double ease = 2.5;            // SM-2's E-factor
    int repetitions = 0;          // SM-2's right answers in a row
    int interval = 0;             // SM-2's last interval in days
    int box = -1;                 // the Leitner box or vocage deck; -1 before the first answer
};

struct PolicyResult {
    double answers = 0;           // every answer, repeats included
    double lastYearAnswers = 0;   // of them in the last 365 days
    double seconds = 0;
    double remembered = 0;        // sum of recall chances over the introduced pairs at the end
    std::vector<double> weeklyAnswers;      // per week: answers a day
    std::vector<double> weeklyRemembered;   // per week: sum of recall chances at its end
};

// A uniform number in [0, 1) that depends only on the pair and which of its answers it is, so
// every policy meets the same learner: SplitMix64 over the three numbers.
double LearnerDraw(int pair, std::uint32_t draw) {
    const std::uint64_t key = static_cast<std::uint64_t>(pair) << 32 | draw;
    std::uint64_t z = learnerSeed + 0x9E3779B97F4A7C15ULL * (key + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

// The day the policy asks the pair again after an answer on `today`. `repeat` is the second,
// always right, asking of a pair answered wrong earlier in the same review.
std::int32_t NextDueDay(Policy policy, SimPair& pair, std::int32_t today, bool right,
                        bool repeat) {
    switch (policy) {
    case Policy::fsrs90:
    case Policy::fsrs80:
        pair.fsrs = ScheduleAnswer(pair.fsrs, today, right ? GradeGood : GradeAgain,
                                   policy == Policy::fsrs90 ? 0.90 : 0.80);
        return pair.fsrs.dueDay;
    case Policy::sm2: {
        // SuperMemo 2: a right answer is quality 4, a wrong one 1, which starts the intervals
        // anew and keeps the E-factor; the repeat of a wrong answer schedules nothing.
        if (repeat) return pair.dueDay;
        if (!right) {
            pair.repetitions = 0;
            pair.interval = 1;
            return today + 1;
        }
        const int quality = 4;
        if (pair.repetitions == 0)
            pair.interval = 1;
        else if (pair.repetitions == 1)
            pair.interval = 6;
        else
            pair.interval = static_cast<int>(std::lround(pair.interval * pair.ease));
        ++pair.repetitions;
        const int miss = 5 - quality;
        pair.ease = std::max(1.3, pair.ease + 0.1 - miss * (0.08 + miss * 0.02));
        return today + pair.interval;
    }
    case Policy::leitner:
        if (repeat) return pair.dueDay;
        pair.box = right ? std::min(pair.box + 1, static_cast<int>(parleyBoxDays.size()) - 1) : 0;
        return today + parleyBoxDays[pair.box];
    case Policy::vocage: {
        // A new pair starts in deck 0; a wrong answer sends it back there, due at once, so the
        // repeat in the same review moves it on to deck 1.
        const int deck = std::max(pair.box, 0);
        pair.box = right ? std::min(deck + 1, static_cast<int>(vocageDeckDays.size()) - 1) : 0;
        return today + vocageDeckDays[pair.box];
    }
    case Policy::fixed7:
        return repeat ? pair.dueDay : today + 7;
    }
    return today + 1;
}

void CountAnswer(PolicyResult& result, std::int32_t today, bool right) {
    result.answers += 1;
    result.seconds += right ? rightSeconds : wrongSeconds;
    if (today >= dayCount - 365) result.lastYearAnswers += 1;
}

// One asking of a due or new pair: the learner answers, the policy schedules. A wrong answer is
// asked once more before the review ends; right after the answer was shown the learner knows it.
void AskPair(Policy policy, SimPair& pair, int index, std::int32_t today, PolicyResult& result) {
    const bool isNew = pair.draws == 0;
    const double chance = isNew ? 1.0 - firstWrongChance
                                : Retrievability(today - pair.lastDay, pair.memory.stability);
    const bool right = LearnerDraw(index, pair.draws++) < chance;
    const int grade = right ? GradeGood : GradeAgain;
    pair.memory =
        isNew ? FirstReview(grade) : NextReview(pair.memory, today - pair.lastDay, grade);
    pair.lastDay = today;
    pair.dueDay = NextDueDay(policy, pair, today, right, false);
    CountAnswer(result, today, right);
    if (right) return;
    pair.memory = NextReview(pair.memory, 0.0, GradeGood);
    pair.dueDay = NextDueDay(policy, pair, today, true, true);
    CountAnswer(result, today, true);
}

double Remembered(const std::vector<SimPair>& pairs, int introduced, std::int32_t day) {
    double sum = 0;
    for (int i = 0; i < introduced; ++i)
        sum += Retrievability(day - pairs[i].lastDay, pairs[i].memory.stability);
    return sum;
}

PolicyResult Simulate(Policy policy) {
    PolicyResult result;
    std::vector<SimPair> pairs(pairCount);
    int introduced = 0;
    double weekAnswers = 0;
    for (std::int32_t today = 0; today < dayCount; ++today) {
        const double before = result.answers;
        for (int i = 0; i < introduced; ++i)
            if (pairs[i].dueDay <= today) AskPair(policy, pairs[i], i, today, result);
        for (int n = 0; n < newPerDay && introduced < pairCount; ++n, ++introduced)
            AskPair(policy, pairs[introduced], introduced, today, result);
        weekAnswers += result.answers - before;
        if (today % 7 == 6) {
            result.weeklyAnswers.push_back(weekAnswers / 7);
            result.weeklyRemembered.push_back(Remembered(pairs, introduced, today + 1));
            weekAnswers = 0;
        }
    }
    result.remembered = Remembered(pairs, introduced, dayCount);
    return result;
}

// Week, then per policy the answers a day of that week and the pairs remembered at its end;
// the heading row names the policy over both its columns, for the plot's key.
bool WriteSeries(const char* path, const std::vector<PolicyResult>& results) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return false;
    std::fprintf(out, "week");
    for (const char* name : policyNames) std::fprintf(out, "\t%s\t%s", name, name);
    std::fprintf(out, "\n");
    for (std::size_t week = 0; week < results[0].weeklyAnswers.size(); ++week) {
        std::fprintf(out, "%zu", week + 1);
        for (const PolicyResult& r : results)
            std::fprintf(out, "\t%.2f\t%.1f", r.weeklyAnswers[week], r.weeklyRemembered[week]);
        std::fprintf(out, "\n");
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* seriesPath = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--series") == 0) {
        seriesPath = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--series FILE]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<PolicyResult> results;
    for (Policy policy : policies) results.push_back(Simulate(policy));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    std::printf("%d pairs, %d new a day, %d days; %.0f s a right answer, %.0f s a wrong one\n\n",
                pairCount, newPerDay, dayCount, rightSeconds, wrongSeconds);
    std::printf("| policy | reviews a day | in the last year | hours of review | pairs remembered "
                "at the end | remembered per hour of review |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PolicyResult& r = results[i];
        const double hours = r.seconds / 3600;
        std::printf("| %s | %.1f | %.1f | %.0f | %.0f | %.2f |\n", policyNames[i],
                    r.answers / dayCount, r.lastYearAnswers / 365, hours, r.remembered,
                    r.remembered / hours);
    }
    std::fprintf(stderr, "simulated in %.2f s\n", took.count());
    if (seriesPath && !WriteSeries(seriesPath, results)) {
        std::fprintf(stderr, "cannot write %s\n", seriesPath);
        return 1;
    }
    return 0;
}
