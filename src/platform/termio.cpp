// Key decoding for the terminal back end and the text of the screen left behind at the end.
#include "platform/termio.h"

#include <curses.h>

#include "platform/backend.h"
#include "platform/keys.h"

namespace {

int Scan(std::uint8_t scan) { return keyScanFlag | scan; }

// The scan code of function key n (1..10) with a modifier row's F1 code.
int FunctionKey(std::uint8_t rowF1, int n) { return Scan(static_cast<std::uint8_t>(rowF1 + n - 1)); }

// Curses function key numbers: xterm's F13..F24 are Shift+F1..F12, F25..F36 Ctrl+F1..F12,
// F49..F60 Alt+F1..F12.
int DosKeyFromFunctionNumber(int n) {
    if (n >= 1 && n <= 10) return FunctionKey(scanF1, n);
    if (n == 11 || n == 12) return Scan(static_cast<std::uint8_t>(scanF11 + n - 11));
    if (n >= 13 && n <= 22) return FunctionKey(scanShiftF1, n - 12);
    if (n >= 25 && n <= 34) return FunctionKey(scanCtrlF1, n - 24);
    if (n >= 49 && n <= 58) return FunctionKey(scanAltF1, n - 48);
    return keyIgnored;
}

int DosKeyFromCharacter(std::uint32_t ch, bool bytesAreMeta) {
    if (ch == 0) return keyIgnored;   // Ctrl+Space: a 0 would read as the start of an extended key
    if (ch == keyEscape) return keyEscapeStart;
    if (ch == 127 || ch == keyBackspace) return keyBackspace;
    if (ch < 128) return static_cast<int>(ch);
    if (bytesAreMeta && ch < 256) {
        std::uint8_t scan = AltScanCode(static_cast<char>(ch & 0x7F));
        return scan ? Scan(scan) : keyIgnored;
    }
    // Typed on the user's own layout: already the character meant, whatever byte it became.
    int byte = TrainerByteFromUnicode(static_cast<char32_t>(ch));
    return byte > 0 ? (byte | keyFinishedFlag) : keyIgnored;
}

// A CSI or SS3 sequence's key: the final character, the first parameter and the xterm
// modifier (1 none, 2 Shift, 3 Alt, 5 Ctrl).
int DosKeyFromSequence(char32_t final, int param, int modifier) {
    int plain = keyIgnored;
    int ctrl = keyIgnored;
    int function = 0;
    switch (final) {
    case U'A': plain = Scan(scanUp); break;
    case U'B': plain = Scan(scanDown); break;
    case U'C': plain = Scan(scanRight); ctrl = Scan(scanCtrlRight); break;
    case U'D': plain = Scan(scanLeft); ctrl = Scan(scanCtrlLeft); break;
    case U'H': plain = Scan(scanHome); ctrl = Scan(scanCtrlHome); break;
    case U'F': plain = Scan(scanEnd); ctrl = Scan(scanCtrlEnd); break;
    case U'P': case U'Q': case U'R': case U'S': function = static_cast<int>(final - U'P') + 1; break;
    case U'~':
        switch (param) {
        case 1: case 7: plain = Scan(scanHome); ctrl = Scan(scanCtrlHome); break;
        case 2: plain = Scan(scanInsert); break;
        case 3: plain = Scan(scanDelete); break;
        case 4: case 8: plain = Scan(scanEnd); ctrl = Scan(scanCtrlEnd); break;
        case 5: plain = Scan(scanPageUp); ctrl = Scan(scanCtrlPageUp); break;
        case 6: plain = Scan(scanPageDown); ctrl = Scan(scanCtrlPageDown); break;
        case 11: case 12: case 13: case 14: case 15: function = param - 10; break;
        case 17: case 18: case 19: case 20: case 21: function = param - 11; break;
        case 23: case 24: function = param - 12; break;
        default: return keyIgnored;
        }
        break;
    default: return keyIgnored;
    }
    if (function > 0) {
        if (function > 10) return modifier == 1 ? DosKeyFromFunctionNumber(function) : keyIgnored;
        switch (modifier) {
        case 1: return FunctionKey(scanF1, function);
        case 2: return FunctionKey(scanShiftF1, function);
        case 3: return FunctionKey(scanAltF1, function);
        case 5: return FunctionKey(scanCtrlF1, function);
        default: return keyIgnored;
        }
    }
    if (modifier == 5 && ctrl != keyIgnored) return ctrl;
    // Shift and the other modifiers leave a cursor key as it is, as the PC keyboard does.
    return plain;
}

// Numbers of a CSI parameter list "p1;p2"; a missing number is 1 (the xterm default).
bool ParseParameters(std::u32string_view text, int& first, int& second) {
    first = 1;
    second = 1;
    int* target = &first;
    bool seen = false;
    int value = 0;
    for (char32_t c : text) {
        if (c >= U'0' && c <= U'9') {
            value = value * 10 + static_cast<int>(c - U'0');
            if (value > 9999) return false;
            seen = true;
        } else if (c == U';' && target == &first) {
            if (seen) first = value;
            target = &second;
            seen = false;
            value = 0;
        } else {
            return false;
        }
    }
    if (seen) *target = value;
    return true;
}

constexpr std::size_t longestSequence = 16;

}  // namespace

int DosKeyFromCurses(bool functionKey, std::uint32_t key, const ExtraKeyCodes& extra,
                     bool bytesAreMeta) {
    if (!functionKey) return DosKeyFromCharacter(key, bytesAreMeta);
    for (int i = 0; i < extra.count; ++i)
        if (extra.keys[i].code == static_cast<int>(key)) return Scan(extra.keys[i].scan);
    if (key >= static_cast<std::uint32_t>(KEY_F(1)) && key <= static_cast<std::uint32_t>(KEY_F(63)))
        return DosKeyFromFunctionNumber(static_cast<int>(key) - KEY_F0);
    switch (key) {
    case KEY_RESIZE: return keyResize;
    case KEY_UP: return Scan(scanUp);
    case KEY_DOWN: return Scan(scanDown);
    case KEY_LEFT: return Scan(scanLeft);
    case KEY_RIGHT: return Scan(scanRight);
    case KEY_HOME: case KEY_A1: return Scan(scanHome);
    case KEY_END: case KEY_C1: return Scan(scanEnd);
    case KEY_PPAGE: case KEY_A3: return Scan(scanPageUp);
    case KEY_NPAGE: case KEY_C3: return Scan(scanPageDown);
    case KEY_DC: return Scan(scanDelete);
    case KEY_IC: return Scan(scanInsert);
    case KEY_BTAB: return Scan(scanShiftTab);
    case KEY_BACKSPACE: return keyBackspace;
    case KEY_ENTER: return keyEnter;
    default: return keyIgnored;
    }
}

bool EscapeSequenceComplete(std::u32string_view afterEsc) {
    if (afterEsc.empty()) return false;
    if (afterEsc.size() >= longestSequence) return true;
    if (afterEsc[0] == U'[') {
        if (afterEsc.size() < 2) return false;
        char32_t last = afterEsc.back();
        return last >= 0x40 && last <= 0x7E;
    }
    if (afterEsc[0] == U'O') return afterEsc.size() >= 2;
    return true;
}

std::vector<int> DosKeysFromEscape(std::u32string_view afterEsc) {
    if (afterEsc.empty()) return {keyEscape};
    char32_t first = afterEsc[0];
    if (afterEsc.size() == 1) {
        if (first < 128) {
            std::uint8_t scan = AltScanCode(static_cast<char>(first));
            if (scan) return {Scan(scan)};
        }
        // Esc and then another key at once (or Alt with a key that has no Alt code here):
        // both keys as they were typed.
        std::vector<int> keys{keyEscape};
        int next = DosKeyFromCharacter(first, false);
        if (next >= 0) keys.push_back(next);
        return keys;
    }
    if (!EscapeSequenceComplete(afterEsc) || afterEsc.size() >= longestSequence) return {};
    char32_t final = afterEsc.back();
    if (first == U'O') {
        if (afterEsc.size() != 2) return {};
        switch (final) {
        case U'M': return {keyEnter};               // Enter of the numeric keypad
        case U'c': return {Scan(scanCtrlRight)};    // rxvt's Ctrl+cursor keys
        case U'd': return {Scan(scanCtrlLeft)};
        default: break;
        }
        int key = DosKeyFromSequence(final, 1, 1);
        return key == keyIgnored ? std::vector<int>{} : std::vector<int>{key};
    }
    if (first != U'[') return {};
    int param = 1, modifier = 1;
    if (!ParseParameters(afterEsc.substr(1, afterEsc.size() - 2), param, modifier)) return {};
    // Old xterms sent Ctrl+cursor keys as CSI 5 D without the leading 1.
    if ((final == U'C' || final == U'D') && param == 5 && modifier == 1) modifier = 5;
    int key = DosKeyFromSequence(final, param, modifier);
    return key == keyIgnored ? std::vector<int>{} : std::vector<int>{key};
}

int AnsiColourOfPc(int pcColour) {
    int bright = pcColour & 8;
    int red = (pcColour >> 2) & 1, green = (pcColour >> 1) & 1, blue = pcColour & 1;
    return bright | red | green << 1 | blue << 2;
}

std::string ScreenAsUtf8(const ScreenImage& cells, bool fontLetters) {
    std::string text;
    std::size_t keep = 0;   // length of text up to the last row that is not blank
    for (int y = 0; y < screenHeight; ++y) {
        int width = screenWidth;
        while (width > 0) {
            char32_t ch = UnicodeFromCp437(cells[y * screenWidth + width - 1].ch, fontLetters);
            if (ch != U' ' && ch != U'\u00A0') break;
            --width;
        }
        for (int x = 0; x < width; ++x)
            AppendUtf8(text, UnicodeFromCp437(cells[y * screenWidth + x].ch, fontLetters));
        text += '\n';
        if (width > 0) keep = text.size();
    }
    text.resize(keep);
    return text;
}
