// The practice start, the number prompt, the question cycle with its byte-exact answer test and
// the pass of the drill and single pass.
#include "practice/questions.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "platform/clock.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "practice/panels.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// The marked test colours through SetTextColour; the pass modes colour also in monochrome.
void SetFormColour(QuestionForm form, int colour) {
    if (form == QuestionForm::markedTest || form == QuestionForm::review)
        SetTextColour(colour);
    else
        TextColor(colour);
}

}  // namespace

bool OpenPracticeList() {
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
    return true;
}

void LoadPracticeMemory(PracticeSession& session) {
    session.totals = LoadPracticeTotals();
    session.loaded = session.totals;
    session.beforeRound = session.totals;
    LoadReviewMemory(session.reviews);
}

bool StartPractice(PracticeSession& session) {
    if (!OpenPracticeList()) return false;
    session.chosenDirection = ChoosePracticeDirection();
    LoadPracticeMemory(session);
    return true;
}

bool ParseWholeNumber(std::string_view text, std::uint16_t& number) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > 65535) return false;
    }
    number = static_cast<std::uint16_t>(value);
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
        if (line.size() < maxText && ParseWholeNumber(line, count)) return count;
    }
}

bool AnotherRound(PracticeSession& session, bool finished) {
    if (!finished) {
        SaveFinishedTotals(session.beforeRound, session.loaded);
        return false;
    }
    if (!AskYes(msgPractiseAgainQuestion)) {
        SavePracticeTotals(session.totals);
        return false;
    }
    session.beforeRound = session.totals;
    return true;
}

TypedAnswer AskForAnswer(QuestionForm form, const PickedQuestion& question, const SeriesCounts& counts) {
    SeekEntryBlock(question.entry);
    const bool foreignAsked = question.direction == TranslationToForeign;
    if (form == QuestionForm::markedTest || form == QuestionForm::review) {
        SetTextColour(5);
        WriteText(IntToText(counts.asked + 1) + " ");
    }
    SetFormColour(form, 7);
    WriteLine(foreignAsked ? Translation(question.entry) : ForeignWord(question.entry));
    SetTextColour(3);
    WriteText(Message(msgAnswerPrompt) + " ");
    if (counts.asked > 0) {
        switch (form) {
        case QuestionForm::markedTest: DrawMarkedTestPanel(counts); break;
        case QuestionForm::drill: DrawDrillPanel(counts); break;
        case QuestionForm::singlePass: DrawSinglePassPanel(counts); break;
        case QuestionForm::review: break;
        }
    }

    // The question is in view from here: the line editor brings the screen up to date before
    // it waits for the first key.
    TypedAnswer answer;
    const std::int64_t shownAt = SteadyMilliseconds();
    answer.text = EditLine(foreignAsked, abortFlag, maxPairText);
    answer.milliseconds = SteadyMilliseconds() - shownAt;
    answer.stopped = abortFlag;
    if (answer.stopped) ReleaseList();
    return answer;
}

void ShowVerdict(QuestionForm form, const PickedQuestion& question, Verdict verdict) {
    const bool right = verdict == Verdict::right;
    SetFormColour(form, right ? 2 : 4);
    WriteLine(Message(right ? msgVerdictRight : msgVerdictWrong));
    ShowAnsweredPair(form, question);
}

void ShowAnsweredPair(QuestionForm form, const PickedQuestion& question) {
    SetFormColour(form, 7);
    SeekEntryBlock(question.entry);
    WriteLine(ExpandTemplate(Message(msgAnsweredPair), ForeignWord(question.entry),
                             Translation(question.entry), ""));
}

bool AnswerIsRight(const PickedQuestion& question, const std::string& typed) {
    SeekEntryBlock(question.entry);
    // Byte for byte: case, accents, blanks and punctuation all count.
    return typed == (question.direction == TranslationToForeign ? ForeignWord(question.entry)
                                                                 : Translation(question.entry));
}

AnsweredQuestion AskQuestion(QuestionForm form, const PickedQuestion& question, const SeriesCounts& counts,
                             PracticeSession& session) {
    TypedAnswer answer = AskForAnswer(form, question, counts);
    AnsweredQuestion answered{question, Verdict::stopped, std::move(answer.text), answer.milliseconds};
    if (answer.stopped) return answered;
    answered.verdict = AnswerIsRight(question, answered.typed) ? Verdict::right : Verdict::wrong;
    ShowVerdict(form, question, answered.verdict);
    // Every judged answer of the marked test, the drill and the single pass passes here.
    RecordAnswer(session.reviews, PairKeyOfQuestion(question), answered.verdict == Verdict::right ? GradeGood : GradeAgain,
                 static_cast<std::uint32_t>(std::max<std::int64_t>(answered.milliseconds, 0)), false);
    return answered;
}

PairKey PairKeyOfQuestion(const PickedQuestion& question) {
    SeekEntryBlock(question.entry);
    return PairKeyOf(listLanguage, question.direction, ForeignWord(question.entry), Translation(question.entry));
}

void StartPass(PassState& pass, const PracticeSession& session) {
    ResetDoneFlags(pass.done, entryCount);
    pass.counts = SeriesCounts{};
    pass.counts.length =
        static_cast<std::uint16_t>(session.chosenDirection == MixedDirection ? 2 * entryCount : entryCount);
    pass.itemsLeft = pass.counts.length;
}

AnsweredQuestion AskNextUndone(PassState& pass, PracticeSession& session, QuestionForm form) {
    const PickedQuestion question = PickUndoneQuestion(pass.done, entryCount, session.chosenDirection);
    const AnsweredQuestion answered = AskQuestion(form, question, pass.counts, session);
    if (answered.verdict == Verdict::stopped) return answered;
    if (answered.verdict == Verdict::right) {
        ++pass.counts.right;
        CountOne(session.totals.answersRight);
    }
    ++pass.counts.asked;
    CountOne(session.totals.questionsAsked);
    return answered;
}

void CompletePair(PassState& pass, const PickedQuestion& question) {
    pass.done[question.direction - 1][question.entry] = 1;
    --pass.itemsLeft;
}
