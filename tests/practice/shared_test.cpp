// Tests of the practice routines the modes share: score texts, status panel, done flags, totals.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/random.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "practice/panels.h"
#include "practice/shared.h"
#include "support/fixture.h"

namespace {

// Pins down the arithmetic, screen layout, question picking and totals file that the practice
// modes share. The score tests and the picking test run without a fixture, mostly looping over a
// table of cases, while the PracticeShared tests use the scripted screen, key queue and test
// directory. Where a routine waits for a key, the key is queued before the call, and the totals
// tests then check KeysLeft to prove it was taken. The totals tests compare TOTGOED.DAT byte for
// byte, so they fix the file's layout as well as the values.
struct RoundCase {
    double value;
    std::int64_t rounded;
};
const RoundCase roundCases[] = {
    // value   rounded
    {12.5, 13},   // halves go away from zero, not to the even neighbour
    {0.5, 1},
    {2.5, 3},
    {1.49, 1},
    {66.666, 67},
    {-2.5, -3},
    {0.0, 0},
};

TEST(PracticeScores, RoundsHalvesAwayFromZero) {
    for (const RoundCase& c : roundCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfAway(c.value), c.rounded);
    }
}

struct RealCase {
    double value;
    int decimals;
    const char* text;
};
// The same rule for halves applies here: 3.25 and 0.625 are exact in binary, so 3.3 and 0.63 show
// a half going up where rounding to even would give 3.2 and 0.62.
const RealCase realCases[] = {
    // value        decimals  text
    {3.25, 1, "3.3"},          // 10 - 3 x 2.25
    {7.75, 1, "7.8"},          // (9 / 4) x 3 + 1
    {7.0, 1, "7.0"},
    {10.0, 1, "10.0"},
    {1.0, 1, "1.0"},
    {4.0 / 3.0, 2, "1.33"},    // 4 questions for 3 pairs
    {0.625, 2, "0.63"},
    {0.05, 2, "0.05"},         // a leading zero of the fraction is kept
    {0.0, 2, "0.00"},
    {1234.5678, 2, "1234.57"},
};

TEST(PracticeScores, WritesRealsWithTheirDecimalsAndNoPadding) {
    for (const RealCase& c : realCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RealText(c.value, c.decimals), c.text);
    }
}

// A zero divisor gives 0 rather than infinity, so a score computed from it still prints as a plain
// number: 0 x 14 is written "0.00".
TEST(PracticeScores, ARatioOverNothingIsZeroNotInfinite) {
    EXPECT_EQ(SafeRatio(100.0, 0.0), 0.0);
    EXPECT_EQ(SafeRatio(9.0, 4.0), 2.25);
    EXPECT_EQ(RealText(SafeRatio(1.0, 0.0) * 14, 2), "0.00");
}

// Signed overflow is undefined in C++, so a plain increment would not guarantee this result. The
// expected minimum is written as a subtraction because 2147483648 itself does not fit a 32-bit
// int.
TEST(PracticeScores, ALifelongCounterWrapsInsteadOfOverflowing) {
    std::int32_t counter = 2147483647;
    CountOne(counter);
    EXPECT_EQ(counter, -2147483647 - 1);
}

class PracticeShared : public ScriptedTest {};

struct LabelCase {
    std::size_t length;
    std::size_t backspaces;   // in front of the label
    std::size_t blanks;       // after the label
};
// The cursor starts in column 45 and has to end in column 75, so length + blanks - backspaces is
// 30 in each row. At least one blank stays before the value, so a label of 30 or more starts
// further left: 40 letters, 11 backspaces and 1 blank run from column 34 to 73.
const LabelCase labelCases[] = {
    // length  backspaces  blanks
    {10, 0, 20},
    {29, 0, 1},
    {30, 1, 1},
    {40, 11, 1},
};

TEST_F(PracticeShared, PaddedStatusLabelPutsTheValueInColumn75) {
    for (const LabelCase& c : labelCases) {
        SCOPED_TRACE(c.length);
        std::string label;
        // Changing letters, unlike one repeated letter, reveal a label that is shifted or cut.
        for (std::size_t i = 0; i < c.length; ++i) label.push_back(static_cast<char>('a' + i % 26));
        const std::string padded = PadStatusLabel(label);
        EXPECT_EQ(padded, std::string(c.backspaces, '\b') + label + std::string(c.blanks, ' '));

        ClrScr();
        GotoStatusRow(2);
        WriteText(padded + "9");
        EXPECT_EQ(CellChar(75, 2), '9');
        const int labelColumn = 45 - static_cast<int>(c.backspaces);
        EXPECT_EQ(Row(2).substr(labelColumn - 1, c.length), label);
        // Without backspaces the label must leave the column before it alone; a longer label
        // covers column 44 itself.
        if (c.backspaces == 0) {
            EXPECT_EQ(CellChar(44, 2), ' ');
        }
    }
}

// The cursor's own column is blanked too: from column 50 that makes 31 blanks, with the 49
// characters before it kept.
TEST_F(PracticeShared, ClearToLineEndBlanksToColumn80AndStartsTheNextRow) {
    Window(1, 1, 80, 24);
    for (int x = 1; x <= 80; ++x) SetCellChar(x, 3, 'x');
    GotoXY(50, 3);
    ClearToLineEnd();
    EXPECT_EQ(Row(3), std::string(49, 'x') + std::string(31, ' '));
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 4);
}

TEST_F(PracticeShared, DirectionMenuJoinsTheSideNamesAndReturnsTheChoice) {
    messageTable[msgTranslationSideName] = "Dutch";
    messageTable[msgForeignSideName] = "German";
    // Enter alone has the same result as the first item, direction 1.
    const std::pair<const char*, std::uint8_t> choices[] = {{"\r", 1}, {"2", 2}, {"3", 3}};
    for (const auto& [keys, direction] : choices) {
        SCOPED_TRACE(keys);
        QueueKeys(keys);
        EXPECT_EQ(ChoosePracticeDirection(), direction);
        EXPECT_EQ(RowTrimmed(1), std::string(38, ' ') + Message(msgMenuTitle));   // 40 - ceil(3 / 2) blanks
        EXPECT_EQ(RowTrimmed(2), "");
        EXPECT_EQ(Row(3, 14), "  Dutch-German");
        EXPECT_EQ(Row(4, 14), "  German-Dutch");
        EXPECT_EQ(Row(5, 20), "  Dutch-German-Dutch");
        EXPECT_EQ(CellChar(78, 3), '1');
        EXPECT_EQ(CellChar(78, 5), '3');
        EXPECT_EQ(Row(7, 3), Message(msgChoicePrompt));
    }
}

// Every flag but the wanted ones set, then many draws: only the undone pairs come out.
struct PickCase {
    const char* name;
    std::uint16_t count;
    std::uint8_t chosenDirection;
    std::set<std::pair<int, int>> undone;   // (entry, direction)
};

// Entries count from 1, while the first index of the flags is the direction less 1. In the second
// case entries 1, 3, 4 and 5 are marked done for direction 1, which leaves 2 and 6 to be drawn.
TEST(PracticePick, NeverReturnsADonePair) {
    const PickCase cases[] = {
        {"one left, mixed", 5, MixedDirection, {{3, 2}}},
        {"two left, direction 1", 6, TranslationToForeign, {{2, 1}, {6, 1}}},
        {"direction 2 ignores the other array", 4, ForeignToTranslation, {{1, 2}, {4, 2}}},
        {"mixed, same entry both ways", 3, MixedDirection, {{1, 1}, {1, 2}}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        DoneFlags done;
        ResetDoneFlags(done, c.count);
        for (int direction = 1; direction <= 2; ++direction)
            for (int entry = 1; entry <= c.count; ++entry)
                if (!c.undone.count({entry, direction}) &&
                    (c.chosenDirection == MixedDirection || direction == c.chosenDirection))
                    done[direction - 1][entry] = 1;
        // In a single direction the other array is left all undone: it must not matter.
        RandSeed(12345);
        std::set<std::pair<int, int>> seen;
        // One draw could be right by luck. Repeated draws must stay within the undone set and
        // together reach each member of it, so a picker stuck on one pair fails as well.
        for (int draw = 0; draw < 200; ++draw) {
            const PickedQuestion picked = PickUndoneQuestion(done, c.count, c.chosenDirection);
            ASSERT_TRUE(c.undone.count({picked.entry, picked.direction}))
                << "entry " << picked.entry << " direction " << int(picked.direction);
            seen.insert({picked.entry, picked.direction});
        }
        EXPECT_EQ(seen, c.undone);
    }
}

// Setting the first and the last entry in both directions catches a reset that stops one short or
// clears a single array.
TEST_F(PracticeShared, ResetDoneFlagsClearsBothDirectionsOfTheEntries) {
    DoneFlags done;
    ResetDoneFlags(done, 16383);
    done[0][1] = done[1][1] = done[0][16383] = done[1][16383] = 1;
    ResetDoneFlags(done, 16383);
    EXPECT_EQ(done[0][1] + done[1][1] + done[0][16383] + done[1][16383], 0);
}

TEST_F(PracticeShared, MissingTotalsFileIsCreatedWithZeros) {
    const TotalsRecord totals = LoadPracticeTotals();
    EXPECT_EQ(totals.questionsAsked, 0);
    EXPECT_EQ(totals.answersRight, 0);
    // Two 32-bit numbers, hence eight bytes; loading alone creates the file, before any save.
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string(8, '\0'));
}

TEST_F(PracticeShared, TotalsAreReadAsLittleEndianSignedValues) {
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    WriteFile("totgoed.dat", std::string("\x0A\x00\x00\x00\x07\x00\x00\x00", 8));
    TotalsRecord totals = LoadPracticeTotals();
    EXPECT_EQ(totals.questionsAsked, 10);
    EXPECT_EQ(totals.answersRight, 7);
    WriteFile("totgoed.dat", std::string("\x04\x03\x02\x01\xFF\xFF\xFF\xFF", 8));
    totals = LoadPracticeTotals();
    EXPECT_EQ(totals.questionsAsked, 0x01020304);
    EXPECT_EQ(totals.answersRight, -1);
}

TEST_F(PracticeShared, AShortTotalsFileIsKeptAsideAndCountedFromZeroInANewOne) {
    // Five bytes hold the first number but only one byte of the second; even the complete first
    // number is not used.
    const std::string shortFile("\x0A\x00\x00\x00\x07", 5);
    WriteFile("TOTGOED.DAT", shortFile);
    WriteFile("totgoed.bak", "an older damaged copy");
    QueueKeys(" ");   // the key after the notice
    TotalsRecord totals = LoadPracticeTotals();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(totals.questionsAsked, 0);
    EXPECT_EQ(totals.answersRight, 0);
    EXPECT_EQ(ReadFile("TOTGOED.BAK"), shortFile);
    EXPECT_FALSE(FileThere("totgoed.bak"));   // the older copy made room
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string(8, '\0'));
    // The new file is whole: read without a word.
    totals = LoadPracticeTotals();
    // No key is queued for this second load, so another notice would find nothing to read.
    EXPECT_EQ(totals.questionsAsked, 0);
    SavePracticeTotals(TotalsRecord{3, 2});
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x03\x00\x00\x00\x02\x00\x00\x00", 8));
    // Saving afterwards leaves the copy that was set aside untouched.
    EXPECT_EQ(ReadFile("TOTGOED.BAK"), shortFile);
}

TEST_F(PracticeShared, AReadOnlyTotalsFileIsReadButNotReplaced) {
    const std::string file("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);
    WriteFile("TOTGOED.DAT", file);
    // On POSIX systems a rename can replace a read-only file if its directory is writable, so the
    // file's own permission has to count here.
    std::filesystem::permissions(dir / "TOTGOED.DAT", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    const TotalsRecord totals = LoadPracticeTotals();
    EXPECT_EQ(totals.questionsAsked, 10);
    EXPECT_EQ(totals.answersRight, 7);
    QueueKeys(" ");   // the key after the notice
    // The values differ from those in the file, so a write that went through would show.
    SavePracticeTotals(TotalsRecord{11, 8});
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), file);
}

TEST_F(PracticeShared, SavedTotalsReplaceTheFileWhole) {
    WriteFile("TOTGOED.DAT", std::string("\x0A\x00\x00\x00\x07\x00\x00\x00", 8));
    // The asymmetric number shows the byte order, and -2 is stored in two's complement as FE FF FF
    // FF.
    SavePracticeTotals(TotalsRecord{0x01020304, -2});
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 8));
    int files = 0;
    // The iterator also lists hidden names, and checking each name makes a leftover file appear in
    // the failure text.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "TOTGOED.DAT");
    }
    EXPECT_EQ(files, 1);   // no hidden copy left behind
}

}  // namespace
