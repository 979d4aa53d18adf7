// The tables between the trainer's code page 437 bytes and Unicode, and the Alt+letter scan codes.
#include "platform/keys.h"

#include <array>
#include <cstddef>
#include <string>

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

}  // namespace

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
