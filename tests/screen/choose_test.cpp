// The highlight-bar menu choice and the answer-key reader.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "screen/choose.h"
#include "screen/text.h"
#include "support/fixture.h"

namespace {

class ChooseTest : public ScriptedTest {
protected:
    // A menu of `count` items on window rows 3.., the prompt on the row after a blank.
    void DrawMenu(int count) {
        ClrScr();
        WriteLine("Title");
        WriteLine();
        for (int n = 1; n <= count; ++n) {
            WriteMenuLine("item " + std::to_string(n), n <= 9 ? char('0' + n) : char('A' + n - 10));
        }
        WriteLine();
        WriteText("Choose: ");
    }
    void ExpectRowAttr(int y, std::uint8_t attr) {
        for (int x = 1; x <= 80; ++x) ASSERT_EQ(CellAttr(x, y), attr) << "column " << x << " row " << y;
    }
};

TEST_F(ChooseTest, KeysChooseItems) {
    struct Case {
        int count;
        std::string keys;
        int chosen;
    };
    const Case cases[] = {
        {3, "\r", 1},                                            // Enter without moving
        {3, Scan(scanUp) + "\r", 3},                             // up from item 1 wraps
        {3, Scan(scanDown) + Scan(scanDown) + Scan(scanDown) + "\r", 1},   // down from 3 wraps
        {3, Scan(scanDown) + Scan(scanLeft) + Scan(scanF1) + "\r", 2},     // other extended keys
        {3, "4A0\x1b" "2", 2},                                   // beyond count, 0, Escape ignored
        {3, "3", 3},
        {15, "A", 10},
        {15, "f", 15},
        {15, "F", 15},
        {15, "G9", 9},
        {35, "z", 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " items, case " << c.chosen);
        StartScriptedScreen();
        DrawMenu(c.count);
        QueueKeys(c.keys);
        EXPECT_EQ(ChooseMenuItem(static_cast<std::uint8_t>(c.count), 2), c.chosen);
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

TEST_F(ChooseTest, TheBarLightsTheWaitingRowAndRestoresTheOthers) {
    struct Case {
        bool colour;
        std::uint8_t bar;
    };
    for (const Case c : {Case{true, 0x1F}, Case{false, 0x70}}) {
        SCOPED_TRACE(c.colour);
        StartScriptedScreen();
        colourMode = c.colour;
        DrawMenu(3);
        // Row of item 2 coloured by the caller: it is plain afterwards.
        for (int x = 1; x <= 80; ++x) SetCellAttr(x, 4, 0x4E);
        const std::string before3 = Row(5);
        QueueKeys(Scan(scanDown) + Scan(scanDown));
        EXPECT_THROW(ChooseMenuItem(3, 2), KeysExhausted);
        // Waiting on item 3 (window row 5): arrows and bar there, characters otherwise kept.
        ExpectRowAttr(5, c.bar);
        EXPECT_EQ(CellChar(1, 5), 26);
        EXPECT_EQ(CellChar(80, 5), 27);
        EXPECT_EQ(Row(5).substr(1, 78), before3.substr(1, 78));
        for (int y : {3, 4}) {
            ExpectRowAttr(y, 0x07);
            EXPECT_EQ(CellChar(1, y), ' ');
            EXPECT_EQ(CellChar(80, y), ' ');
        }
        EXPECT_EQ(Row(4).substr(0, 8), "  item 2");
    }
}

TEST_F(ChooseTest, TheBarAddsTheReservedTopLines) {
    reservedTopLines = 3;
    Window(1, 4, 80, 24);
    DrawMenu(3);
    QueueKeys("");
    EXPECT_THROW(ChooseMenuItem(3, 2), KeysExhausted);
    // Item 1 lies on window row 3, screen row 6.
    ExpectRowAttr(6, 0x70);
    EXPECT_EQ(CellChar(1, 6), 26);
    EXPECT_EQ(CellChar(80, 6), 27);
    EXPECT_EQ(Row(6).substr(2, 6), "item 1");
}

TEST_F(ChooseTest, TheChoiceIsEchoedAfterThePromptInYellow) {
    colourMode = true;
    DrawMenu(15);
    const int promptRow = WhereY();
    QueueKeys("c");
    EXPECT_EQ(ChooseMenuItem(15, 2), 12);
    EXPECT_EQ(RowTrimmed(promptRow), "Choose: C");
    EXPECT_EQ(CellAttr(9, promptRow), 0x0E);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), promptRow + 1);
    for (int y = 3; y <= 17; ++y) ExpectRowAttr(y, 0x07);
}

TEST_F(ChooseTest, TheClockSeedsTheRandomGenerator) {
    faults.scriptedTimes = {DosTime{10, 20, 30, 40}};
    faults.scriptedTimeIndex = 0;
    DrawMenu(3);
    QueueKeys("1");
    ChooseMenuItem(3, 2);
    EXPECT_EQ(randomSeed, (10u * 256 + 20) | ((30u * 256 + 40) << 16));

    // Another time of day gives another sequence.
    const std::uint32_t first = Random(1000000);
    faults.scriptedTimes = {DosTime{10, 21, 30, 40}};
    faults.scriptedTimeIndex = 0;
    QueueKeys("1");
    ChooseMenuItem(3, 2);
    EXPECT_NE(Random(1000000), first);
}

TEST_F(ChooseTest, ReadAnswerKeyAcceptsEitherCaseOfTheSet) {
    struct Case {
        std::string set;
        std::string keys;
        std::uint8_t answer;
    };
    const Case cases[] = {
        {"YN", "y", 'Y'},
        {"YN", "N", 'N'},
        {"YN", "xq\r n", 'N'},           // other keys ignored
        {"jn", "J", 'J'},                // a lower-case set: the answer is still upper case
        {"Y", "ny", 'Y'},                // one key only
        // extended keys are no answer, whatever their scan code: Shift+F6 (59h) is no 'Y',
        // F7 (41h) no 'A', Insert (52h) no 'R' and Delete (53h) no 'S'
        {"YN", Scan(0x59) + "n", 'N'},
        {"AT", Scan(0x41) + "t", 'T'},
        {"RS", Scan(0x52) + Scan(0x53) + "s", 'S'},
        {"12", "a2", '2'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set + " / " + c.keys);
        StartScriptedScreen();
        colourMode = true;
        WriteText("Sure? ");
        QueueKeys(c.keys);
        EXPECT_EQ(ReadAnswerKey(c.set), c.answer);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowTrimmed(1), "Sure? " + std::string(1, static_cast<char>(c.answer)));
        EXPECT_EQ(CellAttr(7, 1), 0x0E);
        EXPECT_EQ(WhereY(), 2);
    }
}

TEST_F(ChooseTest, ReadAnswerKeyWaitsWhileNoKeyOfTheSetComes) {
    QueueKeys("abc");
    EXPECT_THROW(ReadAnswerKey("YN"), KeysExhausted);
}

TEST_F(ChooseTest, ReadAnswerKeyWithAnEmptySetGoesOnWithEnter) {
    WriteText("Sure? ");
    QueueKeys("yn\r");
    EXPECT_EQ(ReadAnswerKey(""), keyEnter);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), "Sure?");
    EXPECT_EQ(WhereY(), 2);
    EXPECT_EQ(WhereX(), 1);
}

}  // namespace
