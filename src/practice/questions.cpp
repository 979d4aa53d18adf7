// The practice start, the number prompt and the question cycle with its byte-exact answer test.
#include "practice/questions.h"

#include <string_view>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "practice/panels.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// The marked test colours through SetTextColour; the pass modes colour also in monochrome.
void SetFormColour(QuestionForm form, int colour) {
    if (form == QuestionForm::markedTest)
        SetTextColour(colour);
    else
        TextColor(colour);
}

// A number of questions: digits only (blanks around them allowed), 0 to 65535.
bool ParseQuestionCount(std::string_view text, std::uint16_t& count) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > 65535) return false;
    }
    count = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

bool StartPractice() {
    ChooseListLanguage(true, true);
    if (abortFlag) return false;
    if (!ChooseAndLoadList(true)) return false;
    // Without pairs there is nothing to draw a question from. The driver has no message of
    // its own for this; the count of pairs of a pass (msgPassQuestions) says it with a 0.
    if (entryCount == 0) {
        SetTextColour(4);
        WriteLine(ExpandTemplate(Message(msgPassQuestions), IntToText(entryCount), "", "") + " " +
                  Message(msgPressAKey));
        SetTextColour(7);
        ReadWholeKey();
        ReleaseList();
        return false;
    }
    chosenDirection = ChoosePracticeDirection();
    LoadPracticeTotals();
    return true;
}

std::uint16_t ReadQuestionCount() {
    std::uint16_t count = 0;
    for (;;) {
        SetTextColour(3);
        WriteText(Message(msgQuestionCountPrompt) + " ");
        SetTextColour(14);
        // The whole line must be the number: a line as long as the input takes may have lost
        // characters typed after it.
        const std::string line = ReadLine(maxText);
        if (line.size() < maxText && ParseQuestionCount(line, count)) return count;
    }
}

Verdict AskQuestion(QuestionForm form) {
    SeekEntryBlock(currentEntry);
    const std::string foreign = ForeignWord(currentEntry);
    const std::string translation = Translation(currentEntry);
    const bool foreignAsked = questionDirection == TranslationToForeign;

    if (form == QuestionForm::markedTest) {
        SetTextColour(5);
        WriteText(IntToText(questionNumber) + " ");
    }
    SetFormColour(form, 7);
    WriteLine(foreignAsked ? translation : foreign);
    SetTextColour(3);
    WriteText(Message(msgAnswerPrompt) + " ");

    switch (form) {
    case QuestionForm::markedTest:
        if (questionNumber > 1) DrawMarkedTestPanel();
        break;
    case QuestionForm::drill:
        if (passAsked > 0) DrawDrillPanel();
        break;
    case QuestionForm::singlePass:
        if (passAsked > 0) DrawSinglePassPanel();
        break;
    }

    answerText = EditLine(foreignAsked, abortFlag, maxPairText);
    if (abortFlag) {
        ReleaseList();
        return Verdict::stopped;
    }
    // Byte for byte: case, accents, blanks and punctuation all count.
    const bool right = answerText == (foreignAsked ? foreign : translation);
    SetFormColour(form, right ? 2 : 4);
    WriteLine(Message(right ? msgVerdictRight : msgVerdictWrong));
    SetFormColour(form, 7);
    WriteLine(ExpandTemplate(Message(msgAnsweredPair), foreign, translation, ""));
    return right ? Verdict::right : Verdict::wrong;
}
