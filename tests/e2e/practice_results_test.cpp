// The practice results are kept: a stop keeps the finished series and passes, a read-only or
// damaged TOTGOED.DAT does not block practice, and the guessing game never writes the totals.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/practice_support.h"
#include "platform/keys.h"
#include "platform/runerror.h"
#include "practice/drill.h"
#include "practice/hangman.h"
#include "practice/markedtest.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

const std::string totals10of7("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);
const std::string stopKeys = "o" + Scan(scanEnd) + "Y";   // a confirmed stop inside an answer

struct Mode {
    const char* name;
    void (*run)();
    const char* beforeFirstQuestion;   // the mode's own input between the start and question 1
};

class PracticeResultsRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        Reset();
        // In direction 1 the foreign word "ok" is the answer to both pairs.
        WriteFile("LIST.KXL", ListFileBytes(0, "two", {{"ok", "a"}, {"ok", "b"}}));
    }
    void Reset() {
        StartScriptedScreen();
        PrepareAction();
        messageTable[msgWriteProtected] = "protected";
        messageTable[msgPressAKey] = "key";
        messageTable[msgLifelongCounts] = "total #1/#2";
    }
};

TEST_F(PracticeResultsRun, AConfirmedStopKeepsWhatWasFinishedBeforeIt) {
    struct StopCase {
        const char* name;
        void (*run)();
        std::string keys;      // after the start
        std::string totals;    // TOTGOED.DAT afterwards
    };
    const StopCase cases[] = {
        // A series of two (one right), then a second series stopped after its first answer:
        // that answer is dropped with its series.
        {"marked test", MarkedTest, "2\r" "ok\r" "no\r" "Y" "2\r" "ok\r" + stopKeys,
         std::string("\x0C\x00\x00\x00\x08\x00\x00\x00", 8)},
        // A pass with one wrong answer, then a second pass stopped after a right answer.
        {"drill", DrillUntilRight, "no\r" "ok\r" "ok\r" "Y" "ok\r" + stopKeys,
         std::string("\x0D\x00\x00\x00\x09\x00\x00\x00", 8)},
        {"single pass", SinglePassTest, "ok\r" "ok\r" "Y" "ok\r" + stopKeys,
         std::string("\x0C\x00\x00\x00\x09\x00\x00\x00", 8)},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        WriteFile("TOTGOED.DAT", totals10of7);
        QueueKeys(StartKeys("LIST.KXL", '1') + c.keys);
        RunToTheEnd(c.run);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), c.totals);
        EXPECT_EQ(firstBlock->next, nullptr);
        EXPECT_EQ(ReadFile("LIST.KXL"), ListFileBytes(0, "two", {{"ok", "a"}, {"ok", "b"}}));
    }
}

const Mode questionModes[] = {
    {"marked test", MarkedTest, "2\r"},
    {"drill", DrillUntilRight, ""},
    {"single pass", SinglePassTest, ""},
};

TEST_F(PracticeResultsRun, AReadOnlyTotalsFileIsReadAndKeptAsItIs) {
    for (const Mode& mode : questionModes) {
        SCOPED_TRACE(mode.name);
        Reset();
        WriteFile("TOTGOED.DAT", totals10of7);
        chmod("TOTGOED.DAT", 0444);
        // Both answers right, then no further series or pass; the save is told and a key taken.
        QueueKeys(StartKeys("LIST.KXL", '1') + mode.beforeFirstQuestion + "ok\rok\r" + "N" + " ");
        RunToTheEnd(mode.run);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GT(FindRow("total 9/12"), 0);   // counted on from the file's 7 of 10
        EXPECT_EQ(RowsWith("protected key"), 1);
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), totals10of7);
        struct stat st {};
        ASSERT_EQ(stat("TOTGOED.DAT", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(firstBlock->next, nullptr);
        chmod("TOTGOED.DAT", 0644);
    }
}

TEST_F(PracticeResultsRun, TheGuessingGameReadsAReadOnlyTotalsFileAndNeverWritesIt) {
    WriteFile("TOTGOED.DAT", totals10of7);
    chmod("TOTGOED.DAT", 0444);
    const auto before = std::filesystem::last_write_time(dir / "TOTGOED.DAT");
    // The hint shown, one word found at once.
    QueueKeys(StartKeys("LIST.KXL", '1') + "Y" "1\r" "ok");
    RunToTheEnd(HangmanGame);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowsWith("protected key"), 0);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), totals10of7);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "TOTGOED.DAT"), before);
    chmod("TOTGOED.DAT", 0644);
}

TEST_F(PracticeResultsRun, AShortTotalsFileIsToldOnceCountedFromZeroAndWrittenWhole) {
    const std::string shortFile("\x0A\x00\x00\x00\x07", 5);
    WriteFile("TOTGOED.DAT", shortFile);
    // The guessing game tells it (one key) and keeps it aside, beginning a new file ...
    Reset();
    QueueKeys(StartKeys("LIST.KXL", '1') + " " + "Y" "1\r" "ok");
    RunToTheEnd(HangmanGame);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("TOTGOED.BAK"), shortFile);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string(8, '\0'));
    // ... a second game of the same run does not tell it again ...
    Reset();
    QueueKeys(StartKeys("LIST.KXL", '1') + "Y" "1\r" "ok");
    RunToTheEnd(HangmanGame);
    EXPECT_EQ(KeysLeft(), 0u);
    // ... and a question mode counts on from zero and writes the file whole.
    Reset();
    QueueKeys(StartKeys("LIST.KXL", '1') + "ok\rok\r" + "N");
    RunToTheEnd(DrillUntilRight);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_GT(FindRow("total 2/2"), 0);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x02\x00\x00\x00\x02\x00\x00\x00", 8));
}

TEST_F(PracticeResultsRun, AShortTotalsFileIsToldInRedWithTheTotalsItStartsFrom) {
    WriteFile("TOTGOED.DAT", std::string("\x01\x02", 2));
    colourMode = true;
    Reset();
    QueueKeys(StartKeys("LIST.KXL", '1'));
    EXPECT_THROW(MarkedTest(), KeysExhausted);   // waiting for the key after the notice
    const int line = FindRow("total 0/0 key");
    ASSERT_GT(line, 0);
    EXPECT_EQ(CellAttr(1, line) & 0x0F, 4);
}

}  // namespace
