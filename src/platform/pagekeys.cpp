// The browser page's keys turned into the key events of a PC keyboard.
#include "platform/pagekeys.h"

#include "platform/backend.h"
#include "platform/keys.h"

namespace {

constexpr int noKey = -1;

int Scan(std::uint8_t scan) { return keyScanFlag | scan; }

int Scan(int rowF1, int n) { return Scan(static_cast<std::uint8_t>(rowF1 + n - 1)); }

// F1..F12 with the modifiers, as the PC numbers them: F11 and F12 came later and have codes of
// their own after 84.
int FunctionKey(int n, bool shift, bool ctrl, bool alt) {
    if (n <= 10) {
        if (alt) return Scan(scanAltF1, n);
        if (ctrl) return Scan(scanCtrlF1, n);
        if (shift) return Scan(scanShiftF1, n);
        return Scan(scanF1, n);
    }
    int row = alt ? 6 : ctrl ? 4 : shift ? 2 : 0;   // F11 85, Shift 87, Ctrl 89, Alt 8B
    return Scan(static_cast<std::uint8_t>(scanF11 + row + n - 11));
}

int NamedKey(PageKeyName name, bool shift, bool ctrl, bool alt) {
    switch (name) {
    case PageKeyName::enter: return ctrl ? 10 : keyEnter;
    case PageKeyName::tab: return shift ? Scan(scanShiftTab) : 9;
    case PageKeyName::backspace: return keyBackspace;
    case PageKeyName::escape: return keyEscape;
    case PageKeyName::up: return Scan(scanUp);
    case PageKeyName::down: return Scan(scanDown);
    case PageKeyName::left: return Scan(ctrl ? scanCtrlLeft : scanLeft);
    case PageKeyName::right: return Scan(ctrl ? scanCtrlRight : scanRight);
    case PageKeyName::home: return Scan(ctrl ? scanCtrlHome : scanHome);
    case PageKeyName::end: return Scan(ctrl ? scanCtrlEnd : scanEnd);
    case PageKeyName::pageUp: return Scan(ctrl ? scanCtrlPageUp : scanPageUp);
    case PageKeyName::pageDown: return Scan(ctrl ? scanCtrlPageDown : scanPageDown);
    case PageKeyName::insert: return Scan(scanInsert);
    case PageKeyName::del: return Scan(scanDelete);
    default: break;
    }
    int n = static_cast<int>(name) - static_cast<int>(PageKeyName::f1) + 1;
    if (n >= 1 && n <= 12) return FunctionKey(n, shift, ctrl, alt);
    return noKey;
}

// Ctrl with a character key: the control codes of the PC keyboard.
int ControlKey(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return static_cast<int>(ch - U'a') + 1;
    if (ch >= U'A' && ch <= U'Z') return static_cast<int>(ch - U'A') + 1;
    switch (ch) {
    case U'[': return 27;
    case U'\\': return 28;
    case U']': return 29;
    case U'6': case U'^': return 30;
    case U'-': case U'_': return 31;
    default: return noKey;
    }
}

}  // namespace

int DosKeyFromPage(std::uint32_t packed) {
    std::uint32_t value = packed & pageKeyValueMask;
    bool shift = (packed & pageKeyShift) != 0;
    bool ctrl = (packed & pageKeyCtrl) != 0;
    bool alt = (packed & pageKeyAlt) != 0;
    if (packed & pageKeyNamed) return NamedKey(static_cast<PageKeyName>(value), shift, ctrl, alt);
    char32_t ch = value;
    if (ch == 0) return noKey;
    if (alt && !ctrl) {
        std::uint8_t scan = ch < 128 ? AltScanCode(static_cast<char>(ch)) : 0;
        return scan ? Scan(scan) : noKey;
    }
    if (ctrl && !alt) return ControlKey(ch);
    if (ctrl && alt) return noKey;
    if (ch < 32 || ch == 127) return noKey;
    if (ch < 128) return static_cast<int>(ch);
    // Typed on the user's own layout: already the character meant.
    int byte = TrainerByteFromUnicode(ch);
    return byte > 0 ? (byte | keyFinishedFlag) : noKey;
}
