// The drill: a wrongly answered pair stays in the pool until it is answered right.
#include "practice/drill.h"

#include <string>

#include "driver/messages.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "practice/questions.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr std::int32_t secondsPerDay = 24 * 3600;

// The clock in seconds since midnight; hundredths are ignored.
std::int32_t ClockSeconds() {
    const DosTime now = GetTime();
    return now.hour * 3600 + now.minute * 60 + now.second;
}

// A duration as hours:minutes:seconds in plain decimals ("0:2:5").
std::string DurationText(std::int32_t seconds) {
    return IntToText(seconds / 3600) + ":" + IntToText(seconds % 3600 / 60) + ":" + IntToText(seconds % 60);
}

void WriteDrillReport(const SeriesCounts& pass, const TotalsRecord& totals, std::int32_t elapsed) {
    TextColor(7);
    WriteLine(ExpandTemplate(Message(msgDrillCounts), IntToText(pass.asked), IntToText(pass.length), ""));
    const std::int32_t perPair = pass.length == 0 ? 0 : elapsed / pass.length;
    WriteLine(ExpandTemplate(Message(msgDrillTime), DurationText(elapsed), IntToText(perPair), ""));
    WriteLine(Message(msgQuestionsPerPairLabel) + " 1:" +
              RealText(SafeRatio(1.0, pass.length) * pass.asked, 2));
    WriteLine(Message(msgMarkLabel) + " " + RealText(SafeRatio(9.0, pass.asked) * pass.length + 1.0, 1));
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(totals.answersRight),
                             IntToText(totals.questionsAsked), ""));
    WriteLifelongRatioLine(totals);
}

// One pass over the list; false when the user stopped in a question (list already released).
bool RunDrillPass(PassState& pass, PracticeSession& session) {
    StartPass(pass, session);
    const std::int32_t startSeconds = ClockSeconds();
    while (pass.itemsLeft > 0) {
        const AnsweredQuestion answered = AskNextUndone(pass, session, QuestionForm::drill);
        if (answered.verdict == Verdict::stopped) return false;
        // A wrong answer leaves the pair to do; it may be drawn again at once.
        if (answered.verdict == Verdict::right) CompletePair(pass, answered.question);
    }
    std::int32_t endSeconds = ClockSeconds();
    if (endSeconds < startSeconds) endSeconds += secondsPerDay;   // midnight passed
    WriteDrillReport(pass.counts, session.totals, endSeconds - startSeconds);
    return true;
}

}  // namespace

void DrillUntilRight() {
    PracticeSession session;
    PassState pass;
    if (!StartPractice(session)) return;
    // Passes on the same screen until the user stops in a question or wants no other.
    while (AnotherRound(session, RunDrillPass(pass, session))) {
    }
}
