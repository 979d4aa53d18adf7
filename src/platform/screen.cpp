// The cell screen with the behaviour of a PC text console: window, cursor, colours, writes, keys.
#include "platform/screen.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/runerror.h"

namespace {

ScreenCell& Cell(int x, int y) { return screenCells[(y - 1) * screenWidth + (x - 1)]; }

bool OnScreen(int x, int y) { return x >= 1 && x <= screenWidth && y >= 1 && y <= screenHeight; }

void BlankRow(int y) {
    for (int x = windowLeft; x <= windowRight; ++x) Cell(x, y) = ScreenCell{' ', textAttr};
}

void CopyRow(int fromY, int toY) {
    for (int x = windowLeft; x <= windowRight; ++x) Cell(x, toY) = Cell(x, fromY);
}

// Rows from `top` to the window's bottom move up one; the bottom row becomes blank.
void ScrollUpFrom(int top) {
    for (int y = top; y < windowBottom; ++y) CopyRow(y + 1, y);
    BlankRow(windowBottom);
}

// One row down; below the window's bottom the window scrolls instead.
void LineFeed() {
    if (cursorY < windowBottom)
        ++cursorY;
    else
        ScrollUpFrom(windowTop);
}

}  // namespace

void Window(int x1, int y1, int x2, int y2) {
    // The BIOS console ignores a window that does not fit the screen.
    if (x1 < 1 || y1 < 1 || x2 > screenWidth || y2 > screenHeight || x1 > x2 || y1 > y2) return;
    windowLeft = x1;
    windowTop = y1;
    windowRight = x2;
    windowBottom = y2;
    cursorX = x1;
    cursorY = y1;
}

void GotoXY(int x, int y) {
    int absX = windowLeft + x - 1;
    int absY = windowTop + y - 1;
    // A position outside the window is ignored, as the console does.
    if (x < 1 || y < 1 || absX > windowRight || absY > windowBottom) return;
    cursorX = absX;
    cursorY = absY;
}

int WhereX() { return cursorX - windowLeft + 1; }
int WhereY() { return cursorY - windowTop + 1; }

void TextColor(int colour) {
    textAttr = static_cast<std::uint8_t>((textAttr & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void TextBackground(int colour) {
    textAttr = static_cast<std::uint8_t>((textAttr & 0x8F) | ((colour & 0x07) << 4));
}

void WriteChar(std::uint8_t ch) {
    switch (ch) {
    case 7:
        if (screenBackend != nullptr && screenBackend->bell != nullptr) screenBackend->bell();
        return;
    case 8:
        if (cursorX > windowLeft) --cursorX;
        return;
    case 10:
        LineFeed();
        return;
    case 13:
        cursorX = windowLeft;
        return;
    default:
        break;
    }
    WriteGlyph(ch);
}

void WriteGlyph(std::uint8_t ch) {
    Cell(cursorX, cursorY) = ScreenCell{ch == 0 ? std::uint8_t(' ') : ch, textAttr};
    // The cursor moves on at once: a full row leaves it at column 1 of the next row, and the
    // window scrolls only when that row lies below the window.
    if (cursorX < windowRight) {
        ++cursorX;
    } else {
        cursorX = windowLeft;
        LineFeed();
    }
}

void WriteGlyphs(std::string_view text) {
    for (char ch : text) WriteGlyph(static_cast<std::uint8_t>(ch));
}

void WriteText(std::string_view text) {
    for (char ch : text) WriteChar(static_cast<std::uint8_t>(ch));
}

void WriteLine(std::string_view text) {
    WriteText(text);
    WriteChar(13);
    WriteChar(10);
}

std::vector<std::string> WrapAtBlanks(std::string_view text, std::size_t width) {
    std::vector<std::string> rows;
    if (width == 0) return rows;
    while (text.size() > width) {
        // A blank just past the row's end breaks there too: the row is then exactly full.
        std::size_t cut = text.find_last_of(' ', width);
        std::size_t rest = cut;
        if (cut == std::string_view::npos || text.find_first_not_of(' ') >= cut) {
            cut = width;
            rest = width;
        } else {
            cut = text.find_last_not_of(' ', cut) + 1;
        }
        rows.emplace_back(text.substr(0, cut));
        text.remove_prefix(rest);
        const std::size_t next = text.find_first_not_of(' ');
        text.remove_prefix(next == std::string_view::npos ? text.size() : next);
    }
    if (!text.empty() || rows.empty()) rows.emplace_back(text);
    return rows;
}

void WriteWrappedLine(std::string_view text) {
    const std::size_t width = static_cast<std::size_t>(windowRight - windowLeft + 1);
    for (const std::string& row : WrapAtBlanks(text, width)) {
        WriteText(row);
        // A full row has taken the cursor to the next row already.
        if (row.size() < width) WriteLine();
    }
}

void ClrScr() {
    for (int y = windowTop; y <= windowBottom; ++y) BlankRow(y);
    cursorX = windowLeft;
    cursorY = windowTop;
}

void ClrEol() {
    for (int x = cursorX; x <= windowRight; ++x) Cell(x, cursorY) = ScreenCell{' ', textAttr};
}

void InsLine() {
    for (int y = windowBottom; y > cursorY; --y) CopyRow(y - 1, y);
    BlankRow(cursorY);
}

void DelLine() { ScrollUpFrom(cursorY); }

std::uint8_t CellChar(int x, int y) { return OnScreen(x, y) ? Cell(x, y).ch : ' '; }
std::uint8_t CellAttr(int x, int y) { return OnScreen(x, y) ? Cell(x, y).attr : 0x07; }

void SetCellChar(int x, int y, std::uint8_t ch) {
    if (OnScreen(x, y)) Cell(x, y).ch = ch;
}

void SetCellAttr(int x, int y, std::uint8_t attr) {
    if (OnScreen(x, y)) Cell(x, y).attr = attr;
}

std::string ScreenRowText(int y) {
    std::string row(screenWidth, ' ');
    if (y < 1 || y > screenHeight) return row;
    for (int x = 1; x <= screenWidth; ++x) row[x - 1] = static_cast<char>(Cell(x, y).ch);
    return row;
}

void SaveScreen(ScreenImage& copy) { copy = screenCells; }
void RestoreScreen(const ScreenImage& copy) { screenCells = copy; }

void UpdateScreen() {
    if (screenBackend != nullptr && screenBackend->update != nullptr) screenBackend->update();
}

int ReadKey() {
    if (pendingScanCode >= 0) {
        int scan = pendingScanCode;
        pendingScanCode = -1;
        return scan;
    }
    const KeyEvent key = ReadKeyEvent();
    if (!key.extended) return key.code;
    pendingScanCode = key.scan;
    return 0;
}

KeyEvent ReadKeyEvent() {
    KeyEvent key;
    if (pendingScanCode >= 0) {
        key.extended = true;
        key.scan = static_cast<std::uint8_t>(pendingScanCode);
        pendingScanCode = -1;
        return key;
    }
    // Without a back end no key can ever come; ending beats waiting for ever.
    if (screenBackend == nullptr || screenBackend->waitKey == nullptr) EndProgram(1);
    UpdateScreen();
    const int event = screenBackend->waitKey();
    key.extended = (event & keyScanFlag) != 0;
    if (key.extended)
        key.scan = static_cast<std::uint8_t>(event & 0xFF);
    else
        key.code = static_cast<std::uint8_t>(event & 0xFF);
    key.finished = (event & keyFinishedFlag) != 0;
    return key;
}

std::string ReadLine(std::size_t maxLength) {
    std::string line;
    while (ReadLineOrEnd(line, maxLength) != LineInputEnd::enter) {
    }
    return line;
}

LineInputEnd ReadLineOrEnd(std::string& line, std::size_t maxLength) {
    for (;;) {
        int key = ReadKey();
        if (key == 0) {
            // The scan code of an extended key, which line input ignores but for End.
            if (ReadKey() == scanEnd) return LineInputEnd::endKey;
            continue;
        }
        if (key == 13) {
            WriteChar(13);
            WriteChar(10);
            return LineInputEnd::enter;
        }
        if (key == 8) {
            if (line.empty()) continue;
            line.pop_back();
            // The erased character may lie at the end of the row above when the input wrapped.
            if (cursorX > windowLeft) {
                --cursorX;
            } else if (cursorY > windowTop) {
                --cursorY;
                cursorX = windowRight;
            }
            Cell(cursorX, cursorY) = ScreenCell{' ', textAttr};
            continue;
        }
        if (key >= 32 && line.size() < maxLength) {
            line.push_back(static_cast<char>(key));
            WriteChar(static_cast<std::uint8_t>(key));
        }
    }
}

void ShowFontLetters(bool on) { fontLettersShown = on; }

void LoadFontGlyphs(const std::uint8_t* glyphs, int scanLines) {
    std::copy(glyphs, glyphs + loadedGlyphs.size(), loadedGlyphs.begin());
    loadedGlyphLines = std::clamp(scanLines, 1, fontGlyphBytes);
    ShowFontLetters(true);
}

void ResetScreenState() {
    screenCells.fill(ScreenCell{});
    windowLeft = 1;
    windowTop = 1;
    windowRight = screenWidth;
    windowBottom = screenHeight;
    cursorX = 1;
    cursorY = 1;
    textAttr = 0x07;
    fontLettersShown = false;
    loadedGlyphs.fill(0);
    loadedGlyphLines = fontGlyphBytes;
    pendingScanCode = -1;
    highlightX = 0;
    highlightY = 0;
}

void MarkHighlightedLine(int x, int y) {
    highlightX = x;
    highlightY = y;
}
