// The marked test: series of questions drawn at random, repeats allowed, each series marked.
#include "practice/markedtest.h"

#include <cstdint>

#include "driver/messages.h"
#include "lists/store.h"
#include "platform/screen.h"
#include "practice/questions.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// What the marked test counts: the running series and everything since the mode was entered.
struct MarkedCounts {
    SeriesCounts series;         // questions of the series, those answered and the right answers
    double mark = 10.0;          // mark of the series: 10 less a penalty per wrong answer
    double penalty = 1.0;        // 9 / the series' length, fixed for the series
    std::int32_t runAsked = 0;   // questions asked since the mode was entered (all series)
    std::int32_t runRight = 0;   // right answers among them
};

void WriteMarkedReport(const MarkedCounts& counts, const TotalsRecord& totals) {
    SetTextColour(7);
    WriteLine(Message(msgMarkLabel) + " " + RealText(counts.mark, 1));
    WriteLine(ExpandTemplate(Message(msgPassReport), IntToText(counts.runRight), IntToText(counts.runAsked),
                             IntToText(static_cast<std::int32_t>(
                                 RoundHalfAway(SafeRatio(100.0, counts.runAsked) * counts.runRight)))));
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(totals.answersRight),
                             IntToText(totals.questionsAsked), ""));
    const double lifelongPercent = SafeRatio(100.0, totals.questionsAsked) * totals.answersRight;
    WriteLine(ExpandTemplate(Message(msgLifelongPercent),
                             IntToText(static_cast<std::int32_t>(RoundHalfAway(lifelongPercent))), "", ""));
}

// One series of the length typed (none for 0); false when the user stopped in a question
// (list released).
bool RunMarkedSeries(MarkedCounts& counts, PracticeSession& session) {
    const std::uint16_t length = ReadQuestionCount();
    if (length == 0) return true;
    counts.series = SeriesCounts{length, 0, 0};
    counts.penalty = 9.0 / length;
    counts.mark = 10.0;
    while (counts.series.asked < length) {
        // Counted when the question is asked, before it is answered.
        CountOne(counts.runAsked);
        CountOne(session.totals.questionsAsked);
        const PickedQuestion question = PickAnyQuestion(entryCount, session.chosenDirection);
        const AnsweredQuestion answered = AskQuestion(QuestionForm::markedTest, question, counts.series, session);
        if (answered.verdict == Verdict::stopped) return false;
        if (answered.verdict == Verdict::right) {
            CountOne(counts.runRight);
            CountOne(session.totals.answersRight);
            ++counts.series.right;
        } else {
            counts.mark -= counts.penalty;
        }
        ++counts.series.asked;
    }
    WriteMarkedReport(counts, session.totals);
    return true;
}

}  // namespace

void MarkedTest() {
    PracticeSession session;
    if (!StartPractice(session)) return;
    MarkedCounts counts;
    ClrScr();
    // Series on the same screen until the user stops in a question or wants no other.
    while (AnotherRound(session, RunMarkedSeries(counts, session))) {
    }
}
