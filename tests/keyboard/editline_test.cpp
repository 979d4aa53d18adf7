// The line editor: keys to texts through the layouts, dead keys and transliteration, the room
// rule, cursor keys, the screen it leaves, and the stop question.
#include <gtest/gtest.h>

#include <string>

#include "driver/config.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "maintenance/newlist.h"
#include "platform/counted.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/runerror.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/fixture.h"

namespace {

// Scan gives each extended key as a string, so the tables below can join it with + to ordinary
// characters, as in "abc" + left. The constants must stay above keyCases: objects at namespace
// scope in one source file are built in the order of their definitions, and that table already
// reads them.
const std::string left = Scan(scanLeft);
const std::string right = Scan(scanRight);
const std::string del = Scan(scanDelete);
const std::string ctrlLeft = Scan(scanCtrlLeft);
const std::string ctrlRight = Scan(scanCtrlRight);
const std::string endKey = Scan(scanEnd);
const std::string homeKey = Scan(scanHome);

// List-language menu items.
enum : char { itemNone = '1', itemGerman = '2', itemEnglish = '3', itemFrench = '4', itemRussian = '5',
              itemPortuguese = '6' };

// Choose sets the layout and Edit runs the editor under it; both feed a shared key queue, so keys
// have to be queued before the call that reads them. A queue that runs dry makes EditLine throw
// KeysExhausted, which some tests use on purpose.
class EditLineTest : public ScriptedTest {
protected:
    // Chooses the list language through its menu, then starts the editor on a cleared screen.
    void Choose(char item) {
        // The menu takes its answer from the key queue, so the digit is queued before the menu
        // opens.
        QueueKeys(std::string(1, item));
        ChooseListLanguage(true, true);
        // Without keyboard help the menu stays on the screen, and its lines would stand in the
        // rows that a test reads.
        ClrScr();
    }
    // Types keys into a field in row 5. The caller supplies the closing Enter; without it the
    // editor runs out of keys and throws instead of returning. The layout is whatever the last
    // choice left, and abortFlag can be checked after the call.
    std::string Edit(const std::string& keys, bool foreignSide, int column = 1) {
        QueueKeys(keys);
        GotoXY(column, 5);
        return EditLine(foreignSide, abortFlag);
    }
};

struct KeyCase {
    char item;            // list-language menu item
    // Copied to the global deadKeys before the language is chosen.
    bool deadKeysOn;
    // The side matters most for a Russian list: on the foreign side Nn is transliterated and dead
    // keys do not act, on the other side it is the reverse.
    bool foreignSide;
    std::string keys;     // Enter is added
    std::string text;
    const char* what;
};

// Some literals are split, as in "M\x01" "dchen", because a hex escape takes in as many hex digits
// as follow: unsplit, d and c would become part of the character code. An accent followed by a
// space gives the accent itself, which is why several rows end in a blank. The expected texts are
// bytes of the trainer's character set, not UTF-8.
const KeyCase keyCases[] = {
    // Dead keys and their compositions.
    {itemNone, true, false, "\"a", "\x84", "quotation mark, a"},
    {itemNone, true, false, "\"e\"i\"o\"u\"y", "\x89\x8B\x94\x81\x98", "quotation mark, small vowels"},
    {itemNone, true, false, "\"A\"O\"U", "\x8E\x99\x9A", "quotation mark, capitals"},
    {itemNone, true, false, "\" ", "\"", "quotation mark, space"},
    {itemNone, true, false, "\"x", "\"x", "quotation mark, x does not compose"},
    {itemNone, true, false, "\"\"a", "\"\x84", "two quotation marks: the first inserted, the second pending"},
    {itemNone, true, false, "\" a", "\"a", "a composed quotation mark is no dead key again"},
    {itemNone, true, false, "'a'e'i'o'u'c'C'E", "\xA0\x82\xA1\xA2\xA3\x87\x80\x90", "apostrophe"},
    {itemNone, true, false, "'A", "'A", "apostrophe, A does not compose"},
    {itemNone, true, false, "`a`e`i`o`u` ", "\x85\x8A\x8D\x95\x97`", "grave accent"},
    {itemNone, true, false, "^a^e^i^o^u^ ", "\x83\x88\x8C\x93\x96^", "circumflex"},
    {itemNone, true, false, "~a~n~N~ ", "\xD1\xA4\xA5~", "tilde"},
    {itemNone, true, false, "*a*A", "\x86\x8F", "asterisk"},
    {itemNone, true, false, "* ", "* ", "asterisk, space gives both"},
    {itemNone, true, false, "ab'\b", "ab", "Backspace cancels the dead key"},
    {itemNone, true, false, "ab'", "ab'", "Enter inserts the pending dead key"},
    {itemNone, true, false, "'" + left + "x", "x'", "an extended key inserts the dead key first"},
    {itemNone, false, false, "\"a'e", "\"a'e", "dead keys off"},
    // Layouts.
    {itemGerman, false, true, "\x01\x0F\x15\x13" + Scan(0x1E) + Scan(0x18) + Scan(0x16),
     "\x84\x94\x81\xE1\x8E\x99\x9A", "German Ctrl and Alt keys"},
    {itemGerman, true, true, "M\x01" "dchen \"Ubung", "M\x84" "dchen \x9A" "bung", "German keys and a dead key"},
    {itemFrench, false, true,
     Scan(0x5E) + "\x01" + Scan(0x5F) + "\x03" + Scan(0x2E) + Scan(0x60) + "\x05" + Scan(0x61) + Scan(0x62) +
         "\x09\x0F\x15" + Scan(0x63),
     "\xA0\x83\x85\x87\x80\x82\x88\x8A\x89\x8C\x93\x96\x97", "French, Tab is Ctrl+I"},
    {itemPortuguese, false, true, "\x01\x05\x09\x0F\x15\x03" + Scan(0x1E) + Scan(0x12),
     "\xA0\x82\xA1\xA2\xA3\x87\xD1\x88", "Portuguese, Tab is Ctrl+I"},
    {itemRussian, false, true, "\x01\x03\x05\x0A\x0F\x16\x19", "\xFC\xF3\xFA\xF9\x89\xF6\xFB", "Russian Ctrl keys"},
    {itemRussian, false, true, Scan(0x1E) + Scan(0x2E) + Scan(0x12) + Scan(0x24) + Scan(0x18) + Scan(0x2F) +
         Scan(0x15), "\xE4\xDA\xE0\xDF\xFE\xDD\xE3", "Russian Alt keys"},
    {itemRussian, false, true, "Nn", "\x48\xF0", "transliteration on the foreign side"},
    {itemRussian, false, true, "Zzjb1 ", "3\xEA\xEC\xE5" "1 ", "transliteration leaves digits and blanks"},
    {itemRussian, true, true, "\"a'", "\"a'", "no dead keys on the foreign side of a Russian list"},
    {itemRussian, false, false, "Nn", "Nn", "no transliteration on the other side"},
    {itemRussian, true, false, "\"a\x01", "\x84\xFC", "dead keys and Ctrl keys on the other side"},
    {itemNone, false, true, "x\x02\x09" + Scan(0x10) + Scan(scanF1) + Scan(scanUp) + Scan(scanDown) + "y", "xy",
     "keys of an empty layout do nothing"},
    {itemEnglish, false, true, "\x01" + Scan(0x1E) + "a", "a", "English has no special keys"},
    // Editing keys.
    {itemNone, false, false, "abc\b", "ab", "Backspace"},
    {itemNone, false, false, "abc" + ctrlLeft + "\b", "abc", "Backspace at the start"},
    {itemNone, false, false, "abc" + left + left + "X", "aXbc", "Left, then insert"},
    {itemNone, false, false, "ab" + ctrlLeft + left + "X", "Xab", "Left at the start"},
    {itemNone, false, false, "ab" + right + "c", "abc", "Right at the end"},
    {itemNone, false, false, "abc" + ctrlLeft + right + "X", "aXbc", "Right"},
    {itemNone, false, false, "abc" + ctrlLeft + "X", "Xabc", "Ctrl+Left"},
    {itemNone, false, false, "abc" + ctrlLeft + ctrlRight + "X", "abcX", "Ctrl+Right"},
    {itemNone, false, false, "abc" + left + del, "ab", "Del"},
    {itemNone, false, false, "abc" + del, "abc", "Del at the end"},
    {itemNone, false, false, "abc\x1B" "d", "d", "Esc empties the text"},
    {itemNone, false, false, "\x1B", "", "Esc on an empty text"},
    {itemNone, false, false, "a" + homeKey + "b", "ab", "Home outside the entry loop"},
    {itemNone, false, false, "\x1C\x7F\xFF", "\x1C\x7F\xFF", "other characters are inserted"},
};

// All rows run in one test and share the global settings, so each pass sets the dead-key switch
// and the layout anew; a row then does not depend on the one before it.
TEST_F(EditLineTest, KeysGiveTexts) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.what);
        deadKeys = c.deadKeysOn;
        Choose(c.item);
        // Enter also settles a pending dead key: the keys ab' followed by Enter give ab'.
        EXPECT_EQ(Edit(c.keys + "\r", c.foreignSide), c.text);
        EXPECT_FALSE(abortFlag);
        // A key left over here would be taken as the menu answer of the next row.
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

// Characters typed as UTF-8 on the user's own layout arrive finished.
struct FinishedCase {
    char item;
    bool deadKeysOn;
    // Ordinary keys queued ahead of the finished one, for example a dead key that is still
    // pending.
    std::string before;
    // One byte of the trainer's character set, queued with QueueFinishedKey instead of QueueKeys.
    std::uint8_t finished;
    std::string text;
    const char* what;
};

// Compare with keyCases: there the ordinary key 0x01 gives 0x84 in a German list, and a quotation
// mark followed by a gives 0x84. Here the same bytes arrive finished, so the first gives nothing
// and the second stays two characters.
const FinishedCase finishedCases[] = {
    {itemRussian, false, "", 'p', "p", "a Russian letter shaped like p is not transliterated"},
    {itemRussian, false, "", 0xF1, "\xF1", "a Russian letter of the font"},
    {itemGerman, false, "", 0x84, "\x84", "an umlaut typed directly"},
    {itemNone, true, "\"", 'a', "\"a", "a finished key does not compose with a dead key"},
    {itemGerman, false, "", 0x01, "", "a control-code glyph is not taken, nor mapped"},
};

// The editor runs on the foreign side, where layout and transliteration apply, so an unchanged
// character shows that a finished key passes them by.
TEST_F(EditLineTest, FinishedKeysAreInsertedAsTheyAre) {
    for (const FinishedCase& c : finishedCases) {
        SCOPED_TRACE(c.what);
        deadKeys = c.deadKeysOn;
        Choose(c.item);
        QueueKeys(c.before);
        // The queue now holds the keys of before, then the finished key; Edit adds just the Enter.
        // Swapping these calls would put the finished key ahead of the dead key it is meant to
        // follow.
        QueueFinishedKey(c.finished);
        EXPECT_EQ(Edit("\r", true), c.text);
    }
}

// The room is 79 less the starting column, and never below 0: column 30 leaves 49 characters, in
// columns 30 to 78, while columns 79 and 80 leave none.
TEST_F(EditLineTest, TextNeverReachesColumn79) {
    struct RoomCase { int column; std::size_t room; };
    for (RoomCase c : {RoomCase{1, 78}, RoomCase{30, 49}, RoomCase{78, 1}, RoomCase{79, 0}, RoomCase{80, 0}}) {
        SCOPED_TRACE(c.column);
        ClrScr();
        // Ninety characters are more than the widest field takes, so each case runs into its
        // limit; the surplus is dropped and Enter still ends the line.
        const std::string typed = Edit(std::string(90, 'x') + "\r", false, c.column);
        EXPECT_EQ(typed, std::string(c.room, 'x'));
        // Column 79 stays free of text because the cursor stands there when the field is full.
        EXPECT_EQ(CellChar(79, 5), ' ');
        EXPECT_EQ(WhereY(), 6);   // no line was wrapped or scrolled
    }
}

// A text of a whole side (80 characters) typed where the row has less room: the field
// scrolls within columns 10 to 79 and the rows around it stay as they were.
class ScrollingField : public EditLineTest {
protected:
    // Columns 10 to 78 hold the 69 characters; column 79 is left for the cursor or the mark of
    // more text.
    static constexpr int start = 10;   // 69 characters fit before column 79
    // The painting comes after the base set-up, so that nothing done there can wipe the marks.
    void SetUp() override {
        EditLineTest::SetUp();
        PaintRowsAround();
    }
    // Surrounds the field with marks that differ by place, so that a wrapped or scrolled row is
    // noticed. Has to be called again after each ClrScr, which wipes the marks too.
    void PaintRowsAround() {
        for (int x = 1; x <= 80; ++x) {
            SetCellChar(x, 4, 'a');
            SetCellChar(x, 6, 'b');
        }
        // Column 80 lies just past the field's last column, 79.
        SetCellChar(80, 5, 'c');
    }
    // Runs the editor until the keys run out, so the field can be looked at while it is edited.
    void EditUnfinished(const std::string& keys) {
        QueueKeys(keys);
        GotoXY(start, 5);
        // The third argument raises the limit to a whole side and lets the field scroll; without
        // it the text ends where the row does. The exception leaves the screen as the last key
        // made it.
        EXPECT_THROW(EditLine(false, abortFlag, maxPairText), KeysExhausted);
    }
    // Columns 10 to 79 of row 5.
    std::string Field() { return Row(5).substr(start - 1, 70); }
    void ExpectRowsAroundKept() {
        EXPECT_EQ(Row(4), std::string(80, 'a'));
        EXPECT_EQ(Row(6), std::string(80, 'b'));
        EXPECT_EQ(CellChar(80, 5), 'c');
    }
    // A key may be several characters long, as the extended keys are, so std::string(n, c) would
    // not do.
    static std::string Repeated(const std::string& key, int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += key;
        return keys;
    }
    // The character at position i is the last digit of i, so a scrolled view tells by its digits
    // which part of the text it shows.
    static std::string Digits(std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
        return text;
    }
};

TEST_F(ScrollingField, TakesAWholeSideAndShowsItFromTheStartWhenDone) {
    const std::string side = Digits(80);
    QueueKeys(side + "x\r");   // the 81st character finds no room
    GotoXY(start, 5);
    EXPECT_EQ(EditLine(false, abortFlag, maxPairText), side);
    // The first 69 characters fill columns 10 to 78 and the mark stands in column 79: 70 cells in
    // all.
    EXPECT_EQ(Field(), side.substr(0, 69) + "\x10");   // more text beyond the right edge
    ExpectRowsAroundKept();
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 6);   // the line end only: nothing wrapped or scrolled
}

TEST_F(ScrollingField, ShowsThePartAroundTheCursor) {
    struct ViewCase {
        const char* what;
        std::string keys;
        std::string field;   // columns 10 to 79
        int cursor;          // its column
    };
    const std::string side = Digits(80);
    // With 70 characters the view starts at position 1, whose cell in column 10 carries the left
    // mark. Positions 2 to 69 fill columns 11 to 78, and the cursor stands in column 79 behind the
    // last one. With 80 characters the view starts at position 11 in the same way. When text
    // follows the cursor, column 79 is needed for the right mark, so the cursor stops at 78.
    const ViewCase cases[] = {
        {"the 69th character still fits", Digits(69), Digits(69) + " ", 79},
        {"the 70th scrolls", Digits(70), "\x11" + Digits(70).substr(2, 68) + " ", 79},
        {"at the end of 80", side, "\x11" + side.substr(12, 68) + " ", 79},
        {"Ctrl+Left", side + ctrlLeft, side.substr(0, 69) + "\x10", start},
        {"Ctrl+Left, then Right to the edge", side + ctrlLeft + Repeated(right, 69),
         "\x11" + side.substr(2, 68) + "\x10", 78},
        {"Backspace back to 69", side + std::string(11, '\b'), Digits(69) + " ", 79},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes the field of the previous case, and the marks around it, which are therefore
        // painted again.
        ClrScr();
        PaintRowsAround();
        EditUnfinished(c.keys);
        EXPECT_EQ(Field(), c.field);
        EXPECT_EQ(WhereX(), c.cursor);
        ExpectRowsAroundKept();
    }
}

// Eighty digits have scrolled the field, so Esc has to remove the left mark as well as the text
// and bring the cursor back from column 79 to the start.
TEST_F(ScrollingField, EscBlanksTheWholeField) {
    EditUnfinished(Digits(80) + "\x1B");
    EXPECT_EQ(Field(), std::string(70, ' '));
    EXPECT_EQ(WhereX(), start);
    ExpectRowsAroundKept();
}

// A limit of a whole side does not let a field scroll where the row leaves just two columns of
// text: the remaining 78 digits are dropped.
TEST_F(ScrollingField, ANarrowFieldKeepsTheRoomOfTheRow) {
    QueueKeys(Digits(80) + "\r");
    GotoXY(77, 5);
    EXPECT_EQ(EditLine(false, abortFlag, maxPairText), Digits(2));   // columns 77 and 78
}

// The 78 characters fill the row up to column 78. The quotation mark finds no room, so it must not
// appear even as a pending key, and the a after it is dropped too.
TEST_F(EditLineTest, DeadKeyWithoutRoomIsNotShown) {
    deadKeys = true;
    EXPECT_EQ(Edit(std::string(78, 'x') + "\"a\r", false), std::string(78, 'x'));
    EXPECT_EQ(CellChar(79, 5), ' ');
}

TEST_F(EditLineTest, ScreenFollowsTheText) {
    deadKeys = true;
    // The keys run out in the middle of the edit, so the screen can be looked at then.
    QueueKeys("abc" + ctrlLeft + del + "'");
    GotoXY(10, 5);
    EXPECT_THROW(EditLine(false, abortFlag), KeysExhausted);
    // The substring is columns 10 to 14. After Del the text is bc; the apostrophe covers b on the
    // screen without being part of the text yet.
    EXPECT_EQ(Row(5, 14).substr(9), "'c   ");      // the dead key shown at the cursor, over b
    EXPECT_EQ(WhereX(), 10);                   // and the cursor has not moved
    // The edit before was left by an exception, so the next one starts from a fresh screen.
    ResetScreenState();
    QueueKeys("abc" + ctrlLeft + del + "'\b");
    GotoXY(10, 5);
    EXPECT_THROW(EditLine(false, abortFlag), KeysExhausted);
    EXPECT_EQ(Row(5, 14).substr(9), "bc   ");       // deleted character erased, dead key gone
    EXPECT_EQ(WhereX(), 10);
    ResetScreenState();
    QueueKeys("abc\x1B");
    GotoXY(10, 5);
    EXPECT_THROW(EditLine(false, abortFlag), KeysExhausted);
    EXPECT_EQ(RowTrimmed(5), "");
    EXPECT_EQ(WhereX(), 10);
}

TEST_F(EditLineTest, EnterEndsTheLineInTheInputColour) {
    colourMode = true;
    TextColor(3);
    WriteText("Word: ");
    QueueKeys("ab\r");
    EXPECT_EQ(EditLine(false, abortFlag), "ab");
    // The prompt takes columns 1 to 6 and the text 7 and 8; column 9 shows that Enter left nothing
    // behind the text.
    EXPECT_EQ(Row(1, 9), "Word: ab ");
    // Typed characters get the input colour, while the prompt keeps the colour that was set before
    // the editor started.
    EXPECT_EQ(CellAttr(7, 1), 0x0E);
    EXPECT_EQ(CellAttr(1, 1), 0x03);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 2);
}

TEST_F(EditLineTest, StopAnsweredNoReturnsToTheText) {
    WriteText("Word: ");
    // The keys end while the question waits for its answer, so the row can be read with the
    // question standing over the prompt and the text.
    QueueKeys("abc" + left + endKey);
    EXPECT_THROW(EditLine(false, abortFlag), KeysExhausted);
    EXPECT_EQ(Row(1, 4), Message(msgStopQuestion) + " ");

    ResetScreenState();
    // Taken before the editor starts, so that the comparison at the end counts just what the
    // question used.
    const long heapBefore = heapUsedBytes;
    WriteText("Word: ");
    // After Left the cursor stands before c. The n takes the question away, and X lands between b
    // and c, which shows that the cursor place outlived the question.
    QueueKeys("abc" + left + endKey + "nX\r");
    EXPECT_EQ(EditLine(false, abortFlag), "abXc");
    EXPECT_FALSE(abortFlag);
    EXPECT_EQ(RowTrimmed(1), "Word: abXc");
    EXPECT_EQ(heapUsedBytes, heapBefore);   // the screen copy was given back
}

// No Enter is queued: the answer itself ends the edit. The text typed so far is returned although
// abortFlag is set, so a caller has to look at the flag and not at the text.
TEST_F(EditLineTest, StopAnsweredYesEndsWithTheTextSoFar) {
    WriteText("Word: ");
    QueueKeys("abc" + endKey + "Y");
    EXPECT_EQ(EditLine(false, abortFlag), "abc");
    EXPECT_TRUE(abortFlag);
    EXPECT_EQ(RowTrimmed(1), "Word: abc");
    EXPECT_EQ(WhereY(), 2);
    EXPECT_EQ(heapUsedBytes, 0);
    EXPECT_EQ(KeysLeft(), 0u);
}

// The question needs heap for its copy of the screen, and 100 bytes are too few. The exception is
// caught by hand because its exit code has to be compared, which EXPECT_THROW cannot do.
TEST_F(EditLineTest, StopQuestionWithoutHeapIsTheRunTimeErrorStop) {
    faults.heapLimitBytes = 100;
    QueueKeys("a" + endKey);
    try {
        EditLine(false, abortFlag);
        FAIL() << "the editor went on without a screen copy";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 203);
    }
}

// With the keyboard help above the work window, the entry rows found by their number are
// screen rows, and the corrected words go to the same rows of the work window.
TEST_F(EditLineTest, CorrectionRepairsTheEntryRowsBelowTheKeyboardHelp) {
    // Paired with ReleaseList at the end of the test.
    AllocateFirstBlock();
    Window(1, 1, 80, 24);
    keyboardHelp = true;
    // The keys in order: the menu item, two complete entries, and w3 as the third foreign word.
    // Home then leaves that word for the correction, which takes F, the word w2 to look for, and
    // the new pair. After that the keys run out in the third entry, with w3 still standing.
    QueueKeys(std::string(1, itemGerman) + "w1\rt1\r" "w2\rt2\r" "w3" + homeKey + "F" "w2\r" "new\rneu\r");
    EXPECT_THROW(NewList(), KeysExhausted);
    // An ASSERT, because the row numbers below hold just for two reserved lines.
    ASSERT_EQ(reservedTopLines, 2);
    const std::string foreign = " " + Message(msgForeignWordPrompt) + " ";
    const std::string translation = Message(msgTranslationPrompt) + " ";
    const std::string rows[] = {Message(msgPairsInstruction1), Message(msgPairsInstruction2), "1" + foreign + "w1",
                                translation + "t1", "2" + foreign + "new", translation + "neu", "3" + foreign + "w3"};
    // Rows 1 and 2 belong to the help, so rows[0] is screen row 3. Entry 2 is thus in screen rows
    // 7 and 8, and the unfinished entry 3 in row 9.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(RowTrimmed(k + 3), rows[k]) << "row " << k + 3;
    EXPECT_EQ(RowTrimmed(2), std::string(39, ' ') + Message(msgKeyboardHelpFooter));   // the help is untouched
    // WhereY counts from the top of the work window: screen row 9 less the 2 reserved lines.
    EXPECT_EQ(WhereY(), 7);                                   // window row of entry 3
    EXPECT_EQ(WhereX(), 9);
    ReleaseList();
}

TEST_F(EditLineTest, ReadScreenTextReadsConsecutiveCells) {
    GotoXY(78, 3);
    // The first three letters fill columns 78 to 80 of row 3, and de goes on in row 4.
    WriteText("abcde");
    EXPECT_EQ(ReadScreenText(78, 3, 5), "abcde");   // past column 80 the next row follows
    EXPECT_EQ(ReadScreenText(79, 3, 1), "b");
    EXPECT_EQ(ReadScreenText(1, 25, 3), "   ");
    // Four cells are asked for but just one is left, so the result is shorter than the length
    // given.
    EXPECT_EQ(ReadScreenText(80, 25, 4), " ");      // the screen ends there
}

}  // namespace
