// Tests of the cell screen: console writes in windows, clears and line moves, colours, keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"

namespace {

// Marks every cell with '.' so that what a window operation touched shows.
void FillDots() {
    // Rows and columns count from 1, and SetCellChar takes screen positions, not positions in the
    // window.
    for (int y = 1; y <= screenHeight; ++y)
        for (int x = 1; x <= screenWidth; ++x) SetCellChar(x, y, '.');
}

// Eight columns show the window in columns 3 to 6 together with two columns on either side, where
// a write outside the window would be seen.
std::string Row(int y, int width = 8) { return ScreenRowText(y).substr(0, width); }

class ScreenTest : public ::testing::Test {
protected:
    // Gives each test a fresh scripted screen. Tests that run through a table call it again for
    // each row, because SetUp runs only once per test.
    void SetUp() override { StartScriptedScreen(); }
};

// Writes into the window 3,2 .. 6,4 (4 columns, 3 rows) of a dotted screen.
struct WriteCase {
    const char* name;
    int startX, startY;    // GotoXY before writing
    std::string text;
    const char* rows[5];   // screen rows 1..5, columns 1..8
    int endX, endY;        // WhereX, WhereY afterwards
    int bells;
};

// Dots are untouched cells and blanks were written or scrolled in. In the scroll row, abcd, efgh
// and ijkl fill the three rows; filling the last scrolls abcd out, and m lands on a row of blanks,
// not dots. A full row moves the cursor on at once: after abcd it is at 1,2. Code 0 needs the
// string's length given, or the text would end there.
const WriteCase writeCases[] = {
    {"wrap at the right edge", 1, 1, "abcdef", {"........", "..abcd..", "..ef....", "........", "........"}, 3, 2, 0},
    {"a full row leaves the cursor on the next row", 1, 1, "abcd",
     {"........", "..abcd..", "........", "........", "........"}, 1, 2, 0},
    {"scroll at the bottom with a blank row", 1, 1, "abcdefghijklm",
     {"........", "..efgh..", "..ijkl..", "..m   ..", "........"}, 2, 3, 0},
    {"backspace stops at column 1", 1, 1, "\b\bx", {"........", "..x.....", "........", "........", "........"}, 2, 1, 0},
    {"backspace erases nothing", 1, 1, "ab\bc", {"........", "..ac....", "........", "........", "........"}, 3, 1, 0},
    {"bell rings without moving", 1, 1, "a\ab", {"........", "..ab....", "........", "........", "........"}, 3, 1, 1},
    {"line feed keeps the column", 1, 1, "ab\ncd", {"........", "..ab....", "....cd..", "........", "........"}, 1, 3, 0},
    {"carriage return to column 1", 1, 1, "abc\rX", {"........", "..Xbc...", "........", "........", "........"}, 2, 1, 0},
    {"code 0 shows as a blank", 1, 1, std::string("a\0b", 3), {"........", "..a b...", "........", "........", "........"}, 4, 1, 0},
    {"line feed at the bottom scrolls", 1, 3, "a\r\nb",
     {"........", "........", "..a.....", "..b   ..", "........"}, 2, 3, 0},
    {"line ends scroll the text up", 1, 1, "a\r\nb\r\nc\r\nd",
     {"........", "..b.....", "..c.....", "..d   ..", "........"}, 2, 3, 0},
};

TEST_F(ScreenTest, WritesInAWindow) {
    for (const WriteCase& c : writeCases) {
        SCOPED_TRACE(c.name);
        // Starts anew for each row, so that cells, cursor and bell count of the row before do not
        // carry over.
        StartScriptedScreen();
        FillDots();
        Window(3, 2, 6, 4);
        // Counted from the window's corner: 1,3 is column 3, row 4 of the screen.
        GotoXY(c.startX, c.startY);
        WriteText(c.text);
        // Rows 1 and 5 lie outside the window and must keep their dots.
        for (int y = 1; y <= 5; ++y) EXPECT_EQ(Row(y), c.rows[y - 1]) << "row " << y;
        EXPECT_EQ(WhereX(), c.endX);
        EXPECT_EQ(WhereY(), c.endY);
        EXPECT_EQ(scriptedBells, c.bells);
    }
}

struct WrapCase {
    const char* name;
    const char* text;
    std::size_t width;
    std::vector<std::string> rows;
};

// Blanks at a break are dropped, but those before the first word are kept and count: "   abcdef"
// at width 4 gives three blanks and a, then bcde, then f. In the last row the first piece is
// exactly 70 characters long, so the blank after "shows" lies just past the edge and must still
// serve as the break.
const WrapCase wrapCases[] = {
    {"a text that fits stays whole", "ab cd", 5, {"ab cd"}},
    {"broken at the last blank that fits", "ab cd ef", 5, {"ab cd", "ef"}},
    {"a blank just past the row's end", "abcde fg", 5, {"abcde", "fg"}},
    {"a run of blanks at the break goes", "ab   cd", 4, {"ab", "cd"}},
    {"a word longer than a row is broken where the row ends", "abcdefgh ij", 4, {"abcd", "efgh", "ij"}},
    {"blanks before the first word do not make a break", "   abcdef", 4, {"   a", "bcde", "f"}},
    {"an empty text is one empty row", "", 4, {""}},
    {"the request to enlarge the terminal at 70 columns",
     "Please make the terminal at least 80 x 24 (now 70 x 25); 80 x 25 shows the status line too.", 70,
     {"Please make the terminal at least 80 x 24 (now 70 x 25); 80 x 25 shows", "the status line too."}},
};

// Checks the breaking by itself, without the screen; the next test shows how the pieces are
// written into a window.
TEST_F(ScreenTest, FixedTextsAreBrokenIntoRowsAtBlanks) {
    for (const WrapCase& c : wrapCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapAtBlanks(c.text, c.width), c.rows);
    }
}

TEST_F(ScreenTest, AWrappedLineTakesOneRowPerPieceAndEndsBelowIt) {
    // Window 3,2 .. 6,5: four columns. A piece that fills its row needs no line end of its own.
    FillDots();
    // Four rows hold ab, cdef, g and the x that follows, so nothing scrolls and each piece can be
    // found where it was written.
    Window(3, 2, 6, 5);
    WriteWrappedLine("ab cdef g");
    WriteText("x");
    EXPECT_EQ(Row(2), "..ab....");
    // This piece fills all four columns, so the cursor has already moved to the next row. A line
    // end after it would leave an empty row before g.
    EXPECT_EQ(Row(3), "..cdef..");
    EXPECT_EQ(Row(4), "..g.....");
    EXPECT_EQ(Row(5), "..x.....");
    // Window row 4 is screen row 5, because the window starts at row 2.
    EXPECT_EQ(WhereY(), 4);
    EXPECT_EQ(WhereX(), 2);
}

TEST_F(ScreenTest, FullWidthRowOfTheWholeScreen) {
    // Writing exactly 80 characters moves to column 1 of the next row without scrolling...
    GotoXY(1, 1);
    WriteText(std::string(80, '-'));
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 2);
    // The last cell of the row is really written; the move to the next row comes after it, not in
    // its place.
    EXPECT_EQ(CellChar(80, 1), '-');
    // ...and on the last row the screen scrolls up.
    GotoXY(1, 25);
    // Filling the last cell of the last row scrolls at once, so the text ends up on row 24 with a
    // blank row 25 below it.
    WriteText(std::string(80, '='));
    EXPECT_EQ(WhereY(), 25);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(ScreenRowText(24), std::string(80, '='));
    EXPECT_EQ(ScreenRowText(25), std::string(80, ' '));
    EXPECT_EQ(ScreenRowText(1), std::string(80, ' '));   // row 1 scrolled out, the former row 2 is blank
}

// Lets the table name an operation as plain data; the switch in the test turns it into the call.
enum class LineOp { clrEol, insLine, delLine, clrScr };

// The cursor position is given both before and after, because ClrScr moves it to 1,1 while the
// other three leave it where it was.
struct LineCase {
    const char* name;
    LineOp op;
    int cursorX, cursorY;   // in the window before the operation
    const char* rows[5];
    int endX, endY;
};

// The window starts as abcd, efgh, ijkl. ClrEol at 2,2 keeps the e and blanks the three cells from
// the cursor on. InsLine at row 2 pushes efgh down to row 3 and ijkl out of the window; DelLine at
// row 1 brings both lower rows up and leaves a blank row at the bottom.
const LineCase lineCases[] = {
    {"ClrEol from the cursor to the window's edge", LineOp::clrEol, 2, 2,
     {"........", "..abcd..", "..e   ..", "..ijkl..", "........"}, 2, 2},
    {"InsLine moves the rows below down", LineOp::insLine, 3, 2,
     {"........", "..abcd..", "..    ..", "..efgh..", "........"}, 3, 2},
    {"DelLine moves the rows below up", LineOp::delLine, 1, 1,
     {"........", "..efgh..", "..ijkl..", "..    ..", "........"}, 1, 1},
    {"DelLine of the bottom row", LineOp::delLine, 4, 3,
     {"........", "..abcd..", "..efgh..", "..    ..", "........"}, 4, 3},
    {"ClrScr clears only the window", LineOp::clrScr, 3, 3,
     {"........", "..    ..", "..    ..", "..    ..", "........"}, 1, 1},
};

TEST_F(ScreenTest, LineOperationsInAWindow) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.name);
        StartScriptedScreen();
        FillDots();
        Window(3, 2, 6, 4);
        const char* text[] = {"abcd", "efgh", "ijkl"};
        // Filled cell by cell, because writing ijkl as text would fill the bottom row and scroll
        // the window. Here the positions are on the screen, hence the offsets 3 and 2.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) SetCellChar(3 + x, 2 + y, static_cast<std::uint8_t>(text[y][x]));
        // Placed last, so the operation starts from the cursor position the table gives.
        GotoXY(c.cursorX, c.cursorY);
        switch (c.op) {
        case LineOp::clrEol: ClrEol(); break;
        case LineOp::insLine: InsLine(); break;
        case LineOp::delLine: DelLine(); break;
        case LineOp::clrScr: ClrScr(); break;
        }
        for (int y = 1; y <= 5; ++y) EXPECT_EQ(Row(y), c.rows[y - 1]) << "row " << y;
        EXPECT_EQ(WhereX(), c.endX);
        EXPECT_EQ(WhereY(), c.endY);
    }
}

// The background is the upper half of the attribute and the foreground the lower: colour 14 on
// background 1 is 0x1E.
TEST_F(ScreenTest, AttributesOfWritesAndClears) {
    TextColor(14);
    TextBackground(1);
    EXPECT_EQ(textAttr, 0x1E);
    // 16 added to a colour asks for blinking, which is the top bit of the attribute: 0x80 + 0x10 +
    // 4 = 0x94. Setting colour 15 afterwards must clear that bit again and give 0x1F.
    TextColor(4 + 16);   // blinking red keeps the background
    EXPECT_EQ(textAttr, 0x94);
    TextColor(15);
    EXPECT_EQ(textAttr, 0x1F);

    // A window smaller than the screen, so that cells just outside it, such as column 11 and row
    // 3, can show whether a clear went too far.
    Window(1, 1, 10, 2);
    WriteChar('x');
    EXPECT_EQ(CellAttr(1, 1), 0x1F);
    TextBackground(2);
    // The cursor is at column 2 after the x, so columns 2 to 10 take the new background and the x
    // keeps its old one.
    ClrEol();
    EXPECT_EQ(CellAttr(2, 1), 0x2F);
    EXPECT_EQ(CellAttr(10, 1), 0x2F);
    EXPECT_EQ(CellAttr(11, 1), 0x07);   // outside the window
    EXPECT_EQ(CellAttr(1, 1), 0x1F);    // before the cursor

    // The row a scroll brings in is blank in the current attribute.
    TextBackground(4);
    GotoXY(1, 2);
    // The line end on the window's bottom row scrolls: y moves to row 1, and the row that comes in
    // takes background 4 with foreground 15, which is 0x4F.
    WriteLine("y");
    EXPECT_EQ(CellChar(1, 1), 'y');
    EXPECT_EQ(CellChar(1, 2), ' ');
    EXPECT_EQ(CellAttr(5, 2), 0x4F);

    TextBackground(3);
    ClrScr();
    EXPECT_EQ(CellAttr(10, 2), 0x3F);
    EXPECT_EQ(CellAttr(1, 3), 0x07);
}

// A bad call must be dropped as a whole, not trimmed to fit. The four windows fail in turn by a
// left edge of 0, a left edge beyond the right, a column 81 and a row 26; the old window and the
// cursor must both stay.
TEST_F(ScreenTest, InvalidWindowAndPositionsAreIgnored) {
    Window(5, 5, 20, 10);
    GotoXY(3, 4);
    Window(0, 1, 10, 10);
    Window(10, 1, 5, 10);
    Window(1, 1, 81, 25);
    Window(1, 1, 80, 26);
    EXPECT_EQ(windowLeft, 5);
    EXPECT_EQ(windowBottom, 10);
    EXPECT_EQ(WhereX(), 3);
    EXPECT_EQ(WhereY(), 4);
    GotoXY(17, 1);   // one past the right edge
    GotoXY(1, 7);    // one past the bottom
    GotoXY(0, 1);
    EXPECT_EQ(WhereX(), 3);
    EXPECT_EQ(WhereY(), 4);
    // The window's last cell is still allowed: it is 16 columns by 6 rows, so 16,6 is column 5 +
    // 15 = 20 and row 5 + 5 = 10 of the screen.
    GotoXY(16, 6);
    EXPECT_EQ(cursorX, 20);
    EXPECT_EQ(cursorY, 10);
}

// The image must hold attributes as well as characters. Cell 80,25 gets an attribute but no text,
// so it shows that ClrScr's change of colour is undone in a cell the eye would take for empty.
TEST_F(ScreenTest, SaveAndRestoreTheWholeScreen) {
    WriteText("before");
    TextColor(12);
    SetCellAttr(80, 25, 0x4E);
    ScreenImage copy{};
    SaveScreen(copy);
    ClrScr();
    WriteText("pop-up");
    RestoreScreen(copy);
    EXPECT_EQ(Row(1, 7), "before ");
    EXPECT_EQ(CellAttr(80, 25), 0x4E);
}

// An extended key takes two calls: the first gives 0 and the second the scan code. The code under
// test must keep the scan code between the calls.
TEST_F(ScreenTest, ReadKeySplitsAnExtendedKey) {
    QueueKeys("a" + Scan(scanUp) + "\r");
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), scanUp);
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_GE(scriptedUpdates, 3);   // the screen is brought up to date before each wait
    // With scripted keys an empty queue throws instead of waiting, so a test that reads one key
    // too many ends and does not hang.
    EXPECT_THROW(ReadKey(), KeysExhausted);
}

TEST_F(ScreenTest, EmptyQueueEndsTheRun) {
    EXPECT_THROW(ReadKey(), KeysExhausted);
    // The string is built with its length, because a literal holding just a zero byte would be
    // taken as an empty string. Here the zero announces a scan code that does not follow.
    QueueKeys(std::string(1, '\0'));   // an extended key cut short
    EXPECT_THROW(ReadKey(), KeysExhausted);
}

// The typed keys, the length limit, the text that must be returned and the echo left in the first
// eight columns.
struct LineInputCase {
    const char* name;
    std::string keys;
    std::size_t maxLength;
    const char* result;
    const char* row1;
};

// A backspace takes the character off the screen too: ab, backspace, c leaves ac. At the length
// limit further characters are dropped without an echo, but Enter still ends the line. The literal
// "\x01" "b" is split because a hex escape would take the b as another digit.
const LineInputCase lineInputCases[] = {
    {"plain", "12\r", 255, "12", "12      "},
    {"backspace edits", "ab\bc\r", 255, "ac", "ac      "},
    {"backspace on an empty line", "\b\bx\r", 255, "x", "x       "},
    {"extended keys are ignored", "a" + Scan(scanLeft) + Scan(scanDelete) + "b\r", 255, "ab", "ab      "},
    {"control keys are ignored", "a\x1b\x01" "b\r", 255, "ab", "ab      "},
    {"at most maxLength characters", "abcdef\r", 3, "abc", "abc     "},
    {"code page 437 letters", "\x84\x94\r", 255, "\x84\x94", "\x84\x94      "},
};

// Enter must leave the cursor at the start of the next row and is not part of the result. The echo
// uses the current colour, and the queue must be empty, so no key is left over for the next read.
TEST_F(ScreenTest, ReadLineEchoesAndEdits) {
    for (const LineInputCase& c : lineInputCases) {
        SCOPED_TRACE(c.name);
        StartScriptedScreen();
        TextColor(14);
        QueueKeys(c.keys);
        EXPECT_EQ(ReadLine(c.maxLength), c.result);
        EXPECT_EQ(Row(1), c.row1);
        EXPECT_EQ(CellAttr(1, 1), 0x0E);
        EXPECT_EQ(WhereX(), 1);
        EXPECT_EQ(WhereY(), 2);
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

// abcd fills the first window row and e starts the second. The two backspaces must remove e and
// then go back up to remove d. X fills the row again, which moves the cursor to row 2, and Enter
// moves it on to row 3.
TEST_F(ScreenTest, ReadLineBackspaceAcrossAWrappedRow) {
    Window(3, 2, 6, 4);
    QueueKeys("abcde\b\bX\r");
    EXPECT_EQ(ReadLine(), "abcX");
    EXPECT_EQ(Row(2), "  abcX  ");
    EXPECT_EQ(Row(3), "        ");
    EXPECT_EQ(WhereY(), 3);
}

TEST_F(ScreenTest, LoadedGlyphsAreKeptForDrawing) {
    std::uint8_t glyphs[fontGlyphCount * fontGlyphBytes];
    // The pattern makes the compared bytes differ from a cleared table: index 751 holds 751 * 7
    // modulo 256, which is 137, so the 0 expected after the reset proves the clearing.
    for (std::size_t i = 0; i < sizeof glyphs; ++i) glyphs[i] = static_cast<std::uint8_t>(i * 7);
    LoadFontGlyphs(glyphs, 14);
    EXPECT_TRUE(fontLettersShown);
    EXPECT_EQ(loadedGlyphLines, 14);
    EXPECT_EQ(loadedGlyphs[0], glyphs[0]);
    EXPECT_EQ(loadedGlyphs[751], glyphs[751]);
    // The reset must undo all that loading changed: the letters are no longer shown, the glyph
    // bytes are 0 and the height is 16 lines again.
    ResetScreenState();
    EXPECT_FALSE(fontLettersShown);
    EXPECT_EQ(loadedGlyphs[751], 0);
    EXPECT_EQ(loadedGlyphLines, 16);
}

// Changes each kind of state first, as a reset of a screen that is already fresh would prove
// nothing.
TEST_F(ScreenTest, ResetGivesAFreshTextMode) {
    Window(2, 2, 10, 10);
    TextColor(14);
    WriteText("x");
    ShowFontLetters(true);
    EXPECT_TRUE(fontLettersShown);
    QueueKeys(Scan(scanF1));
    // Takes the 0 of F1 and leaves its scan code waiting. A reset that kept it would hand it to
    // the next reader as if it were a new key; -1 stands for nothing waiting.
    ReadKey();   // leaves the scan code pending
    ResetScreenState();
    // The x was written at the corner of the window, which is cell 2,2 of the screen.
    EXPECT_EQ(CellChar(2, 2), ' ');
    EXPECT_EQ(textAttr, 0x07);
    EXPECT_EQ(windowRight, 80);
    EXPECT_FALSE(fontLettersShown);
    EXPECT_EQ(pendingScanCode, -1);
}

}  // namespace
