// Tests of the typed answer set against the right one: the alignment and its rows on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/config.h"
#include "driver/messages.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "practice/answercompare.h"
#include "support/fixture.h"

namespace {

// The kinds of a comparison's cells, one character each: = same, x wrong, - missing, + extra.
std::string KindsOf(const AnswerComparison& comparison) {
    // The string gets one character per cell in order, so comparing it with an expected string
    // checks the number of cells as well as their kinds.
    std::string kinds;
    for (const ComparedCell& cell : comparison.cells) {
        switch (cell.kind) {
        case CellKind::same: kinds += '='; break;
        case CellKind::wrong: kinds += 'x'; break;
        case CellKind::missing: kinds += '-'; break;
        case CellKind::extra: kinds += '+'; break;
        }
    }
    return kinds;
}

// The expected side may hold several answers parted by a comma or semicolon; right names the one,
// or the whole side, that the comparison must pick.
struct CompareCase {
    const char* why;
    const char* typed;
    const char* expected;
    const char* right;    // what the typed answer is set against
    const char* kinds;
};
// The table also pins how ties are settled. Hnud against Hund costs 2 either as two wrong letters
// or as one extra plus one missing, and the wrong pair is expected. For xyz against Hund the
// single gap could stand anywhere at a cost of 4, and it must come first. For cat, both cap and
// car are one letter away, so the earlier one is taken.
const CompareCase compareCases[] = {
    // why                              typed        expected              right       kinds
    {"the same",                        "Hund",      "Hund",               "Hund",     "===="},
    {"a letter missing",                "Hnd",       "Hund",               "Hund",     "=-=="},
    {"a letter too many at the end",    "Hunde",     "Hund",               "Hund",     "====+"},
    {"a letter too many at the start",  "sHund",     "Hund",               "Hund",     "+===="},
    {"a letter changed",                "Hand",      "Hund",               "Hund",     "=x=="},
    {"a swap shows as two wrong",       "Hnud",      "Hund",               "Hund",     "=xx="},
    {"case counts in the comparison",   "hund",      "Hund",               "Hund",     "x==="},
    {"nothing typed",                   "",          "Hund",               "Hund",     "----"},
    {"typed against an empty side",     "ab",        "",                   "",         "++"},
    {"blanks at the ends are dropped",  "  Hnd ",    "Hund",               "Hund",     "=-=="},
    {"against the closest part",        "hond",      "dog, hound",         "hound",    "==-=="},
    {"the whole side when closest",     "dog, hond", "dog, hound",         "dog, hound", "=======-=="},
    {"the first of two as close",       "cat",       "cap; car",           "cap",      "==x"},
    {"an article missing",              "Hund",      "der Hund",           "der Hund", "----===="},
    {"all different",                   "xyz",       "Hund",               "Hund",     "-xxx"},
};

TEST(AnswerComparison, AlignsTheTypedAnswerWithTheRightOne) {
    for (const CompareCase& c : compareCases) {
        SCOPED_TRACE(c.why);
        const AnswerComparison comparison = CompareAnswer(c.typed, c.expected);
        EXPECT_EQ(comparison.right, c.right);
        EXPECT_EQ(KindsOf(comparison), c.kinds);
        // The cells spell both answers: the right one and the typed one without its end blanks.
        std::string right;
        std::string typed;
        // Rebuilding both strings from the cells catches a lost, doubled or reordered character
        // that the kinds alone would not show. An extra cell has no right character and a missing
        // cell no typed one, so those are skipped on their side.
        for (const ComparedCell& cell : comparison.cells) {
            if (cell.kind != CellKind::extra) right += static_cast<char>(cell.right);
            if (cell.kind != CellKind::missing) typed += static_cast<char>(cell.typed);
            if (cell.kind == CellKind::same) {
                EXPECT_EQ(cell.right, cell.typed);
            }
            if (cell.kind == CellKind::wrong) {
                EXPECT_NE(cell.right, cell.typed);
            }
        }
        EXPECT_EQ(right, comparison.right);
        std::string trimmed = c.typed;
        // Empty input passes through both erases unharmed: the first search gives npos, which
        // clears the string, and the second gives npos + 1, which wraps to 0.
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        EXPECT_EQ(typed, trimmed);
    }
}

TEST(AnswerComparison, TheAlignmentIsMinimalForLongAnswers) {
    // 80 characters: every other one changed costs 40, not more.
    std::string right(80, 'a');
    std::string typed = right;
    // Every b sits at an even index and can match nothing in a string of a's, so each costs at
    // least 1 and 40 is the lowest total.
    for (std::size_t i = 0; i < typed.size(); i += 2) typed[i] = 'b';
    const AnswerComparison comparison = CompareAnswer(typed, right);
    // Both strings are 80 long, so a gap on one side would need another on the other side and
    // raise the cost above 40.
    EXPECT_EQ(KindsOf(comparison).find_first_of("-+"), std::string::npos);
    std::string expectedKinds;
    for (std::size_t i = 0; i < 80; ++i) expectedKinds += i % 2 == 0 ? 'x' : '=';
    EXPECT_EQ(KindsOf(comparison), expectedKinds);
}

class AnswerComparisonRows : public ScriptedTest {
protected:
    // The base set-up runs first, and the table gets its full size before SetLabels writes into it
    // by index. The colours chosen here differ from those the rows should use, so a row that kept
    // the current colours would fail.
    void SetUp() override {
        ScriptedTest::SetUp();
        extensionTable.assign(extensionCount, "");
        SetLabels("RIGHT", "TYPED IN");
        Window(1, 1, 80, 24);
        TextColor(3);
        TextBackground(1);
        GotoXY(1, 2);
    }
    void SetLabels(const std::string& right, const std::string& typed) {
        // Extension messages are numbered from messageCount upwards, while their table starts at
        // 0.
        extensionTable[msgReviewRightLabel - messageCount] = right;
        extensionTable[msgReviewTypedLabel - messageCount] = typed;
    }
    // The attributes of cells x..x+n-1 of row y, each as two hex digits.
    std::string Attrs(int x, int y, int n) {
        std::string attrs;
        for (int k = 0; k < n; ++k) {
            // Room for two hex digits, the blank and the closing zero byte.
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X ", CellAttr(x + k, y));
            attrs += digits;
        }
        // Drops the blank after the last cell. It needs a non-empty string, so n must be at least
        // 1.
        attrs.pop_back();
        return attrs;
    }
};

struct RowsCase {
    const char* why;
    bool colour;
    const char* typed;
    const char* expected;
    const char* rightRow;
    const char* typedRow;
    // 0A marks a same cell, 08 a missing one, 0C a wrong one and 74 an extra one, on colour and
    // monochrome screens alike.
    const char* typedAttrs;   // of the typed answer's cells, from column 10
    const char* markRow;      // nullptr: no mark row (a colour screen)
};
// A missing letter shows as an underscore in the typed row, an extra one as a blank in the right
// row. For Hamd! that blank falls at the end, where RowTrimmed removes it, so the right row reads
// just Hund.
const RowsCase rowsCases[] = {
    {"a missing letter in colour", true, "Hnd", "Hund",
     "RIGHT    Hund", "TYPED IN H_nd", "0A 08 0A 0A", nullptr},
    {"a missing letter in monochrome", false, "Hnd", "Hund",
     "RIGHT    Hund", "TYPED IN H_nd", "0A 08 0A 0A", "          -"},
    {"wrong and extra letters", false, "Hamd!", "Hund",
     "RIGHT    Hund", "TYPED IN Hamd!", "0A 0C 0C 0A 74", "          ^^ +"},
    {"an extra letter inside", true, "Hu7nd", "Hund",
     "RIGHT    Hu nd", "TYPED IN Hu7nd", "0A 0A 74 0A 0A", nullptr},
    {"a nearly right case", false, "hund", "Hund",
     "RIGHT    Hund", "TYPED IN hund", "0C 0A 0A 0A", "         ^"},
};

TEST_F(AnswerComparisonRows, MarksEachWrongMissingAndExtraCharacter) {
    for (const RowsCase& c : rowsCases) {
        SCOPED_TRACE(c.why);
        ClrScr();
        // The rows start where the cursor stands, so each case puts it back on row 2.
        GotoXY(1, 2);
        colourMode = c.colour;
        WriteAnswerComparison(CompareAnswer(c.typed, c.expected));
        EXPECT_EQ(RowTrimmed(2), c.rightRow);
        EXPECT_EQ(RowTrimmed(3), c.typedRow);
        // Labels in light grey, the right answer in light green, all on black.
        EXPECT_EQ(Attrs(1, 2, 5), "07 07 07 07 07");
        // In the case Hu7nd, column 12 is the blank opposite the extra 7, and it must carry the
        // answer's colour too.
        EXPECT_EQ(Attrs(10, 2, 4), "0A 0A 0A 0A");
        EXPECT_EQ(Attrs(1, 3, 8), "07 07 07 07 07 07 07 07");
        const std::string typedAttrs = c.typedAttrs;
        // Each cell takes three characters except the last, which has no blank: 11 characters give
        // (11 + 1) / 3 = 4 cells.
        EXPECT_EQ(Attrs(10, 3, static_cast<int>((typedAttrs.size() + 1) / 3)), typedAttrs);
        if (c.markRow != nullptr) {
            EXPECT_EQ(RowTrimmed(4), c.markRow);
            // The cursor ends on the row below the block: rows 2 to 4 with marks, rows 2 and 3
            // without.
            EXPECT_EQ(WhereY(), 5);
        } else {
            EXPECT_EQ(RowTrimmed(4), "");
            EXPECT_EQ(WhereY(), 4);
        }
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(textAttr, 0x07);   // ordinary text again after the rows
    }
}

TEST_F(AnswerComparisonRows, ControlCharactersShowAsGlyphsAndMoveNothing) {
    // The hex escapes end before the n, which is no hex digit, so each string has five characters.
    // The third ones differ, bell against backspace, and land in column 12.
    WriteAnswerComparison(CompareAnswer("Hu\x07nd", "Hu\x08nd"));
    EXPECT_EQ(CellChar(12, 2), 0x08);
    EXPECT_EQ(CellChar(12, 3), 0x07);
    // The next letter keeps its column, which it would not if the control character had moved the
    // cursor.
    EXPECT_EQ(CellChar(13, 3), 'n');
    EXPECT_EQ(scriptedBells, 0);
}

TEST_F(AnswerComparisonRows, ALongComparisonGoesOnBelowAtTheSameColumn) {
    // 80 characters typed without the first and with one too many at the end: 81 cells, 71
    // beside the labels (columns 10 to 80) and 10 on the rows below.
    std::string right;
    for (int k = 0; k < 8; ++k) right += "abcdefghij";
    // Shifting by one costs only 2, one missing and one extra, whereas lining the strings up
    // without gaps would make the letters wrong.
    const std::string typed = right.substr(1) + "k";
    colourMode = false;
    WriteAnswerComparison(CompareAnswer(typed, right));
    // The label area of 9 columns plus 71 characters fills the row of 80 exactly.
    EXPECT_EQ(Row(2), "RIGHT    " + right.substr(0, 71));
    EXPECT_EQ(Row(3), "TYPED IN _" + right.substr(1, 70));
    EXPECT_EQ(Row(4), std::string(9, ' ') + "-" + std::string(70, ' '));
    // Nine characters of the right answer remain, indented by 9 blanks with no label repeated; the
    // tenth cell is the blank opposite the extra k.
    EXPECT_EQ(RowTrimmed(5), std::string(9, ' ') + right.substr(71));
    EXPECT_EQ(RowTrimmed(6), std::string(9, ' ') + right.substr(71) + "k");
    EXPECT_EQ(RowTrimmed(7), std::string(18, ' ') + "+");
    EXPECT_EQ(CellAttr(10, 3), 0x08);
    // The k is the tenth cell of the second block, so it stands in column 10 + 9 = 19.
    EXPECT_EQ(CellAttr(19, 6), 0x74);
    EXPECT_EQ(WhereY(), 8);
    EXPECT_EQ(WhereX(), 1);
}

TEST_F(AnswerComparisonRows, AnswersStartAfterTheLongerLabelCutTo39Characters) {
    struct LabelCase {
        std::string right;
        std::string typed;
        // It is the longer label's length after the cut, plus one blank, plus 1: TYPED: has 6
        // characters and gives 8, and 60 characters cut to 39 give 41.
        int column;   // where the answers start
    };
    const LabelCase cases[] = {
        {"R", "TYPED:", 8},
        {"RIGHT ANSWER:", "T", 15},
        {"R", "T", 3},
        {std::string(60, 'L'), "T", 41},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.column);
        ClrScr();
        GotoXY(1, 2);
        SetLabels(c.right, c.typed);
        WriteAnswerComparison(CompareAnswer("Hnd", "Hund"));
        // Only the right label is cut here, because no typed label in the cases is longer than 39.
        const std::string rightLabel = c.right.substr(0, 39);
        // The row is read up to the fourth and last character of the answer; the blanks fill the
        // space from the label's end to the column before the answer.
        EXPECT_EQ(Row(2, c.column + 3),
                  rightLabel + std::string(static_cast<std::size_t>(c.column - 1) - rightLabel.size(), ' ') + "Hund");
        EXPECT_EQ(Row(3, c.column + 3),
                  c.typed + std::string(static_cast<std::size_t>(c.column - 1) - c.typed.size(), ' ') + "H_nd");
    }
}

TEST_F(AnswerComparisonRows, WithoutTheDriversTextsTheBuiltInLabelsShow) {
    // This leaves the table without entries, not with empty texts as in SetUp, so the labels
    // cannot come from it. The longer built-in one has 13 characters, which puts both answers in
    // column 15.
    extensionTable.clear();
    colourMode = true;
    WriteAnswerComparison(CompareAnswer("Hnd", "Hund"));
    EXPECT_EQ(RowTrimmed(2), "Right answer: Hund");
    EXPECT_EQ(RowTrimmed(3), "You typed:    H_nd");
}

}  // namespace
