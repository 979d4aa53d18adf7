// The marked test: series of questions drawn at random, repeats allowed, each series marked.
#include "practice/markedtest.h"

#include "driver/messages.h"
#include "keyboard/editline.h"
#include "lists/store.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "practice/questions.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

void WriteMarkedReport() {
    SetTextColour(7);
    WriteLine(Message(msgMarkLabel) + " " + RealText(mark, 1));
    WriteLine(ExpandTemplate(Message(msgPassReport), IntToText(runRight), IntToText(runAsked),
                             IntToText(static_cast<std::int32_t>(
                                 RoundHalfAway(SafeRatio(100.0, runAsked) * runRight)))));
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(PracticeTotals.answersRight),
                             IntToText(PracticeTotals.questionsAsked), ""));
    const double lifelongPercent =
        SafeRatio(100.0, PracticeTotals.questionsAsked) * PracticeTotals.answersRight;
    WriteLine(ExpandTemplate(Message(msgLifelongPercent),
                             IntToText(static_cast<std::int32_t>(RoundHalfAway(lifelongPercent))), "", ""));
}

}  // namespace

void MarkedTest() {
    if (!StartPractice()) return;
    runAsked = 0;
    runRight = 0;
    ClrScr();
    for (;;) {
        seriesLength = ReadQuestionCount();
        if (seriesLength > 0) {
            penalty = 9.0 / seriesLength;
            mark = 10.0;
            seriesRight = 0;
            const TotalsRecord beforeSeries = PracticeTotals;
            for (std::uint32_t n = 1; n <= seriesLength; ++n) {
                questionNumber = static_cast<std::uint16_t>(n);
                CountOne(runAsked);
                CountOne(PracticeTotals.questionsAsked);
                currentEntry = static_cast<std::uint16_t>(Random(entryCount) + 1);
                questionDirection = chosenDirection == MixedDirection
                                        ? static_cast<std::uint8_t>(Random(2) + 1)
                                        : chosenDirection;
                const Verdict verdict = AskQuestion(QuestionForm::markedTest);
                if (verdict == Verdict::stopped) {
                    SaveFinishedTotals(beforeSeries);
                    return;
                }
                if (verdict == Verdict::right) {
                    CountOne(runRight);
                    CountOne(PracticeTotals.answersRight);
                    ++seriesRight;
                } else {
                    mark -= penalty;
                }
            }
            WriteMarkedReport();
        }
        if (!AskYes(msgPractiseAgainQuestion)) break;
    }
    SavePracticeTotals();
}
