// End-to-end tests of what all practice modes share: the start, its refusals and the stop.
#include <string>

#include "e2e/practice_support.h"
#include "platform/keys.h"
#include "practice/drill.h"
#include "practice/hangman.h"
#include "practice/markedtest.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

// One row per practice mode, so that a test can run the same scenario through each of them.
struct Mode {
    const char* name;
    void (*run)();
    const char* beforeFirstQuestion;   // the mode's own input between the start and question 1
};
// The stop test gives one whole answer and part of a second. The 5 is the number of questions for
// the marked test, so it is still running when End is pressed.
const Mode questionModes[] = {
    {"marked test", MarkedTest, "5\r"},
    {"drill", DrillUntilRight, ""},
    {"single pass", SinglePassTest, ""},
};
const Mode allModes[] = {
    {"marked test", MarkedTest, "5\r"},
    {"drill", DrillUntilRight, ""},
    {"single pass", SinglePassTest, ""},
    {"guessing game", HangmanGame, "Y1\r"},
};

// 10 questions asked, 7 right; the explicit length keeps the zero bytes.
const std::string totals10of7("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);

class PracticeStartRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        messageTable[msgPassQuestions] = "pairs #1";
    }
    // SetUp runs once per test, but a test may loop over several modes, so each of them gets a
    // fresh screen and an emptied list here. Files are not touched.
    void Reset() {
        StartScriptedScreen();
        PrepareAction();
    }
};

TEST_F(PracticeStartRun, AConfirmedStopLeavesTheTotalsFileAsItWas) {
    for (const Mode& mode : questionModes) {
        SCOPED_TRACE(mode.name);
        Reset();
        WriteFile("LIST.KXL", ListFileBytes(0, "two", {{"ok", "a"}, {"ok", "b"}}));
        WriteFile("TOTGOED.DAT", totals10of7);
        // The first answer is right, so totals written in spite of the stop would read 11 and 8.
        // End comes in the middle of the second answer and Y confirms it.
        QueueKeys(StartKeys("LIST.KXL", '1') + mode.beforeFirstQuestion + "ok\r" + "o" + Scan(scanEnd) + "Y");
        mode.run();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), totals10of7);
        EXPECT_EQ(FindRow(Message(msgMarkLabel)), 0);   // no report
        // The list has been released down to its first block.
        EXPECT_EQ(firstBlock->next, nullptr);
    }
}

// The "o" typed before End must survive the refused stop, so that "k" completes it to "ok". Alone,
// "k" would be a wrong answer and the mark could not be 10.0.
TEST_F(PracticeStartRun, AStopAnsweredNoGoesOnWithTheSameAnswer) {
    Reset();
    WriteFile("LIST.KXL", ListFileBytes(0, "one", {{"ok", "a"}}));
    QueueKeys(StartKeys("LIST.KXL", '1') + "1\r" + "o" + Scan(scanEnd) + "N" + "k\r" + "N");
    MarkedTest();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_GT(FindRow(Message(msgMarkLabel) + " 10.0"), 0);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
}

TEST_F(PracticeStartRun, AListWithoutPairsIsRefusedBeforeAnyQuestion) {
    for (const Mode& mode : allModes) {
        SCOPED_TRACE(mode.name);
        Reset();
        std::filesystem::remove(dir / "TOTGOED.DAT");
        WriteFile("LIST.KXL", ListFileBytes(0, "nothing", {}));
        colourMode = true;
        // No direction is queued: the refusal follows the loading at once, and the space answers
        // its notice.
        QueueKeys(std::string("1") + "LIST.KXL\r" + " ");
        mode.run();
        EXPECT_EQ(KeysLeft(), 0u);   // one key after the line, then back to the menu
        const int line = FindRow("pairs 0 " + Message(msgPressAKey));
        ASSERT_GT(line, 0);
        // The low four bits of the attribute are the text colour, and 4 is red.
        EXPECT_EQ(CellAttr(1, line) & 0x0F, 4);
        EXPECT_EQ(FindRow(Message(msgChoicePrompt)), 0);   // the direction menu never came
        EXPECT_FALSE(FileThere("TOTGOED.DAT"));
    }
}

TEST_F(PracticeStartRun, AMissingListFileIsReportedAndNothingIsWritten) {
    for (const Mode& mode : allModes) {
        SCOPED_TRACE(mode.name);
        Reset();
        QueueKeys(std::string("1") + "NONE.KXL\r" + " ");
        mode.run();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GT(FindRow(ErrorLine(msgFileNotFound)), 0);
        EXPECT_FALSE(FileThere("TOTGOED.DAT"));
    }
}

// Only the 7 is queued, so a mode that still asked for a file name or a key would throw
// KeysExhausted.
TEST_F(PracticeStartRun, CancelInTheListLanguageMenuReturnsAtOnce) {
    for (const Mode& mode : allModes) {
        SCOPED_TRACE(mode.name);
        Reset();
        QueueKeys("7");
        mode.run();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_FALSE(FileThere("TOTGOED.DAT"));
    }
}

}  // namespace
