// The 80 x 25 text screen of cells the trainer draws on, with the semantics of a PC text console.
//
// All coordinates are 1-based. Window() positions are absolute; GotoXY/WhereX/WhereY are
// relative to the active window. The terminal (or the scripted back end) only ever shows a
// copy of screenCells; ReadKey brings it up to date before it waits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int screenWidth = 80;
inline constexpr int screenHeight = 25;

struct ScreenCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
};
using ScreenImage = std::array<ScreenCell, screenWidth * screenHeight>;  // 4000 bytes

// State
inline ScreenImage screenCells{};        // row-major: cell (x, y) at [(y - 1) * 80 + (x - 1)]
inline int windowLeft = 1;               // active window, absolute and inclusive
inline int windowTop = 1;
inline int windowRight = screenWidth;
inline int windowBottom = screenHeight;
inline int cursorX = 1;                  // absolute cursor position
inline int cursorY = 1;
inline std::uint8_t textAttr = 0x07;     // attribute of every write and clear
inline bool fontLettersShown = false;    // codes 209-255 drawn as the screen font's letters
inline constexpr int fontFirstCode = 209;
inline constexpr int fontGlyphCount = 47;            // codes 209-255
inline constexpr int fontGlyphBytes = 16;            // one byte per scan line, leftmost pixel high
// The glyphs of codes 209-255 as last loaded into the character generator, for a back end that
// draws pixels (the terminal shows the letters they stand for instead).
inline std::array<std::uint8_t, fontGlyphCount * fontGlyphBytes> loadedGlyphs{};
inline int loadedGlyphLines = 16;        // scan lines shown of each: 16 on a VGA, 14 on an EGA
inline int pendingScanCode = -1;         // second half of an extended key not yet delivered
inline int highlightX = 0;               // the start of the highlighted line of the menu or list
inline int highlightY = 0;               // browser waiting for a key (absolute), 0 while none waits

// Window and cursor
void Window(int x1, int y1, int x2, int y2);
void GotoXY(int x, int y);
int WhereX();
int WhereY();

// Colours: foreground nibble (c > 15 adds the blink bit), background bits 4-6.
void TextColor(int colour);
void TextBackground(int colour);

// Console output: 7 bell, 8 left (never past column 1), 10 down, 13 column 1, 0 a blank,
// everything else stored with textAttr; wraps at the window's right edge, scrolls at its bottom.
void WriteChar(std::uint8_t ch);
void WriteText(std::string_view text);
void WriteLine(std::string_view text = {});   // text, then 13 and 10
// A text in rows of at most `width` characters, broken at blanks (the blanks at a break are
// dropped); a word longer than a row is broken where the row ends. Fixed texts that hold a
// path or a size (the terminal's request to be enlarged, the setup's lines naming a folder)
// are shown this way instead of being cut or broken inside a word.
std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width);
// WriteLine for a text that starts at the window's left edge and may not fit its width: its
// rows of WrapAtBlanks, each on a row of its own.
void WriteWrappedLine(std::string_view text);
// Every byte stored as its glyph, control codes too (texts from files, which must not move the
// cursor), 0 as a blank; the same wrapping and scrolling.
void WriteGlyph(std::uint8_t ch);
void WriteGlyphs(std::string_view text);

void ClrScr();    // the window in textAttr, cursor to 1,1
void ClrEol();    // from the cursor to the window's right edge
void InsLine();   // a blank row at the cursor's row, rows below move down within the window
void DelLine();   // the cursor's row removed, rows below move up, blank row at the bottom

// The bar of a menu or of the list browser now waits on the line starting at x, y (absolute);
// 0, 0 once the key is read. A back end shows a screen reader or a braille display the line.
void MarkHighlightedLine(int x, int y);

// Direct cell access, absolute positions.
std::uint8_t CellChar(int x, int y);
std::uint8_t CellAttr(int x, int y);
void SetCellChar(int x, int y, std::uint8_t ch);
void SetCellAttr(int x, int y, std::uint8_t attr);
std::string ScreenRowText(int y);   // the 80 characters of screen row y

// Whole-screen save and restore for pop-ups (the caller keeps the copy on the heap).
void SaveScreen(ScreenImage& copy);
void RestoreScreen(const ScreenImage& copy);

// One key as a whole: a character, or an extended key with its scan code.
struct KeyEvent {
    bool extended = false;    // an extended key: scan holds its DOS scan code
    std::uint8_t code = 0;    // the character (0 for an extended key)
    std::uint8_t scan = 0;
    bool finished = false;    // a character typed as UTF-8 on the user's own layout: already the one meant
};

// Keyboard: one code at a time, 1..255, or 0 followed by a DOS scan code.
int ReadKey();
// The next key whole, for the readers that must know how a character was typed (the line
// editor, the guessing game). The second half of an extended key ReadKey began comes first.
KeyEvent ReadKeyEvent();
// Plain line input (numbers, file names): echo in textAttr, Backspace edits, Enter ends and
// moves to the next line. At most maxLength characters are taken.
std::string ReadLine(std::size_t maxLength = 255);
// How ReadLineOrEnd gave back its line.
enum class LineInputEnd {
    enter,    // the line is complete, the cursor on the next line
    endKey,   // End was pressed: the cursor stays after the text typed so far
};
// ReadLine that also gives back at the End key (a name that may be given up), with `line` what was
// typed so far. Called again with that line (still shown, the cursor after it), the input goes on.
LineInputEnd ReadLineOrEnd(std::string& line, std::size_t maxLength = 255);

// Brings the visible screen up to date (ReadKey does this itself before it waits).
void UpdateScreen();
// Codes 209-255 shown as the font's letters (a font is loaded) or as code page 437.
void ShowFontLetters(bool on);
// The character generator loaded with the glyphs of codes 209-255 (fontGlyphCount glyphs of
// fontGlyphBytes, scanLines of each shown); the codes are then shown as the font's letters.
void LoadFontGlyphs(const std::uint8_t* glyphs, int scanLines);
// Resets the screen state (window, cursor, attribute, cells) to a fresh 80 x 25 text mode.
void ResetScreenState();
