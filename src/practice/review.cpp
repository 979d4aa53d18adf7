// The review mode: the overview of what is due in the loaded list, its settings, and the review
// itself, judged with near misses and recorded answer by answer.
//
// Sections: the survey, the overview, the review, the mode.
#include "practice/review.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "practice/answercompare.h"
#include "practice/fsrs.h"
#include "practice/questions.h"
#include "practice/reviewjudge.h"
#include "practice/singlepass.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// ---- The survey ----

// The directions a choice of the direction menu asks in.
std::vector<std::uint8_t> DirectionsOf(std::uint8_t chosenDirection) {
    if (chosenDirection == MixedDirection) return {TranslationToForeign, ForeignToTranslation};
    return {chosenDirection};
}

// The keys of every pair of the list in both directions, in key order.
std::vector<PairKey> ListKeys() {
    std::vector<PairKey> keys;
    keys.reserve(2u * entryCount);
    for (std::uint16_t entry = 1; entry <= entryCount; ++entry)
        for (std::uint8_t direction : DirectionsOf(MixedDirection))
            keys.push_back(PairKeyOfQuestion(PickedQuestion{entry, direction}));
    std::sort(keys.begin(), keys.end());
    return keys;
}

int NewLeftToday(const ReviewMemory& memory, std::int32_t today, int newInList) {
    return std::clamp(memory.newPerDay - NewPairsIntroduced(memory, today), 0, newInList);
}

// ---- The overview ----

constexpr std::uint8_t itemStart = 1;
constexpr std::uint8_t itemRetention = 2;
constexpr std::uint8_t itemNewPerDay = 3;
constexpr std::uint8_t itemLeeches = 4;
constexpr std::uint8_t itemLeave = 5;
constexpr std::uint8_t overviewMenuRow = 15;   // item n on window row 15 + n
constexpr int widestBar = 50;                  // columns of the bar of the busiest day
// The bars' character: the full block (0xDB) is a font letter (Ц) while a screen font is
// loaded, the dark shade below 209 looks the same on every screen.
constexpr char barCell = '\xB2';

char MenuKey(std::uint8_t item) { return static_cast<char>('0' + item); }

int Percent(double share) { return static_cast<int>(RoundHalfAway(share * 100)); }

void WriteCount(int label, int count) {
    SetTextColour(7);
    WriteText(Message(label) + " ");
    SetTextColour(14);
    WriteLine(IntToText(count));
}

// The next 7 days' due counts as bars, one row a day: its number, the bar, the count.
void WriteDueBars(const std::array<int, 7>& due) {
    const int busiest = std::max(1, *std::max_element(due.begin(), due.end()));
    for (std::size_t day = 0; day < due.size(); ++day) {
        SetTextColour(7);
        WriteText("  " + IntToText(static_cast<std::int32_t>(day + 1)) + "  ");
        const int width = due[day] == 0 ? 0 : std::max(1, due[day] * widestBar / busiest);
        SetTextColour(10);
        WriteText(std::string(static_cast<std::size_t>(width), barCell));
        SetTextColour(14);
        WriteLine(" " + IntToText(due[day]));
    }
}

// The whole overview on the full work window, and the choice of its menu.
std::uint8_t ChooseOverviewItem(const ReviewSurvey& survey, const ReviewMemory& memory) {
    reservedTopLines = 0;
    Window(1, 1, screenWidth, 24);
    SetTextColour(7);
    ClrScr();
    SetTextColour(13);
    WriteCentredLine(Message(msgMenuTitle));
    WriteLine();
    WriteCount(msgReviewDueNow, survey.dueNow);
    WriteCount(msgReviewNewLeft, survey.newLeftToday);
    SetTextColour(7);
    WriteLine(Message(msgReviewNextDays));
    WriteDueBars(survey.dueNextDays);
    SetTextColour(7);
    // Nothing answered when due yet: a dash, not a share of nothing.
    const std::string recalled = survey.answersWhenDue == 0
                                     ? std::string("-")
                                     : IntToText(Percent(static_cast<double>(survey.recalledWhenDue) /
                                                         survey.answersWhenDue)) + "%";
    WriteLine(ExpandTemplate(Message(msgReviewRetention), recalled, IntToText(Percent(memory.retention)) + "%", ""));
    WriteLine(ExpandTemplate(Message(msgReviewLeechCount),
                             IntToText(static_cast<std::int32_t>(survey.leeches.size())), "", ""));
    WriteLine();
    WriteMenuLine(Message(msgReviewStartItem), MenuKey(itemStart));
    WriteMenuLine(ExpandTemplate(Message(msgReviewRetentionItem), IntToText(Percent(memory.retention)), "", ""),
                  MenuKey(itemRetention));
    WriteMenuLine(ExpandTemplate(Message(msgReviewNewPerDayItem), IntToText(memory.newPerDay), "", ""),
                  MenuKey(itemNewPerDay));
    WriteMenuLine(Message(msgReviewLeechItem), MenuKey(itemLeeches));
    WriteMenuLine(Message(msgCancelLine), MenuKey(itemLeave));
    WriteLine();
    SetTextColour(3);
    WriteText(Message(msgChoicePrompt) + " ");
    return ChooseMenuItem(itemLeave, overviewMenuRow);
}

// A whole number in first..last after the prompt; an empty line keeps `current`, anything else
// outside the range asks again.
int ReadNumberIn(int prompt, int first, int last, int current) {
    for (;;) {
        SetTextColour(3);
        WriteText(Message(prompt) + " ");
        SetTextColour(14);
        const std::string line = ReadLine(8);
        if (line.find_first_not_of(' ') == std::string::npos) return current;
        std::uint16_t value = 0;
        if (ParseWholeNumber(line, value) && value >= first && value <= last) return value;
    }
}

// The leeches saved as a new list the way the single pass saves its wrong pairs.
void SaveLeeches(const ReviewSurvey& survey) {
    if (survey.leeches.empty()) {
        SetTextColour(7);
        WriteLine(Message(msgReviewNoLeeches) + " " + Message(msgPressAKey));
        ReadWholeKey();
        return;
    }
    // Every pair counts as right in both directions but the leeches.
    std::array<RightBits, 2> rightBits{};
    for (RightBits& bits : rightBits) bits.fill(0xFF);
    for (std::uint16_t entry : survey.leeches)
        for (RightBits& bits : rightBits) bits[entry / 8] &= static_cast<std::uint8_t>(~BitMask(entry % 8));
    SaveWrongPairs(rightBits, MixedDirection);
}

// ---- The review ----

// What one review counted, for its closing line.
struct ReviewTally {
    std::int32_t answers = 0;
    std::int32_t right = 0;
    std::int32_t nearlyRight = 0;
};

// The side the learner had to type.
std::string ExpectedSide(const PickedQuestion& question) {
    SeekEntryBlock(question.entry);
    return question.direction == TranslationToForeign ? ForeignWord(question.entry) : Translation(question.entry);
}

// The verdict of a judged answer: right as the marked test says it; nearly right with its
// reason; after a wrong or nearly right answer the right one and the typed one compared.
void ShowReviewVerdict(const PickedQuestion& question, const ReviewJudgement& judgement, const std::string& typed) {
    if (judgement.grade == GradeGood) {
        ShowVerdict(QuestionForm::review, question, Verdict::right);
        return;
    }
    if (judgement.grade == GradeHard) {
        SetTextColour(6);
        WriteLine(Message(msgVerdictNearlyRight) + " " + Message(NearMissMessage(judgement.reason)));
        ShowAnsweredPair(QuestionForm::review, question);
    } else {
        ShowVerdict(QuestionForm::review, question, Verdict::wrong);
    }
    WriteAnswerComparison(CompareAnswer(typed, ExpectedSide(question)));
    SetTextColour(7);
}

// The questions one after another; a pair answered wrong is asked once more at the end.
// False when the user stopped in a question (list released); every answer given is recorded.
bool RunReview(PracticeSession& session, std::vector<PickedQuestion> questions, ReviewTally& tally) {
    const std::size_t firstRound = questions.size();
    SeriesCounts counts;
    counts.length = static_cast<std::uint16_t>(std::min<std::size_t>(questions.size(), 0xFFFF));
    for (std::size_t n = 0; n < questions.size(); ++n) {
        const PickedQuestion question = questions[n];
        CountOne(session.totals.questionsAsked);
        const TypedAnswer answer = AskForAnswer(QuestionForm::review, question, counts);
        if (answer.stopped) return false;
        const ReviewJudgement judgement =
            JudgeReviewAnswer(answer.text, ExpectedSide(question), listLanguage, question.direction == TranslationToForeign);
        ShowReviewVerdict(question, judgement, answer.text);
        RecordAnswer(session.reviews, PairKeyOfQuestion(question), judgement.grade,
                     static_cast<std::uint32_t>(std::max<std::int64_t>(answer.milliseconds, 0)), true);
        ++tally.answers;
        if (judgement.grade == GradeGood) {
            ++tally.right;
            ++counts.right;
            CountOne(session.totals.answersRight);
        } else if (judgement.grade == GradeHard) {
            ++tally.nearlyRight;
        } else if (n < firstRound) {
            questions.push_back(question);
        }
        if (counts.asked < 0xFFFF) ++counts.asked;
    }
    return true;
}

// The direction, then the review; false when it was stopped (list released).
bool StartReview(PracticeSession& session) {
    ShowKeyboardHelpAgain(true);
    session.chosenDirection = ChoosePracticeDirection();
    const std::vector<PickedQuestion> questions =
        ReviewQuestions(session.reviews, ReviewDayNow(), session.chosenDirection);
    ClrScr();
    if (questions.empty()) {
        SetTextColour(7);
        WriteLine(Message(msgReviewNothingDue) + " " + Message(msgPressAKey));
        ReadWholeKey();
        return true;
    }
    session.beforeRound = session.totals;
    ReviewTally tally;
    if (!RunReview(session, questions, tally)) return false;
    SetTextColour(7);
    WriteLine(ExpandTemplate(Message(msgReviewDone), IntToText(tally.answers), IntToText(tally.right),
                             IntToText(tally.nearlyRight)));
    WriteLine(ExpandTemplate(Message(msgLifelongCounts), IntToText(session.totals.answersRight),
                             IntToText(session.totals.questionsAsked), ""));
    WriteText(Message(msgPressAKey));
    ReadWholeKey();
    return true;
}

}  // namespace

// ---- The mode ----

ReviewSurvey SurveyList(const ReviewMemory& memory, std::int32_t today) {
    ReviewSurvey survey;
    for (std::uint16_t entry = 1; entry <= entryCount; ++entry) {
        bool leech = false;
        for (std::uint8_t direction : DirectionsOf(MixedDirection)) {
            const PairMemory* pair = FindPair(memory, PairKeyOfQuestion(PickedQuestion{entry, direction}));
            if (pair == nullptr) {
                ++survey.newInList;
                continue;
            }
            if (pair->dueDay <= today) ++survey.dueNow;
            else if (pair->dueDay - today <= 7) ++survey.dueNextDays[static_cast<std::size_t>(pair->dueDay - today - 1)];
            leech = leech || pair->lapses >= leechLapses;
        }
        if (leech) survey.leeches.push_back(entry);
    }
    survey.newLeftToday = NewLeftToday(memory, today, survey.newInList);
    const std::vector<PairKey> keys = ListKeys();
    for (const PastAnswer& answer : memory.recent) {
        if ((answer.flags & answerWasDue) == 0 || answer.day <= today - reviewHistoryDays) continue;
        if (!std::binary_search(keys.begin(), keys.end(), answer.key)) continue;
        ++survey.answersWhenDue;
        if (answer.grade >= GradeHard) ++survey.recalledWhenDue;
    }
    return survey;
}

std::vector<PickedQuestion> ReviewQuestions(const ReviewMemory& memory, std::int32_t today,
                                            std::uint8_t chosenDirection) {
    struct DueQuestion {
        PickedQuestion question;
        double recall = 0;
    };
    std::vector<DueQuestion> due;
    std::vector<PickedQuestion> fresh;
    for (std::uint16_t entry = 1; entry <= entryCount; ++entry) {
        for (std::uint8_t direction : DirectionsOf(chosenDirection)) {
            const PickedQuestion question{entry, direction};
            const PairMemory* pair = FindPair(memory, PairKeyOfQuestion(question));
            if (pair == nullptr) fresh.push_back(question);
            else if (pair->dueDay <= today)
                due.push_back({question, Retrievability(today - pair->lastDay, pair->stability)});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DueQuestion& a, const DueQuestion& b) { return a.recall < b.recall; });
    std::vector<PickedQuestion> questions;
    for (const DueQuestion& d : due) questions.push_back(d.question);
    const int newLeft = NewLeftToday(memory, today, static_cast<int>(fresh.size()));
    questions.insert(questions.end(), fresh.begin(), fresh.begin() + newLeft);
    return questions;
}

void ReviewDuePairs() {
    abortFlag = false;
    if (!OpenPracticeList()) return;
    PracticeSession session;
    LoadPracticeMemory(session);
    for (;;) {
        const ReviewSurvey survey = SurveyList(session.reviews, ReviewDayNow());
        switch (ChooseOverviewItem(survey, session.reviews)) {
        case itemStart:
            if (!StartReview(session)) {
                SaveFinishedTotals(session.beforeRound, session.loaded);
                return;
            }
            break;
        case itemRetention: {
            const int percent = ReadNumberIn(msgReviewRetentionPrompt, Percent(MinRetention), Percent(MaxRetention),
                                             Percent(session.reviews.retention));
            if (percent != Percent(session.reviews.retention))
                RecordReviewSettings(session.reviews, percent / 100.0, session.reviews.newPerDay);
            break;
        }
        case itemNewPerDay: {
            const int newPerDay = ReadNumberIn(msgReviewNewPerDayPrompt, 0, maxNewPerDay, session.reviews.newPerDay);
            if (newPerDay != session.reviews.newPerDay)
                RecordReviewSettings(session.reviews, session.reviews.retention, newPerDay);
            break;
        }
        case itemLeeches:
            SaveLeeches(survey);
            break;
        default:
            SaveFinishedTotals(session.totals, session.loaded);
            return;
        }
    }
}
