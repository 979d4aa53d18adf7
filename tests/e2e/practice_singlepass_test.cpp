// End-to-end tests of the single pass and the list of its wrong answers (main menu item C).
#include <string>

#include "e2e/practice_support.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

// The tests write LIST.KXL, queue the keys a user would press, run SinglePassTest and then read
// the screen rows and files it leaves. KeysLeft() at 0 shows that the dialogue took the whole
// script; a run that wants more keys throws KeysExhausted.
class SinglePassRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        PrepareAction();
        // Short texts of known wording let whole rows be compared. In msgPassReport the places #1,
        // #2 and #3 receive right, asked and percentage.
        messageTable[msgPassAskedLabel] = "asked";
        messageTable[msgPassRightLabel] = "right";
        messageTable[msgPassQuestions] = "questions";
        messageTable[msgLifelongPercent] = "life #1%";
        messageTable[msgLifelongCounts] = "total #1/#2";
        messageTable[msgPassReport] = "#1/#2 #3%";
        messageTable[msgMarkLabel] = "Mark";
        messageTable[msgSaveWrongQuestion] = "save?";
        messageTable[msgOverwriteWrongQuestion] = "overwrite?";
        messageTable[msgRunningMarkLabel] = "mark";
        messageTable[msgAnswerPrompt] = "?";
        // Two report rows begin with "life", this ratio and the percentage, so the tests reach
        // them by their distance from another row.
        messageTable[msgLifelongRatioLabel] = "life";
        messageTable[msgPractiseAgainQuestion] = "again";
        messageTable[msgWrongReport] = "wrong #1 #2%";
    }
};

// Every answer is "ok": right where the side to type is "ok", wrong elsewhere, whatever the
// order in which the pass draws the questions.
const PracticePairs mixedPairs = {
    {"ok", "x"},      // wrong only when the translation is asked
    {"ok", "ok"},     // right both ways
    {"no", "nope"},   // wrong both ways
    {"ok", "ok"},
};

// Four pairs asked both ways make eight questions, each answer with its own Enter.
std::string EightAnswers() {
    std::string answers;
    for (int i = 0; i < 8; ++i) answers += "ok\r";
    return answers;
}

// Asked for the foreign word, "ok" is right for pairs 1, 2 and 4; asked for the translation, for
// pairs 2 and 4. That gives 3 + 2 = 5 right and 3 wrong of 8. Both 62.5 and 37.5 round up, so the
// two percentages add up to 101.
TEST_F(SinglePassRun, MixedDirectionReportCountsBothWays) {
    WriteFile("LIST.KXL", ListFileBytes(0, "four", mixedPairs));
    QueueKeys(StartKeys("LIST.KXL", '3') + EightAnswers() + "N" + "N");
    SinglePassTest();
    EXPECT_EQ(KeysLeft(), 0u);
    const int report = FindRow("5/8 63%");   // 62.5 rounded up
    // FindRow gives 0 when no row matches, and the rows below are counted from this one, so the
    // test must end here then.
    ASSERT_GT(report, 0);
    EXPECT_EQ(RowTrimmed(report + 1), "wrong 3 38%");
    EXPECT_EQ(RowTrimmed(report + 2), "Mark 6.6");   // (9 / 8) x 5 + 1 = 6.625
    EXPECT_EQ(RowTrimmed(report + 3), "life 1:1.60");   // 8 questions per 5 right
    EXPECT_EQ(RowTrimmed(report + 4), "total 5/8");
    EXPECT_EQ(RowTrimmed(report + 5), "life 63%");
    EXPECT_EQ(RowTrimmed(report + 6), "save? N");
    EXPECT_EQ(RowTrimmed(report + 7), "again N");
    // The length is given because the bytes hold zeros; without it the string would end after its
    // first byte.
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x08\x00\x00\x00\x05\x00\x00\x00", 8));
}

// Little-endian TOTGOED.DAT: the questions asked, then the right answers.
std::string TotalsBytes(std::uint8_t asked, std::uint8_t right) {
    // The braces build the string from eight separate characters, so the zeros stay in. Only the
    // lowest byte of each count is set, which limits the helper to counts up to 255.
    return std::string{static_cast<char>(asked), 0, 0, 0, static_cast<char>(right), 0, 0, 0};
}

// Each case adds two questions to the earlier totals. With 10 asked and 4 right before, one more
// right answer makes 12 and 5, and 12 / 5 = 2.40.
TEST_F(SinglePassRun, LifelongRatioIsQuestionsPerRightAnswerAsInTheDrill) {
    struct RatioCase {
        const char* what;
        std::string totalsBefore;   // TOTGOED.DAT before the pass; empty: none there
        std::string answers;        // to "ok"/"a" and "no"/"b", asked translation to foreign
        const char* ratioLine;
        std::string totalsAfter;
    };
    const RatioCase cases[] = {
        {"earlier practice counts", TotalsBytes(10, 4), "ok\rok\r", "life 1:2.40", TotalsBytes(12, 5)},
        // Nothing to divide by: the drill's line shows 1:0.00 then too.
        {"nothing ever right", "", "x\rx\r", "life 1:0.00", TotalsBytes(2, 0)},
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        PrepareAction();
        // The previous case has left its totals here, and they would be counted in the case that
        // starts without a file.
        std::filesystem::remove(dir / "TOTGOED.DAT");
        if (!c.totalsBefore.empty()) WriteFile("TOTGOED.DAT", c.totalsBefore);
        WriteFile("LIST.KXL", ListFileBytes(0, "two", PracticePairs{{"ok", "a"}, {"no", "b"}}));
        QueueKeys(StartKeys("LIST.KXL", '1') + c.answers + "N" + "N");
        SinglePassTest();
        EXPECT_EQ(KeysLeft(), 0u);
        const int mark = FindRow("Mark");
        ASSERT_GT(mark, 0);
        EXPECT_EQ(RowTrimmed(mark + 1), c.ratioLine);
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), c.totalsAfter);
    }
}

// The pair "no"/"nope" is missed both ways but saved once; "ok"/"x", missed one way only, is saved
// too.
TEST_F(SinglePassRun, MixedDirectionSavesEachWrongPairOnceInListOrder) {
    WriteFile("LIST.KXL", ListFileBytes(0, "four", mixedPairs));
    // Y accepts saving, then come the file name and the description of the new list; N declines
    // another pass.
    QueueKeys(StartKeys("LIST.KXL", '3') + EightAnswers() + "Y" + "WRONG.KXL\r" + "to do\r" + "N");
    SinglePassTest();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("WRONG.KXL"), ListFileBytes(0, "to do", {{"ok", "x"}, {"no", "nope"}}));
    EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "four", mixedPairs));
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x08\x00\x00\x00\x05\x00\x00\x00", 8));
}

TEST_F(SinglePassRun, OneDirectionReadsOnlyItsOwnAnswers) {
    // Direction 2 asks the translations: "ok" is right for pairs 2 and 4 only.
    WriteFile("LIST.KXL", ListFileBytes(2, "four", mixedPairs));
    // StartKeys covers menu item 1 only. With item 3 an extra N is typed before each file name, at
    // loading and at saving.
    QueueKeys(std::string("3") + "N" + "LIST.KXL\r" + "2" + "ok\rok\rok\rok\r" + "Y" + "N" + "W.KXL\r" +
              "w\r" + "N");
    SinglePassTest();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("W.KXL"), ListFileBytes(2, "w", {{"ok", "x"}, {"no", "nope"}}));
}

TEST_F(SinglePassRun, StatusPanelShowsThePassSoFar) {
    WriteFile("LIST.KXL", ListFileBytes(0, "four", mixedPairs));
    QueueKeys(StartKeys("LIST.KXL", '3') + "ok\r" + "ok\r");
    EXPECT_THROW(SinglePassTest(), KeysExhausted);   // waiting for the third answer
    const std::string label = std::string("questions") + std::string(21, ' ');
    // The label is padded to 30 columns and the count to 6, which fills the row from offset 44 to
    // its 80 columns. The 8 counts questions, not pairs.
    EXPECT_EQ(Row(1).substr(44), label + "8     ");
    EXPECT_EQ(Row(3).substr(44), "asked" + std::string(25, ' ') + "2     ");
    // A four-row panel.
    const std::string& foreign = Message(msgForeignSideName);
    const std::string& translation = Message(msgTranslationSideName);
    EXPECT_EQ(Row(5, 44), "  " + translation + "-" + foreign + "-" + translation + std::string(31, '.'));
}

TEST_F(SinglePassRun, TheCountTemplateOfTheDrillIsALabelHere) {
    // The drill fills its count into msgPassQuestions; the single pass writes the count after it.
    messageTable[msgPassQuestions] = "questions #1";
    WriteFile("LIST.KXL", ListFileBytes(0, "four", mixedPairs));
    QueueKeys(StartKeys("LIST.KXL", '3') + "ok\r");
    EXPECT_THROW(SinglePassTest(), KeysExhausted);
    EXPECT_EQ(Row(1).substr(44), std::string("questions") + std::string(21, ' ') + "8     ");
}

// Only one N follows the answers. A save question would take it, and the question about another
// pass would then run out of keys.
TEST_F(SinglePassRun, AllRightAsksNothingAboutSaving) {
    WriteFile("LIST.KXL", ListFileBytes(0, "two", {{"ok", "a"}, {"ok", "b"}}));
    QueueKeys(StartKeys("LIST.KXL", '1') + "ok\rok\r" + "N");
    SinglePassTest();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(FindRow("save?"), 0);
    EXPECT_GT(FindRow("again N"), 0);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x02\x00\x00\x00\x02\x00\x00\x00", 8));
}

TEST_F(SinglePassRun, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    struct OverwriteCase {
        const char* name;
        const char* answerAndNext;   // to the overwrite question, and what follows
        const char* savedAs;
        bool oldKept;
    };
    const OverwriteCase cases[] = {
        {"declined: named again", "N" "OTHER.KXL\r" "d2\r", "OTHER.KXL", true},
        {"accepted", "Y", "OLD.KXL", false},
    };
    const PracticePairs pairs = {{"ok", "a"}, {"no", "b"}};
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartScriptedScreen();
        PrepareAction();
        WriteFile("LIST.KXL", ListFileBytes(0, "two", pairs));
        WriteFile("OLD.KXL", "old");
        std::filesystem::remove(dir / "OTHER.KXL");
        // The description is typed before the overwrite question comes. After a refusal d1 is
        // dropped and OTHER.KXL gets d2; after a Y the old file is replaced by a list described as
        // d1.
        QueueKeys(StartKeys("LIST.KXL", '1') + "ok\rok\r" + "Y" + "OLD.KXL\r" + "d1\r" + c.answerAndNext +
                  "N");
        SinglePassTest();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("OLD.KXL") == "old", c.oldKept);
        EXPECT_EQ(ReadFile(c.savedAs), ListFileBytes(0, c.oldKept ? "d2" : "d1", {{"no", "b"}}));
    }
}

// Each pass asks both pairs and gets one right, so two passes give 2 of 4. Had saving left only
// the wrong pair in memory, the second pass would ask one question and the total would be 1/3.
TEST_F(SinglePassRun, ASecondPassAfterSavingAsksTheFullListAgain) {
    WriteFile("LIST.KXL", ListFileBytes(0, "two", {{"ok", "a"}, {"no", "b"}}));
    QueueKeys(StartKeys("LIST.KXL", '1') + "ok\rok\r" + "Y" + "W.KXL\r" + "w\r" + "Y" + "ok\rok\r" + "N" +
              "N");
    SinglePassTest();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_GT(FindRow("total 2/4"), 0);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x04\x00\x00\x00\x02\x00\x00\x00", 8));
}

}  // namespace
