// End-to-end tests of the marked test (main menu item 4) through the scripted screen.
#include <string>

#include "e2e/practice_support.h"
#include "practice/markedtest.h"
#include "support/fixture.h"

namespace {

// Two 32-bit counts, low byte first: 10 questions asked, then 7 answered right. The length 8 is
// needed because the bytes hold zeros, at which a plain C string would end.
const std::string totals10of7("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);

// Each test queues the whole visit's keys first, runs MarkedTest once they are all in place, then
// reads the screen rows and TOTGOED.DAT. The list holds a single pair, so every question shows
// "house" and only "Haus" is right, whatever order the questions are drawn in.
class MarkedTestRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        PrepareAction();
        messageTable[msgVerdictRight] = "right";
        messageTable[msgVerdictWrong] = "wrong";
        messageTable[msgAnsweredPair] = "#1 = #2";
        messageTable[msgQuestionCountPrompt] = "count";
        messageTable[msgLifelongCounts] = "total #1/#2";
        messageTable[msgPassReport] = "#1/#2 #3%";
        messageTable[msgMarkLabel] = "Mark";
        messageTable[msgLifelongPercent] = "life #1%";
        messageTable[msgMarkedStatus] = "#1 of #2";
        messageTable[msgRunningMarkLabel] = "mark ";
        messageTable[msgAnswerPrompt] = "?";
        messageTable[msgPractiseAgainQuestion] = "again";
        WriteFile("LIST.KXL", ListFileBytes(1, "one", {{"Haus", "house"}}));
    }
};

TEST_F(MarkedTestRun, RightWrongRightGivesPanelMarkAndPercentages) {
    // Count 3, the answers right, wrong and right, then N to decline another series.
    QueueKeys(StartKeys("LIST.KXL", '1') + "3\r" + "Haus\r" + "haus\r" + "Haus\r" + "N");
    MarkedTest();
    EXPECT_EQ(KeysLeft(), 0u);
    // The window was cleared after the direction menu: the prompt, then four rows per question.
    EXPECT_EQ(Row(1, 7), "count 3");
    // Cut to 7 characters because the panel shares this row from column 50 on.
    EXPECT_EQ(RowTrimmed(2).substr(0, 7), "1 house");
    EXPECT_EQ(RowTrimmed(3), "? Haus");
    EXPECT_EQ(RowTrimmed(4), "right");
    EXPECT_EQ(RowTrimmed(5), "Haus = house");
    EXPECT_EQ(RowTrimmed(7), "? haus");
    EXPECT_EQ(RowTrimmed(8), "wrong");
    EXPECT_EQ(RowTrimmed(10), "3 house");
    // The panel as drawn before question 3, over the shorter one of question 2.
    EXPECT_EQ(Row(1).substr(49), "1 of 2" + std::string(25, ' '));
    EXPECT_EQ(Row(2).substr(49), "mark 5.5" + std::string(23, ' '));
    // The mark is 1 + 9 * right / asked: 1 + 9 * 2/3 = 7.0 here, and 1 + 9 * 1/2 = 5.5 in the
    // panel after two questions.
    EXPECT_EQ(RowTrimmed(14), "Mark 7.0");
    EXPECT_EQ(RowTrimmed(15), "2/3 67%");
    EXPECT_EQ(RowTrimmed(16), "total 2/3");
    EXPECT_EQ(RowTrimmed(17), "life 67%");
    EXPECT_EQ(RowTrimmed(18), "again N");
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x03\x00\x00\x00\x02\x00\x00\x00", 8));
}

TEST_F(MarkedTestRun, ACountThatIsNotAWholeNumberUpTo65535IsAskedAgain) {
    // Three refused entries, then 1. A refused entry stays on its row and the prompt comes back on
    // the next one.
    QueueKeys(StartKeys("LIST.KXL", '1') + "123456\r" + "65536\r" + "1 2\r" + "1\r" + "Haus\r" + "N");
    MarkedTest();
    EXPECT_EQ(KeysLeft(), 0u);   // one question, then the report
    EXPECT_EQ(RowTrimmed(1), "count 123456");
    EXPECT_EQ(RowTrimmed(2), "count 65536");
    EXPECT_EQ(RowTrimmed(3), "count 1 2");
    EXPECT_EQ(RowTrimmed(4), "count 1");
    EXPECT_GT(FindRow("1/1 100%"), 0);
}

TEST_F(MarkedTestRun, TotalsGrowByTheQuestionsAndRightAnswersOfTheVisit) {
    WriteFile("TOTGOED.DAT", totals10of7);
    QueueKeys(StartKeys("LIST.KXL", '1') + "4\r" + "Haus\r" + "Haus\r" + "Hau\r" + "Haus\r" + "N");
    MarkedTest();
    // 10 + 4 asked is 14 (0E) and 7 + 3 right is 10 (0A).
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x0E\x00\x00\x00\x0A\x00\x00\x00", 8));
    const int report = FindRow("Mark ");
    ASSERT_GT(report, 0);
    EXPECT_EQ(RowTrimmed(report), "Mark 7.8");              // 10 - 2.25
    EXPECT_EQ(RowTrimmed(report + 1), "3/4 75%");
    EXPECT_EQ(RowTrimmed(report + 2), "total 10/14");
    EXPECT_EQ(RowTrimmed(report + 3), "life 71%");        // 71.4
}

TEST_F(MarkedTestRun, ASecondSeriesCountsOnButIsMarkedAlone) {
    QueueKeys(StartKeys("LIST.KXL", '1') + "2\r" + "Haus\r" + "x\r" + "Y" + "1\r" + "Haus\r" + "N");
    MarkedTest();
    EXPECT_EQ(KeysLeft(), 0u);
    // The row after the repeat question, where the second series begins. Were that question not
    // found, the row would be too low for the check below, which then ends the test.
    const int second = FindRow("again Y") + 1;
    ASSERT_GT(second, 1);
    EXPECT_EQ(Row(second, 7), "count 1");
    // One right of one gives 10.0; marked over both series, 2 of 3, it would be 7.0. The counts in
    // the next check do run over both.
    EXPECT_GT(FindRow("Mark 10.0"), second);
    EXPECT_GT(FindRow("2/3 67%"), second);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x03\x00\x00\x00\x02\x00\x00\x00", 8));
}

// Nothing is folded or trimmed: only the stored bytes are right.
TEST_F(MarkedTestRun, AnswersAreComparedByteForByte) {
    struct AnswerCase {
        const char* typed;
        const char* verdict;
    };
    const AnswerCase cases[] = {
        {"Haus", "right"},
        {"haus", "wrong"},     // letter case
        {"Haus ", "wrong"},    // a trailing blank
        {" Haus", "wrong"},
        {"H\x84us", "wrong"},  // an accent
        {"Hau", "wrong"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh screen for each case keeps the verdict on row 4 and the mark on row 6. The
        // totals file grows from case to case, so it is not checked here.
        StartScriptedScreen();
        PrepareAction();
        QueueKeys(StartKeys("LIST.KXL", '1') + "1\r" + c.typed + "\r" + "N");
        MarkedTest();
        EXPECT_EQ(RowTrimmed(4), c.verdict);
        // With one question the mark can only be an end of the scale: 1 + 9 = 10.0 or 1 + 0 = 1.0.
        EXPECT_EQ(RowTrimmed(6), std::string("Mark ") + (c.verdict[0] == 'r' ? "10.0" : "1.0"));
    }
}

TEST_F(MarkedTestRun, TheCountPromptAsksAgainUntilAWholeNumberUpTo65535) {
    // Zero is a valid count, so it ends the asking, and N then answers the repeat question
    // directly.
    QueueKeys(StartKeys("LIST.KXL", '1') + "abc\r" + "\r" + "70000\r" + "-1\r" + "0\r" + "N");
    MarkedTest();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), "count abc");
    EXPECT_EQ(RowTrimmed(2), "count");
    EXPECT_EQ(RowTrimmed(3), "count 70000");
    EXPECT_EQ(RowTrimmed(4), "count -1");
    EXPECT_EQ(RowTrimmed(5), "count 0");
    EXPECT_EQ(RowTrimmed(6), "again N");   // no questions and no report for 0
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string(8, '\0'));
}

TEST_F(MarkedTestRun, MonochromeKeepsTheQuestionColoursButThePanelIsLightGrey) {
    colourMode = false;
    // 9 differs from the panel's 7, so the two checks below can tell which setting coloured a
    // cell.
    TextColor(9);   // what was last set directly stays in force for SetTextColour text
    QueueKeys(StartKeys("LIST.KXL", '1') + "2\r" + "x\r" + "Haus\r" + "N");
    MarkedTest();
    // The mask keeps the four foreground bits and drops the background and blink.
    EXPECT_EQ(CellAttr(1, 6) & 0x0F, 9);    // question 2's verdict "right", not green
    EXPECT_EQ(CellAttr(50, 1) & 0x0F, 7);   // the panel set light grey directly
}

}  // namespace
