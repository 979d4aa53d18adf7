// The drill: a wrongly answered pair stays in the pool until it is answered right.
#include "practice/drill.h"

#include <string>

#include "driver/messages.h"
#include "keyboard/editline.h"
#include "lists/store.h"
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

void WriteDrillReport(std::int32_t elapsed) {
    TextColor(7);
    WriteLine(ExpandTemplate(Message(msgDrillCounts), IntToText(passAsked), IntToText(itemsInPass), ""));
    const std::int32_t perPair = itemsInPass == 0 ? 0 : elapsed / itemsInPass;
    WriteLine(ExpandTemplate(Message(msgDrillTime), DurationText(elapsed), IntToText(perPair), ""));
    WriteLine(Message(msgQuestionsPerPairLabel) + " 1:" +
              RealText(SafeRatio(1.0, itemsInPass) * passAsked, 2));
    WriteLine(Message(msgMarkLabel) + " " + RealText(SafeRatio(9.0, passAsked) * itemsInPass + 1.0, 1));
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(PracticeTotals.answersRight),
                             IntToText(PracticeTotals.questionsAsked), ""));
    WriteLine(Message(msgLifelongRatioLabel) + " 1:" +
              RealText(SafeRatio(1.0, PracticeTotals.answersRight) * PracticeTotals.questionsAsked, 2));
}

// One pass over the list; false when the user stopped in a question (list already released).
bool RunDrillPass() {
    ResetDoneFlags(entryCount);
    itemsInPass = static_cast<std::uint16_t>(chosenDirection == MixedDirection ? 2 * entryCount : entryCount);
    itemsLeft = itemsInPass;
    seriesRight = 0;
    passAsked = 0;
    startSeconds = ClockSeconds();
    while (itemsLeft > 0) {
        const PickedQuestion picked = PickUndoneQuestion(entryCount, chosenDirection);
        currentEntry = picked.entry;
        questionDirection = picked.direction;
        const Verdict verdict = AskQuestion(QuestionForm::drill);
        if (verdict == Verdict::stopped) return false;
        if (verdict == Verdict::right) {
            --itemsLeft;
            doneFlags[questionDirection - 1][currentEntry] = 1;
            ++seriesRight;
            CountOne(PracticeTotals.answersRight);
        }
        ++passAsked;
        CountOne(PracticeTotals.questionsAsked);
    }
    endSeconds = ClockSeconds();
    if (endSeconds < startSeconds) endSeconds += secondsPerDay;
    WriteDrillReport(endSeconds - startSeconds);
    return true;
}

}  // namespace

void DrillUntilRight() {
    if (!StartPractice()) return;
    for (;;) {
        const TotalsRecord beforePass = PracticeTotals;
        if (!RunDrillPass()) {
            SaveFinishedTotals(beforePass);
            return;
        }
        if (!AskYes(msgPractiseAgainQuestion)) break;
    }
    SavePracticeTotals();
}
