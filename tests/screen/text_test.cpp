// The text-screen output helpers: centring, menu lines, boxed lines, templates, integers.
#include <gtest/gtest.h>

#include "screen/text.h"
#include "support/fixture.h"

namespace {

// Calls the text helpers on the scripted screen and reads back rows, colours and the cursor; the
// helpers that only build a string have their results compared directly. The fixture resets the
// program state for each test, and loops that write several cases to row 1 call ClrScr before each
// one. Lengths close to 80 matter most, because a character in the last column already moves the
// cursor to the next row.
class TextTest : public ScriptedTest {};

struct CentredCase {
    std::size_t length;
    int lead;          // spaces before the text
    int endX, endY;    // cursor afterwards (window 1..80, starting at row 1)
};

TEST_F(TextTest, WriteCentredLeadsWithHalfTheRestRoundedUp) {
    // The lead is (80 - length) / 2 with the remainder dropped: length 5 leaves 75 columns, so 37
    // blanks come first and the cursor stops at 37 + 5 + 1 = 43.
    const CentredCase cases[] = {
        {0, 40, 41, 1},
        {5, 37, 43, 1},
        {6, 37, 44, 1},
        {79, 0, 80, 1},
        {80, 0, 1, 2},    // the last column wraps the cursor
        {81, 0, 2, 2},    // longer than a row: no lead, wraps like any text
    };
    for (const CentredCase& c : cases) {
        SCOPED_TRACE(c.length);
        ClrScr();
        const std::string text(c.length, 'x');
        WriteCentred(text);
        const std::string row = Row(1);
        EXPECT_EQ(row.substr(0, c.lead), std::string(c.lead, ' '));
        if (c.length > 0) {
            EXPECT_EQ(row[c.lead], 'x');
        }
        EXPECT_EQ(WhereX(), c.endX);
        EXPECT_EQ(WhereY(), c.endY);
    }
}

TEST_F(TextTest, WriteCentredLineFillsTheRowInTheCurrentColour) {
    TextBackground(1);
    GotoXY(1, 3);
    WriteCentredLine("abcde");
    EXPECT_EQ(Row(3), std::string(37, ' ') + "abcde" + std::string(38, ' '));
    // Background 1 with foreground 7 gives 0x17; the blanks on both sides must carry it too, not
    // just the letters.
    for (int x = 1; x <= 80; ++x) EXPECT_EQ(CellAttr(x, 3), 0x17) << x;
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 4);
}

TEST_F(TextTest, WriteCentredLineOfAFullRowWritesNoFill) {
    GotoXY(1, 3);
    // Writing column 80 already wraps to row 4, so an extra line end or fill would show as a wrong
    // cursor or row.
    WriteCentredLine(std::string(80, 'y'));
    EXPECT_EQ(Row(3), std::string(80, 'y'));
    EXPECT_EQ(RowTrimmed(4), "");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 4);
}

TEST_F(TextTest, WriteMenuLinePutsTheKeyInColumn78) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Two blanks, 75 columns of text and dots, then the key: 11 characters get 64 dots. At 76
    // characters the key moves on to column 79.
    const Case cases[] = {
        {"", "  " + std::string(75, '.') + "7"},
        {"Open a list", "  Open a list" + std::string(64, '.') + "7"},
        {std::string(74, 't'), "  " + std::string(74, 't') + ".7"},
        {std::string(75, 't'), "  " + std::string(75, 't') + "7"},   // no dots
        {std::string(76, 't'), "  " + std::string(76, 't') + "7"},   // key after the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        ClrScr();
        WriteMenuLine(c.text, '7');
        EXPECT_EQ(RowTrimmed(1), c.expected);
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 2);
    }
}

TEST_F(TextTest, WriteBoxedLineIsExactlyEightyColumns) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Two borders and 78 columns between them make 80, so Hello is followed by 73 blanks.
    const Case cases[] = {
        {"", "\xB3" + std::string(78, ' ') + "\xB3"},
        {"Hello", "\xB3Hello" + std::string(73, ' ') + "\xB3"},
        {std::string(78, 'h'), "\xB3" + std::string(78, 'h') + "\xB3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        ClrScr();
        WriteBoxedLine(c.text);
        EXPECT_EQ(Row(1), c.expected);
        // No line end: the wrap alone moves to the next row, which stays empty.
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 2);
    }
}

TEST_F(TextTest, ExpandTemplateReplacesThePlaceholders) {
    struct Case {
        std::string templ, t1, t2, t3, expected;
    };
    const Case cases[] = {
        {"#1 and #2", "A", "B", "", "A and B"},
        {"#2#1#2", "x", "y", "", "yxy"},
        {"trailing #", "", "", "", "trailing "},
        {"#3#3", "a", "b", "", ""},
        {"", "a", "b", "c", ""},
        {"50#% right", "", "", "", "50 right"},       // # and an unknown character vanish
        {"##1", "one", "", "", "1"},                  // the second # is the one dropped
        {"#1", "#2", "no", "", "#2"},                 // inserted texts are not scanned again
        {"no places", "a", "b", "c", "no places"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        EXPECT_EQ(ExpandTemplate(c.templ, c.t1, c.t2, c.t3), c.expected);
    }
}

TEST_F(TextTest, ExpandTemplateCutsTheResultAt255) {
    const std::string t1(200, 'a');
    // The first 200 + 1 characters leave room for 54 of the second insertion, so the limit falls
    // inside an inserted text.
    const std::string result = ExpandTemplate("#1-#1", t1, "", "");
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result, t1 + "-" + std::string(54, 'a'));
}

TEST_F(TextTest, IntToTextWritesPlainDecimals) {
    struct Case {
        std::int32_t value;
        const char* text;
    };
    // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // before the minus is applied.
    const Case cases[] = {{0, "0"}, {-5, "-5"}, {1234, "1234"}, {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(IntToText(c.value), c.text);
}

TEST_F(TextTest, SetTextColourChangesTheColourOnlyInColourMode) {
    TextColor(7);
    // Without colour mode the 7 set above must survive the call, so m shows 0x07 and only c shows
    // 0x0D.
    colourMode = false;
    SetTextColour(13);
    WriteText("m");
    colourMode = true;
    SetTextColour(13);
    WriteText("c");
    EXPECT_EQ(CellAttr(1, 1), 0x07);
    EXPECT_EQ(CellAttr(2, 1), 0x0D);
}

}  // namespace
