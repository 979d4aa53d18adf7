// Tests of the question cycle called step by step: the question and its answer, then the
// verdict, and what one question gives back (verdict, typed text, time taken).
#include <gtest/gtest.h>

#include <string>

#include "keyboard/editline.h"
#include "lists/store.h"
#include "platform/faults.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "practice/questions.h"
#include "support/fixture.h"

namespace {

// Each test starts with a list of one pair, entry 1, Haus = house, and with short message texts,
// so that whole screen rows can be compared.
class QuestionCycle : public ScriptedTest {
protected:
    // The order matters: the block is allocated before an entry is appended, and the entry is
    // there before its two sides are set. A failed ASSERT_TRUE here makes gtest skip the test
    // body.
    void SetUp() override {
        ScriptedTest::SetUp();
        AllocateFirstBlock();
        ASSERT_TRUE(AppendEntry());
        SetForeignWord(1, "Haus");
        SetTranslation(1, "house");
        Window(1, 1, 80, 24);
        messageTable[msgVerdictWrong] = "wrong";
        messageTable[msgVerdictRight] = "right";
        // The foreign word fills #1 and the translation #2 whichever way was asked, so both
        // directions expect Haus = house.
        messageTable[msgAnsweredPair] = "#1 = #2";
        messageTable[msgAnswerPrompt] = "?";
    }
};

TEST_F(QuestionCycle, TheAnswerIsReadWithItsTimeBeforeAnyVerdictIsShown) {
    QueueKeys("Hau\r");
    // The time taken is the difference of the two readings: 3250 - 1000 = 2250.
    faults.scriptedMilliseconds = {1000, 3250};   // the question shown, then Enter
    const PickedQuestion question{1, TranslationToForeign};
    const TypedAnswer answer = AskForAnswer(QuestionForm::markedTest, question, SeriesCounts{3, 0, 0});
    EXPECT_FALSE(answer.stopped);
    EXPECT_EQ(answer.text, "Hau");
    EXPECT_EQ(answer.milliseconds, 2250);
    EXPECT_EQ(RowTrimmed(1), "1 house");
    EXPECT_EQ(RowTrimmed(2), "? Hau");
    EXPECT_EQ(RowTrimmed(3), "");
    // The verdict follows only when asked for, with the whole pair.
    ShowVerdict(QuestionForm::markedTest, question, Verdict::wrong);
    EXPECT_EQ(RowTrimmed(3), "wrong");
    EXPECT_EQ(RowTrimmed(4), "Haus = house");
}

struct AnswerCase {
    const char* name;
    std::uint8_t direction;
    const char* keys;
    Verdict verdict;
    const char* typed;
    const char* verdictRow;
};
// The drill compares exactly: a trailing blank or capitals make the answer wrong, where the review
// mode's judge trims blanks and takes a case slip as a near miss. The typed text comes back with
// its blank but without the Enter.
const AnswerCase answerCases[] = {
    {"foreign word right", TranslationToForeign, "Haus\r", Verdict::right, "Haus", "right"},
    {"foreign word with a trailing blank", TranslationToForeign, "Haus \r", Verdict::wrong, "Haus ", "wrong"},
    {"translation right", ForeignToTranslation, "house\r", Verdict::right, "house", "right"},
    {"translation in capitals", ForeignToTranslation, "HOUSE\r", Verdict::wrong, "HOUSE", "wrong"},
};

TEST_F(QuestionCycle, AQuestionGivesItsVerdictTheTypedTextAndTheTimeTaken) {
    for (const AnswerCase& c : answerCases) {
        SCOPED_TRACE(c.name);
        ClrScr();
        QueueKeys(c.keys);
        faults.scriptedMilliseconds = {500, 1700};
        // SetUp runs once for the whole table, so the index goes back to 0 here for each case to
        // read 500 and then 1700, a difference of 1200.
        faults.scriptedMillisecondIndex = 0;
        const PickedQuestion question{1, c.direction};
        PracticeSession session;
        const AnsweredQuestion answered = AskQuestion(QuestionForm::drill, question, SeriesCounts{}, session);
        EXPECT_EQ(answered.verdict, c.verdict);
        EXPECT_EQ(answered.typed, c.typed);
        EXPECT_EQ(answered.milliseconds, 1200);
        EXPECT_EQ(answered.question.direction, c.direction);
        EXPECT_EQ(RowTrimmed(3), c.verdictRow);
        EXPECT_EQ(RowTrimmed(4), "Haus = house");
        // Recorded as a review of the pair in the direction asked, and on the disk.
        const PairMemory* pair = FindPair(session.reviews, PairKeyOfQuestion(question));
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->lastGrade, c.verdict == Verdict::right ? GradeGood : GradeAgain);
        // Stands for the next program run: it starts empty, so a pair found in it can only come
        // from the stored reviews.
        PracticeSession next;
        LoadReviewMemory(next.reviews);
        EXPECT_NE(FindPair(next.reviews, PairKeyOfQuestion(question)), nullptr);
    }
}

// The loop ends at pairsPerBlock + 1 entries, one more than a block holds, so that
// firstBlock->next is in use before the stop.
TEST_F(QuestionCycle, AConfirmedStopReleasesTheListAndJudgesNothing) {
    while (entryCount <= pairsPerBlock) ASSERT_TRUE(AppendEntry());   // a second block to release
    // End asks to stop and Y confirms it; the two letters typed before are neither judged nor
    // recorded.
    QueueKeys("Ha" + Scan(scanEnd) + "Y");
    PracticeSession session;
    const AnsweredQuestion answered =
        AskQuestion(QuestionForm::singlePass, PickedQuestion{1, TranslationToForeign}, SeriesCounts{}, session);
    EXPECT_EQ(answered.verdict, Verdict::stopped);
    EXPECT_TRUE(session.reviews.pairs.empty());
    EXPECT_EQ(firstBlock->next, nullptr);
    // Rows count from 1, so a sum of 0 means that neither verdict stands on the screen.
    EXPECT_EQ(RowOf("right") + RowOf("wrong"), 0);
}

}  // namespace
