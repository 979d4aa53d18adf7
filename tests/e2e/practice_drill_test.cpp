// End-to-end tests of the drill until every pair is right (main menu item B).
#include <string>

#include "e2e/practice_support.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "practice/drill.h"
#include "support/fixture.h"

namespace {

// Plays the drill through queued keys and compares the screen and the totals file with exact text.
// The fixture sets short message texts, so expected rows do not depend on the real wording, and
// gives the pairs one common right answer, so a script works in whatever order they are asked.
// Panel tests let the keys run out, which throws KeysExhausted and leaves the screen as it stood
// during the pass; report tests end by answering N.
class DrillRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        PrepareAction();
        messageTable[msgPassAskedLabel] = "asked";
        messageTable[msgPassRightLabel] = "right";
        messageTable[msgPassQuestions] = "pairs #1";
        messageTable[msgDrillTime] = "time #1 per #2";
        messageTable[msgEstimateLabel] = "estimate";
        messageTable[msgQuestionsPerPairLabel] = "ratio";
        messageTable[msgLifelongCounts] = "total #1/#2";
        messageTable[msgMarkLabel] = "Mark";
        messageTable[msgDrillCounts] = "#1 for #2";
        messageTable[msgRunningMarkLabel] = "mark";
        messageTable[msgAnswerPrompt] = "?";
        messageTable[msgLifelongRatioLabel] = "life";
        messageTable[msgPractiseAgainQuestion] = "again";
        // In direction 1 the foreign word "ok" is the right answer to every pair.
        WriteFile("LIST.KXL", ListFileBytes(0, "three", {{"ok", "a"}, {"ok", "b"}, {"ok", "c"}}));
    }
    // Status row y from column 45 to 80.
    std::string Status(int y) { return Row(y).substr(44); }
    // Fills the label to 30 columns, which with 6 for the value makes the 36 columns from 45 to
    // 80. A label over 30 characters would make the unsigned subtraction wrap.
    static std::string Padded(const std::string& label) { return label + std::string(30 - label.size(), ' '); }
};

TEST_F(DrillRun, PanelBeforeTheFirstRightAnswerBlanksRow5Whole) {
    QueueKeys(StartKeys("LIST.KXL", '1') + "no\r");
    EXPECT_THROW(DrillUntilRight(), KeysExhausted);   // waiting for the answer to question 2
    EXPECT_EQ(Status(1), "pairs 3" + std::string(29, ' '));
    EXPECT_EQ(Status(2), Padded("right") + "0     ");
    EXPECT_EQ(Status(3), Padded("asked") + "1     ");
    EXPECT_EQ(Status(4), Padded("mark") + "1.0   ");
    // The direction menu's third line is gone; rows 3 and 4 keep theirs up to column 43.
    EXPECT_EQ(Row(5), std::string(80, ' '));
    EXPECT_EQ(Row(4, 43),
              "  " + Message(msgForeignSideName) + "-" + Message(msgTranslationSideName) + std::string(34, '.'));
    EXPECT_EQ(CellChar(44, 1), ' ');
    // The question being asked stands below the panel, untouched.
    const int prompt = WhereY();   // the cursor waits behind the prompt of question 2
    ASSERT_GT(prompt, 5);
    EXPECT_EQ(RowTrimmed(prompt), "?");
    const std::string shown = RowTrimmed(prompt - 1);
    EXPECT_TRUE(shown == "a" || shown == "b" || shown == "c") << shown;
}

TEST_F(DrillRun, PanelAfterTheFirstRightAnswerShowsTheEstimate) {
    QueueKeys(StartKeys("LIST.KXL", '1') + "no\r" + "ok\r");
    EXPECT_THROW(DrillUntilRight(), KeysExhausted);
    EXPECT_EQ(Status(2), Padded("right") + "1     ");
    EXPECT_EQ(Status(3), Padded("asked") + "2     ");
    // The expected marks fit 1 + 9 x right / asked: 0 of 1 gives 1.0, 1 of 2 gives 5.5, and 3 of 4
    // gives 7.75, shown as 7.8.
    EXPECT_EQ(Status(4), Padded("mark") + "5.5   ");
    EXPECT_EQ(Status(5), Padded("estimate") + "6     ");   // (2 / 1) x 3
}

TEST_F(DrillRun, MixedDirectionEstimatesBothDirectionsOfEveryPair) {
    WriteFile("LIST.KXL", ListFileBytes(0, "three", {{"ok", "ok"}, {"ok", "ok"}, {"ok", "ok"}}));
    QueueKeys(StartKeys("LIST.KXL", '3') + "no\r" + "ok\r");
    EXPECT_THROW(DrillUntilRight(), KeysExhausted);
    EXPECT_EQ(Status(1), "pairs 6" + std::string(29, ' '));
    EXPECT_EQ(Status(5), Padded("estimate") + "12    ");   // (2 / 1) x 3 pairs x 2 directions
}

TEST_F(DrillRun, AWrongPairComesBackUntilItIsRight) {
    // One wrong and three right answers make 4 questions for 3 pairs, a ratio of 4 / 3 = 1.33.
    QueueKeys(StartKeys("LIST.KXL", '1') + "no\r" + "ok\r" + "ok\r" + "ok\r" + "N");
    DrillUntilRight();
    EXPECT_EQ(KeysLeft(), 0u);
    const int report = FindRow("4 for 3");
    ASSERT_GT(report, 0);
    EXPECT_EQ(RowTrimmed(report + 1), "time 0:0:0 per 0");
    EXPECT_EQ(RowTrimmed(report + 2), "ratio 1:1.33");
    EXPECT_EQ(RowTrimmed(report + 3), "Mark 7.8");
    EXPECT_EQ(RowTrimmed(report + 4), "total 3/4");
    EXPECT_EQ(RowTrimmed(report + 5), "life 1:1.33");
    EXPECT_EQ(RowTrimmed(report + 6), "again N");
    // The asked count, 4, comes before the right count, 3, each in four bytes with the low byte
    // first. The explicit length is needed because the string would otherwise end at the first
    // zero byte.
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x04\x00\x00\x00\x03\x00\x00\x00", 8));
}

TEST_F(DrillRun, MixedDirectionDoesEachPairOnceEachWay) {
    WriteFile("LIST.KXL", ListFileBytes(0, "two", {{"ok", "ok"}, {"ok", "ok"}}));
    QueueKeys(StartKeys("LIST.KXL", '3') + "ok\r" + "ok\r" + "ok\r" + "ok\r" + "N");
    DrillUntilRight();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_GT(FindRow("4 for 4"), 0);
}

TEST_F(DrillRun, AnotherPassAsksTheWholeListAgainOnTheSameScreen) {
    QueueKeys(StartKeys("LIST.KXL", '1') + "ok\rok\rok\r" + "Y" + "ok\rok\rok\r" + "N");
    DrillUntilRight();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_GT(FindRow("again Y"), 0);
    // The totals add up over both passes, 3 + 3. Finding them below the first pass's question
    // shows that the screen was not cleared in between.
    EXPECT_GT(FindRow("total 6/6"), FindRow("again Y"));
}

struct TimeCase {
    const char* name;
    int pairs;
    DosTime start, end;
    const char* line;
};
// Each time per pair is the whole seconds divided by the pairs, rounded down: 65 / 10 gives 6, and
// 1:02:05 is 3725 seconds, which over 2 pairs gives 1862.
const TimeCase timeCases[] = {
    {"across midnight", 1, {23, 59, 50, 0}, {0, 0, 20, 0}, "time 0:0:30 per 30"},
    {"seconds per pair truncated", 10, {12, 0, 0, 0}, {12, 1, 5, 99}, "time 0:1:5 per 6"},
    {"over an hour", 2, {8, 0, 0, 0}, {9, 2, 5, 0}, "time 1:2:5 per 1862"},
};

TEST_F(DrillRun, ThePassIsTimedWithTheClock) {
    for (const TimeCase& c : timeCases) {
        SCOPED_TRACE(c.name);
        StartScriptedScreen();
        PrepareAction();
        PracticePairs pairs(c.pairs, {"ok", "x"});
        WriteFile("LIST.KXL", ListFileBytes(0, "timed", pairs));
        // Each menu reads the clock for its seed; then the start and the end of the pass.
        const DosTime menu{11, 0, 0, 0};
        // The order must match the clock readings: one reading more or less before the pass would
        // shift the start and end times.
        faults.scriptedTimes = {menu, menu, c.start, c.end};
        std::string answers;
        for (int i = 0; i < c.pairs; ++i) answers += "ok\r";
        QueueKeys(StartKeys("LIST.KXL", '1') + answers + "N");
        DrillUntilRight();
        EXPECT_GT(FindRow(c.line), 0);
    }
}

}  // namespace
