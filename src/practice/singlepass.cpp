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

bool AnsweredWrongly(const std::array<RightBits, 2>& rightBits, std::uint8_t chosenDirection,
                     std::uint16_t entry) {
    switch (chosenDirection) {
    case TranslationToForeign: return !BitIsSet(rightBits[0], entry);
    case ForeignToTranslation: return !BitIsSet(rightBits[1], entry);
    default: return !BitIsSet(rightBits[0], entry) || !BitIsSet(rightBits[1], entry);
    }
}

std::int32_t RoundedPercent(double value) { return static_cast<std::int32_t>(RoundHalfAway(value)); }

void WriteSinglePassReport(const SeriesCounts& pass, const TotalsRecord& totals) {
    TextColor(7);
    WriteLine(ExpandTemplate(Message(msgPassReport), IntToText(pass.right), IntToText(pass.length),
                             IntToText(RoundedPercent(SafeRatio(100.0, pass.length) * pass.right))));
    const int wrong = pass.length - pass.right;
    WriteLine(ExpandTemplate(Message(msgWrongReport), IntToText(wrong),
                             IntToText(RoundedPercent(SafeRatio(wrong * 100.0, pass.length))), ""));
    WriteLine(Message(msgMarkLabel) + " " + RealText(SafeRatio(9.0, pass.length) * pass.right + 1.0, 1));
    WriteLifelongRatioLine(totals);
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(totals.answersRight),
                             IntToText(totals.questionsAsked), ""));
    WriteLine(ExpandTemplate(
        Message(msgLifelongPercent),
        IntToText(RoundedPercent(SafeRatio(100.0, totals.questionsAsked) * totals.answersRight)), "", ""));
}

// One pass and the offer to save the wrong pairs; false when the user stopped in a question
// (list already released).
bool RunSinglePass(PassState& pass, PracticeSession& session, std::array<RightBits, 2>& rightBits) {
    StartPass(pass, session);
    while (pass.itemsLeft > 0) {
        const AnsweredQuestion answered = AskNextUndone(pass, session, QuestionForm::singlePass);
        if (answered.verdict == Verdict::stopped) return false;
        // Asked is done, right or wrong; the bit keeps which.
        CompletePair(pass, answered.question);
        SetBit(rightBits[answered.question.direction - 1], answered.question.entry,
               answered.verdict == Verdict::right);
    }
    WriteSinglePassReport(pass.counts, session.totals);
    if (pass.counts.right != pass.counts.length && AskYes(msgSaveWrongQuestion))
        SaveWrongPairs(rightBits, session.chosenDirection);
    return true;
}

// The pairs answered wrongly written to a created list file: dosOk or the first failed write.
int WriteWrongPairsTo(DosFile& file, const std::array<RightBits, 2>& rightBits, std::uint8_t chosenDirection) {
    ListWriter writer;
    writer.file = &file;
    WriteListHeader(writer, listLanguage, listDescription);
    for (std::uint16_t i = 0; NextEntry(i) && writer.error == dosOk;) {
        if (AnsweredWrongly(rightBits, chosenDirection, i)) WriteListRecord(writer, i);
    }
    return FinishListWriter(writer);
}

// The pairs answered wrongly saved as the list file listFileName.
SaveOutcome SaveWrongPairsAs(const std::array<RightBits, 2>& rightBits, std::uint8_t chosenDirection) {
    DosFile file;
    if (const SaveOutcome created = CreateListFile(file); created != SaveOutcome::saved) return created;
    return FinishListFile(file, WriteWrongPairsTo(file, rightBits, chosenDirection));
}

// The pairs answered wrongly rescued when their save is given up.
void RescueWrongPairs(const std::array<RightBits, 2>& rightBits, std::uint8_t chosenDirection) {
    DosFile file;
    std::string path;
    if (CreateRescueListFile(file, path))
        FinishRescueListFile(file, WriteWrongPairsTo(file, rightBits, chosenDirection), path);
}

}  // namespace

void SaveWrongPairs(const std::array<RightBits, 2>& rightBits, std::uint8_t chosenDirection) {
    for (;;) {
        listFileName = ListLanguageOf(listLanguage).prefix;
        ChooseListFile(true, true);
        // A read-only file is asked about too before it is replaced.
        if (!ListFileNameTaken(listFileName)) break;
        TextColor(3);
        WriteText(Message(msgOverwriteWrongQuestion) + " ");
        if (!AnsweredKey(yesNoKeys, 2)) break;
    }
    for (;;) {
        const SaveOutcome outcome = SaveWrongPairsAs(rightBits, chosenDirection);
        if (outcome == SaveOutcome::saved) return;
        if (outcome == SaveOutcome::stopped || !NameListFileAgain(msgOverwriteWrongQuestion)) {
            RescueWrongPairs(rightBits, chosenDirection);
            return;
        }
    }
}

void SinglePassTest() {
    abortFlag = false;
    PracticeSession session;
    PassState pass;
    if (!StartPractice(session)) return;
    std::array<RightBits, 2> rightBits{};
    // Passes on the same screen until the user stops in a question or wants no other.
    while (AnotherRound(session, RunSinglePass(pass, session, rightBits))) {
    }
}
