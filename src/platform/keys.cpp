// The tables between the trainer's code page 437 bytes and Unicode, and the Alt+letter scan codes.
#include "platform/keys.h"

#include <array>
#include <cstddef>
#include <string>

#include "platform/backend.h"

namespace {

// Code page 437 as the PC's character generator draws it, control codes included.
// Row n holds the codes 16n .. 16n + 15. Code 0 is drawn as a blank.
constexpr std::array<char32_t, 256> cp437 = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The letters of the screen font for the codes 209 .. 255. The same order is followed by the
// glyph art of the shipped font and by the upper-case table of the character set.
constexpr std::uint8_t firstFontCode = 209;
constexpr std::array<char32_t, 47> fontLetters = {
    U'ã', U'Г', U'Б', U'Д', U'Ж', U'И', U'Л', U'П', U'Ф', U'Ч', U'Ц', U'Ш', U'Щ', U'Ъ', U'Ь',  // D1..DF
    U'Э', U'ß', U'Ю', U'Ы', U'Я', U'б', U'в', U'г', U'д', U'ж', U'з', U'и', U'й', U'к', U'л', U'м',  // E0..EF
    U'н', U'п', U'т', U'ч', U'ц', U'ш', U'щ', U'ъ', U'ю', U'ь', U'э', U'ы', U'я', U'Й', U'Ё', U'ф',  // F0..FF
};

// Russian letters that the font leaves out because a Latin letter (or digit) looks the same.
struct LookAlike {
    char32_t letter;
    std::uint8_t code;
};
constexpr LookAlike russianLookAlikes[] = {
    {U'а', 'a'}, {U'е', 'e'}, {U'о', 'o'}, {U'р', 'p'}, {U'с', 'c'}, {U'х', 'x'}, {U'у', 'y'},
    {U'А', 'A'}, {U'В', 'B'}, {U'Е', 'E'}, {U'К', 'K'}, {U'М', 'M'}, {U'Н', 'H'}, {U'О', 'O'},
    {U'Р', 'P'}, {U'С', 'C'}, {U'Т', 'T'}, {U'Х', 'X'}, {U'У', 'Y'}, {U'З', '3'},
    {U'ё', 0x89},   // the e with diaeresis serves as the small yo
};

// PC scan codes of the letter keys A .. Z.
constexpr std::array<std::uint8_t, 26> letterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
};

// Scan codes of the keys without a character, alone (Shift leaves them as they are except the
// function keys) and with Ctrl or Alt. ORDER: PcKey.
struct PcKeyScans {
    std::uint8_t plain, shift, ctrl, alt;
};
constexpr PcKeyScans pcKeyScans[] = {
    // plain shift ctrl  alt
    {0x48, 0x48, 0x8D, 0x98},   // Up
    {0x50, 0x50, 0x91, 0xA0},   // Down
    {0x4B, 0x4B, 0x73, 0x9B},   // Left
    {0x4D, 0x4D, 0x74, 0x9D},   // Right
    {0x47, 0x47, 0x77, 0x97},   // Home
    {0x4F, 0x4F, 0x75, 0x9F},   // End
    {0x49, 0x49, 0x84, 0x99},   // PgUp
    {0x51, 0x51, 0x76, 0xA1},   // PgDn
    {0x52, 0x52, 0x92, 0xA2},   // Insert
    {0x53, 0x53, 0x93, 0xA3},   // Delete
    {0x3B, 0x54, 0x5E, 0x68},   // F1
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},   // F10
    {0x85, 0x87, 0x89, 0x8B},   // F11
    {0x86, 0x88, 0x8A, 0x8C},   // F12
};
static_assert(std::size(pcKeyScans) == static_cast<std::size_t>(PcKey::f12) + 1);

// The keys of the PC's US layout that give a symbol or digit: both characters of the key and
// its scan code with Alt.
struct AltSymbol {
    char plain, shifted;
    std::uint8_t scan;
};
constexpr AltSymbol altSymbols[] = {
    {'1', '!', 0x78}, {'2', '@', 0x79}, {'3', '#', 0x7A}, {'4', '$', 0x7B}, {'5', '%', 0x7C},
    {'6', '^', 0x7D}, {'7', '&', 0x7E}, {'8', '*', 0x7F}, {'9', '(', 0x80}, {'0', ')', 0x81},
    {'-', '_', 0x82}, {'=', '+', 0x83}, {'[', '{', 0x1A}, {']', '}', 0x1B}, {';', ':', 0x27},
    {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
    {'/', '?', 0x35},
};

// The characters that Ctrl turns into a control code besides the letters.
struct CtrlSymbol {
    char plain, shifted;
    int event;
};
constexpr CtrlSymbol ctrlSymbols[] = {
    {'2', '@', keyScanFlag | 0x03},   // the PC's NUL key, an extended key
    {'[', '{', 27}, {'\\', '|', 28}, {']', '}', 29}, {'6', '^', 30}, {'-', '_', 31},
};

constexpr int Ext(std::uint8_t scan) { return keyScanFlag | scan; }

int AltCharacterEvent(char32_t ch) {
    switch (ch) {
    case 8: case 127: return Ext(0x0E);   // Alt+Backspace
    case 9: return Ext(0xA5);             // Alt+Tab
    case 13: return Ext(0x1C);            // Alt+Enter
    case 27: return Ext(0x01);            // Alt+Esc
    case ' ': return ' ';                 // the PC gives Alt+Space as a space
    default: break;
    }
    if (ch >= 0x80) return keyIgnored;
    if (std::uint8_t scan = AltScanCode(static_cast<char>(ch)); scan != 0) return Ext(scan);
    for (const AltSymbol& key : altSymbols)
        if (static_cast<char32_t>(key.plain) == ch || static_cast<char32_t>(key.shifted) == ch) return Ext(key.scan);
    return keyIgnored;
}

int CtrlCharacterEvent(char32_t ch) {
    switch (ch) {
    case 8: case 127: return 127;      // Ctrl+Backspace
    case 9: return Ext(0x94);          // Ctrl+Tab
    case 13: case 10: return 10;       // Ctrl+Enter
    case ' ': return ' ';
    default: break;
    }
    if (ch >= 'a' && ch <= 'z') return static_cast<int>(ch - 'a' + 1);
    if (ch >= 'A' && ch <= 'Z') return static_cast<int>(ch - 'A' + 1);
    if (ch < 32) return ch == 27 || ch == 0 ? keyIgnored : static_cast<int>(ch);   // already a control code
    for (const CtrlSymbol& key : ctrlSymbols)
        if (static_cast<char32_t>(key.plain) == ch || static_cast<char32_t>(key.shifted) == ch) return key.event;
    return keyIgnored;
}

int PlainCharacterEvent(char32_t ch, bool shift, bool fontLetters) {
    if (ch == 0) return keyIgnored;      // Ctrl+Space: a 0 would read as the start of an extended key
    if (ch == 8 || ch == 127) return keyBackspace;
    if (ch == 9 && shift) return Ext(scanShiftTab);
    if (ch < 0x80) {
        if (shift && ch >= 'a' && ch <= 'z') return static_cast<int>(ch - 'a' + 'A');
        return static_cast<int>(ch);
    }
    if (ch < 0xA0) return keyIgnored;    // C1 controls are no characters
    // Typed on the user's own layout: already the character meant, whatever byte it became.
    int byte = TypedByte(ch, fontLetters);
    return byte > 0 ? (byte | keyFinishedFlag) : keyRefused;
}

}  // namespace

int PcKeyEvent(PcKey key, int modifiers) {
    const PcKeyScans& scans = pcKeyScans[static_cast<std::size_t>(key)];
    if (modifiers & modAlt) return Ext(scans.alt);
    if (modifiers & modCtrl) return Ext(scans.ctrl);
    if (modifiers & modShift) return Ext(scans.shift);
    return Ext(scans.plain);
}

int CharacterKeyEvent(char32_t ch, int modifiers, bool fontLetters) {
    const bool alt = (modifiers & modAlt) != 0, ctrl = (modifiers & modCtrl) != 0;
    if (alt && ctrl) return keyIgnored;   // AltGr arrives as the character it makes, not as this
    if (alt) return AltCharacterEvent(ch);
    if (ctrl) return CtrlCharacterEvent(ch);
    return PlainCharacterEvent(ch, (modifiers & modShift) != 0, fontLetters);
}

int TypedByte(char32_t ch, bool fontLettersOn) {
    if (ch == U'\u00A0') return ' ';     // a no-break space is a space
    if (ch < 0x80) return ch >= 0x20 && ch < 0x7F ? static_cast<int>(ch) : -1;
    if (fontLettersOn) {
        for (std::size_t i = 0; i < fontLetters.size(); ++i)
            if (fontLetters[i] == ch) return static_cast<int>(firstFontCode + i);
    }
    for (const LookAlike& alike : russianLookAlikes)
        if (alike.letter == ch) return alike.code;
    // Only bytes whose glyph on the screen is this character: with the font shown, 209-255 are
    // its letters and no longer the code page's.
    const std::size_t end = fontLettersOn ? firstFontCode : cp437.size();
    for (std::size_t code = 0x80; code < end; ++code)
        if (cp437[code] == ch) return static_cast<int>(code);
    return -1;
}

char32_t UnicodeFromCp437(std::uint8_t code, bool fontLettersOn) {
    if (fontLettersOn && code >= firstFontCode) return fontLetters[code - firstFontCode];
    return cp437[code];
}

int TrainerByteFromUnicode(char32_t ch) {
    if (ch < 0x80) return static_cast<int>(ch);
    for (std::size_t i = 0; i < fontLetters.size(); ++i)
        if (fontLetters[i] == ch) return static_cast<int>(firstFontCode + i);
    for (const LookAlike& alike : russianLookAlikes)
        if (alike.letter == ch) return alike.code;
    // Only printable codes: the glyphs of the control codes (and the house of 127) must not
    // arrive as Enter, Backspace, Esc or a control key.
    for (std::size_t code = 0x80; code < cp437.size(); ++code)
        if (cp437[code] == ch) return static_cast<int>(code);
    return -1;
}

std::uint8_t AltScanCode(char letter) {
    if (letter >= 'a' && letter <= 'z') return letterScanCodes[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return letterScanCodes[letter - 'A'];
    return 0;
}

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::int32_t NextUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0 || pos + extra >= text.size()) {
        ++pos;
        return -1;
    }
    std::int32_t ch = lead & (0x3F >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return -1;
        }
        ch = (ch << 6) | (byte(pos + i) & 0x3F);
    }
    // The smallest code point each length may carry: anything less is an overlong form.
    static constexpr std::int32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (ch < smallest[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += extra + 1;
    return ch;
}

bool TrainerBytesFromUtf8(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::int32_t ch = NextUtf8(utf8, pos);
        int byte = ch < 0 ? -1 : TrainerByteFromUnicode(static_cast<char32_t>(ch));
        if (byte <= 0) return false;
        out.push_back(static_cast<char>(byte));
    }
    return true;
}
