// The single pass: each pair once per direction asked, a report, and the wrong pairs as a list.
#include "practice/singlepass.h"

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "keyboard/editline.h"
#include "lists/languages.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "practice/questions.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

bool BitIsSet(const RightBits& bits, std::uint16_t entry) {
    return (bits[entry / 8] & BitMask(entry % 8)) != 0;
}

void SetBit(RightBits& bits, std::uint16_t entry, bool on) {
    if (on)
        bits[entry / 8] |= BitMask(entry % 8);
    else
        bits[entry / 8] &= static_cast<std::uint8_t>(~BitMask(entry % 8));
}

bool AnsweredWrongly(const std::array<RightBits, 2>& rightBits, std::uint16_t entry) {
    switch (chosenDirection) {
    case TranslationToForeign: return !BitIsSet(rightBits[0], entry);
    case ForeignToTranslation: return !BitIsSet(rightBits[1], entry);
    default: return !BitIsSet(rightBits[0], entry) || !BitIsSet(rightBits[1], entry);
    }
}

std::int32_t RoundedPercent(double value) { return static_cast<std::int32_t>(RoundHalfAway(value)); }

void WriteSinglePassReport() {
    TextColor(7);
    WriteLine(ExpandTemplate(Message(msgPassReport), IntToText(seriesRight), IntToText(itemsInPass),
                             IntToText(RoundedPercent(SafeRatio(100.0, itemsInPass) * seriesRight))));
    const int wrong = itemsInPass - seriesRight;
    WriteLine(ExpandTemplate(Message(msgWrongReport), IntToText(wrong),
                             IntToText(RoundedPercent(SafeRatio(wrong * 100.0, itemsInPass))), ""));
    WriteLine(Message(msgMarkLabel) + " " + RealText(SafeRatio(9.0, itemsInPass) * seriesRight + 1.0, 1));
    WriteLine(Message(msgLifelongRatioLabel) + " 1:" +
              RealText(SafeRatio(PracticeTotals.answersRight, PracticeTotals.questionsAsked), 2));
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(PracticeTotals.answersRight),
                             IntToText(PracticeTotals.questionsAsked), ""));
    WriteLine(ExpandTemplate(
        Message(msgLifelongPercent),
        IntToText(RoundedPercent(SafeRatio(100.0, PracticeTotals.questionsAsked) * PracticeTotals.answersRight)),
        "", ""));
}

// One pass; false when the user stopped in a question (list already released).
bool RunSinglePass(std::array<RightBits, 2>& rightBits) {
    ResetDoneFlags(entryCount);
    itemsInPass = static_cast<std::uint16_t>(chosenDirection == MixedDirection ? 2 * entryCount : entryCount);
    itemsLeft = itemsInPass;
    seriesRight = 0;
    passAsked = 0;
    while (itemsLeft > 0) {
        const PickedQuestion picked = PickUndoneQuestion(entryCount, chosenDirection);
        currentEntry = picked.entry;
        questionDirection = picked.direction;
        const Verdict verdict = AskQuestion(QuestionForm::singlePass);
        if (verdict == Verdict::stopped) return false;
        const bool right = verdict == Verdict::right;
        doneFlags[questionDirection - 1][currentEntry] = 1;
        if (right) {
            ++seriesRight;
            CountOne(PracticeTotals.answersRight);
        }
        SetBit(rightBits[questionDirection - 1], currentEntry, right);
        --itemsLeft;
        CountOne(PracticeTotals.questionsAsked);
        ++passAsked;
    }
    WriteSinglePassReport();
    return true;
}

}  // namespace

namespace {

// The pairs answered wrongly written as the list file listFileName; false after a failure told
// on screen (the caller names the file again).
bool WriteWrongPairs(const std::array<RightBits, 2>& rightBits) {
    DosFile file;
    if (!CreateListFile(file)) return false;
    ListWriter writer;
    writer.file = &file;
    WriteListHeader(writer, listLanguage, listDescription);
    for (std::uint16_t i = 0; NextEntry(i) && writer.error == dosOk;) {
        if (AnsweredWrongly(rightBits, i)) WriteListRecord(writer, i);
    }
    return FinishListFile(file, FinishListWriter(writer));
}

}  // namespace

void SaveWrongPairs(const std::array<RightBits, 2>& rightBits) {
    for (;;) {
        listFileName = ListLanguageOf(listLanguage).prefix;
        ChooseListFile(true, true);
        // A read-only file is asked about too before it is replaced.
        if (!ListFileNameTaken(listFileName)) break;
        TextColor(3);
        WriteText(Message(msgOverwriteWrongQuestion) + " ");
        if (!AnsweredKey(yesNoKeys, 2)) break;
    }
    while (!WriteWrongPairs(rightBits)) NameListFileAgain(msgOverwriteWrongQuestion);
}

void SinglePassTest() {
    abortFlag = false;
    if (!StartPractice()) return;
    std::array<RightBits, 2> rightBits{};
    for (;;) {
        const TotalsRecord beforePass = PracticeTotals;
        if (!RunSinglePass(rightBits)) {
            SaveFinishedTotals(beforePass);
            return;
        }
        if (seriesRight != itemsInPass) {
            if (AskYes(msgSaveWrongQuestion)) SaveWrongPairs(rightBits);
        }
        if (!AskYes(msgPractiseAgainQuestion)) break;
    }
    SavePracticeTotals();
}
