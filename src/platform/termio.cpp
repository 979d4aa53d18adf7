// Key decoding for the terminal back end, the characters of terminals that cannot show
// Unicode, and the text of the screen left behind at the end.
//
// Sections: the key sequences of the terminals; one key from the front of the input; the
// look-alikes of 8-bit terminals; colours and the screen text.
#include "platform/termio.h"

#include "platform/keys.h"

namespace {

constexpr char esc = 0x1B;
// A control sequence longer than this is no key: its start is dropped, and what follows is
// read as keys again (the same whether the bytes came at once or one by one).
constexpr std::size_t longestSequence = 32;

std::uint8_t Byte(std::string_view text, std::size_t i) { return static_cast<std::uint8_t>(text[i]); }

// ---- The key sequences of the terminals ----

// The parameters of a control sequence: numbers separated by ';'. Only the first of the
// sub-parameters that ':' separates counts (kitty adds the shifted key and the event type).
// A missing number is 0. marker: the sequence starts with '?', '>', '<' or '=', which only a
// terminal's report (or a mouse) does, never a key.
struct Params {
    int value[4] = {0, 0, 0, 0};
    int count = 0;
    bool marker = false;
    bool ok = true;
};

Params ParseParams(std::string_view text) {
    Params params;
    if (text.empty()) return params;
    if (text[0] == '?' || text[0] == '>' || text[0] == '<' || text[0] == '=') {
        params.marker = true;
        return params;
    }
    params.count = 1;
    bool sub = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (sub || params.count > 4 || !params.ok) continue;
            int& value = params.value[params.count - 1];
            value = value * 10 + (c - '0');
            if (value > 0x10FFFF) params.ok = false;   // no key has such a number
        } else if (c == ';') {
            ++params.count;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else {
            params.ok = false;
        }
    }
    if (params.count > 4) params.count = 4;
    return params;
}

// The modifier bits of an xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8 or 32).
int ModifiersOf(int parameter) {
    if (parameter < 2) return 0;
    int bits = parameter - 1;
    int modifiers = 0;
    if (bits & 1) modifiers |= modShift;
    if (bits & (2 | 8 | 32)) modifiers |= modAlt;   // Meta counts as Alt
    if (bits & 4) modifiers |= modCtrl;
    return modifiers;
}

// A key of the numbered form CSI n ~ (and urxvt's n ^, n $, n @).
struct NumberedKey {
    int number;
    PcKey key;
    int modifiers;   // implied by the number: the F13..F20 of the Linux console and urxvt are Shift+F3..F10
};
constexpr NumberedKey numberedKeys[] = {
    {1, PcKey::home, 0},     {2, PcKey::insert, 0},   {3, PcKey::del, 0},       {4, PcKey::end, 0},
    {5, PcKey::pageUp, 0},   {6, PcKey::pageDown, 0}, {7, PcKey::home, 0},      {8, PcKey::end, 0},
    {11, PcKey::f1, 0},      {12, PcKey::f2, 0},      {13, PcKey::f3, 0},       {14, PcKey::f4, 0},
    {15, PcKey::f5, 0},      {17, PcKey::f6, 0},      {18, PcKey::f7, 0},       {19, PcKey::f8, 0},
    {20, PcKey::f9, 0},      {21, PcKey::f10, 0},     {23, PcKey::f11, 0},      {24, PcKey::f12, 0},
    {25, PcKey::f3, modShift}, {26, PcKey::f4, modShift}, {28, PcKey::f5, modShift},
    {29, PcKey::f6, modShift}, {31, PcKey::f7, modShift}, {32, PcKey::f8, modShift},
    {33, PcKey::f9, modShift}, {34, PcKey::f10, modShift},
};

// The key of a final letter shared by CSI and SS3 (xterm, VTE, Konsole, kitty, alacritty, foot).
bool LetterKey(char final, PcKey& key) {
    switch (final) {
    case 'A': key = PcKey::up; return true;
    case 'B': key = PcKey::down; return true;
    case 'C': key = PcKey::right; return true;
    case 'D': key = PcKey::left; return true;
    case 'H': key = PcKey::home; return true;
    case 'F': key = PcKey::end; return true;
    case 'P': key = PcKey::f1; return true;
    case 'Q': key = PcKey::f2; return true;
    case 'R': key = PcKey::f3; return true;
    case 'S': key = PcKey::f4; return true;
    default: return false;
    }
}

// urxvt's modified cursor keys: CSI a..d with Shift, SS3 a..d with Ctrl.
bool RxvtArrow(char final, PcKey& key) {
    switch (final) {
    case 'a': key = PcKey::up; return true;
    case 'b': key = PcKey::down; return true;
    case 'c': key = PcKey::right; return true;
    case 'd': key = PcKey::left; return true;
    default: return false;
    }
}

// A character reported by number with an xterm modifier parameter: xterm's modifyOtherKeys
// (CSI 27 ; m ; c ~), and CSI c ; m u of xterm's formatOtherKeys, kitty, foot and tmux.
int NumberedCharacter(int code, int modifierParameter, int extra, const KeyInput& how) {
    if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return keyIgnored;
    if (code >= 0xE000 && code <= 0xF8FF) return keyIgnored;   // kitty's own numbers of function keys
    return CharacterKeyEvent(static_cast<char32_t>(code), ModifiersOf(modifierParameter) | extra, how.fontLetters);
}

// CSI parameters final: a cursor, editing or function key, a character by number, or nothing.
int CsiEvent(std::string_view body, char final, int extra, const KeyInput& how) {
    Params params = ParseParams(body);
    if (params.marker || !params.ok) return keyIgnored;
    PcKey key{};
    switch (final) {
    case '~': case '^': case '$': case '@': {
        int modifiers = extra | (params.count >= 2 ? ModifiersOf(params.value[1]) : 0);
        if (final == '^' || final == '@') modifiers |= modCtrl;
        if (final == '$' || final == '@') modifiers |= modShift;
        if (final == '~' && params.value[0] == 27 && params.count >= 3)
            return NumberedCharacter(params.value[2], params.value[1], extra, how);
        for (const NumberedKey& numbered : numberedKeys)
            if (numbered.number == params.value[0]) return PcKeyEvent(numbered.key, modifiers | numbered.modifiers);
        return keyIgnored;   // bracketed paste marks, focus reports and the like
    }
    case 'u':
        return NumberedCharacter(params.value[0], params.count >= 2 ? params.value[1] : 1, extra, how);
    case 'Z':
        return CharacterKeyEvent(9, modShift | extra, how.fontLetters);   // Shift+Tab
    default:
        break;
    }
    if (LetterKey(final, key)) {
        // xterm: CSI 1 ; m X; older xterms put the modifier first: CSI 5 D.
        int parameter = params.count >= 2 ? params.value[1] : params.count == 1 ? params.value[0] : 1;
        return PcKeyEvent(key, ModifiersOf(parameter) | extra);
    }
    if (RxvtArrow(final, key)) return PcKeyEvent(key, modShift | extra);
    return keyIgnored;
}

// SS3 final: cursor and F1..F4 keys in application mode, the numeric keypad in application
// mode (its digits and signs), urxvt's Ctrl+cursor keys. Old xterms put a modifier between.
int Ss3Event(std::string_view body, char final, int extra, const KeyInput& how) {
    Params params = ParseParams(body);
    if (params.marker || !params.ok) return keyIgnored;
    int modifiers = extra | ModifiersOf(params.count >= 2 ? params.value[1] : params.value[0]);
    PcKey key{};
    if (LetterKey(final, key)) return PcKeyEvent(key, modifiers);
    if (RxvtArrow(final, key)) return PcKeyEvent(key, modCtrl | extra);
    if (final == 'M') return CharacterKeyEvent(13, modifiers, how.fontLetters);   // keypad Enter
    static constexpr char keypad[] = "*+,-./0123456789";                           // SS3 j .. y
    if (final >= 'j' && final <= 'y') return CharacterKeyEvent(static_cast<char32_t>(keypad[final - 'j']), modifiers, how.fontLetters);
    if (final == 'X') return CharacterKeyEvent('=', modifiers, how.fontLetters);
    return keyIgnored;
}

// ---- One key from the front of the input ----

struct Decoded {
    bool whole = false;        // false: the key may not have arrived completely
    std::size_t length = 0;    // bytes taken
    int event = keyIgnored;
};

Decoded Whole(std::size_t length, int event) { return Decoded{true, length, event}; }
Decoded NotYet() { return Decoded{}; }

// One character at pos: ASCII, UTF-8 or a byte of an 8-bit terminal. alt is set for the 8-bit
// meta form of Alt: a byte above 127 that is no character (in UTF-8: that cannot start or
// continue one); the key is then the byte less its high bit.
struct Character {
    bool whole = false;
    std::size_t length = 0;
    char32_t ch = 0;
    bool alt = false;
};

Character ReadCharacter(std::string_view in, std::size_t pos, bool more, const KeyInput& how) {
    const std::uint8_t lead = Byte(in, pos);
    if (lead < 0x80) return Character{true, 1, lead, false};
    const Character meta{true, 1, static_cast<char32_t>(lead & 0x7F), true};
    if (how.eightBit != nullptr) {
        char32_t ch = (*how.eightBit)[lead];
        return ch >= 0xA0 ? Character{true, 1, ch, false} : meta;
    }
    std::size_t need = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (need == 0) return meta;
    std::size_t have = 1;
    while (have < need && pos + have < in.size() && (Byte(in, pos + have) & 0xC0) == 0x80) ++have;
    if (have < need) {
        // Cut short: the rest may still come, unless something else has come instead.
        if (more && pos + have == in.size()) return Character{};
        return meta;
    }
    std::size_t next = pos;
    std::int32_t ch = NextUtf8(in.substr(0, pos + need), next);
    if (ch < 0) return meta;
    return Character{true, need, static_cast<char32_t>(ch), false};
}

// The control sequence whose introducer ('[' or 'O') is at pos, with the modifiers extra.
Decoded ReadSequence(std::string_view in, std::size_t pos, bool more, int extra, const KeyInput& how) {
    const char introducer = in[pos];
    const std::size_t bodyStart = pos + 1;
    // The Linux console's F1..F5: CSI [ A .. CSI [ E.
    if (introducer == '[' && bodyStart < in.size() && in[bodyStart] == '[') {
        if (bodyStart + 1 >= in.size()) return more ? NotYet() : Whole(in.size() - pos, keyIgnored);
        const char final = in[bodyStart + 1];
        int event = final >= 'A' && final <= 'E'
                        ? PcKeyEvent(static_cast<PcKey>(static_cast<int>(PcKey::f1) + (final - 'A')), extra)
                        : keyIgnored;
        return Whole(3, event);
    }
    for (std::size_t i = bodyStart; i < in.size(); ++i) {
        const std::uint8_t c = Byte(in, i);
        const bool hasParameters = i > bodyStart;
        const bool tooLong = i - bodyStart >= longestSequence;
        if (c >= 0x30 && c <= 0x3F) {   // parameters
            if (tooLong) return Whole(i + 1 - pos, keyIgnored);
            continue;
        }
        bool final = (c >= 0x40 && c <= 0x7E) ||
                     // urxvt ends Shift+key with '$', which is otherwise an intermediate byte
                     (c == '$' && introducer == '[' && hasParameters && in[bodyStart] >= '0' && in[bodyStart] <= '9');
        if (final) {
            std::string_view body = in.substr(bodyStart, i - bodyStart);
            int event = introducer == '[' ? CsiEvent(body, static_cast<char>(c), extra, how)
                                          : Ss3Event(body, static_cast<char>(c), extra, how);
            return Whole(i + 1 - pos, event);
        }
        if (c >= 0x20 && c <= 0x2F) {   // intermediates
            if (tooLong) return Whole(i + 1 - pos, keyIgnored);
            continue;
        }
        // A control character or a byte above 127 inside: no sequence. Esc and '[' alone were
        // Alt+[ (or Alt+O); whatever came after is a key of its own.
        if (!hasParameters) return Whole(1, CharacterKeyEvent(static_cast<char32_t>(introducer), modAlt, how.fontLetters));
        return Whole(i - pos, keyIgnored);
    }
    if (more) return NotYet();
    if (in.size() == bodyStart) return Whole(1, CharacterKeyEvent(static_cast<char32_t>(introducer), modAlt, how.fontLetters));
    return Whole(in.size() - pos, keyIgnored);
}

// The key that starts at pos.
Decoded ReadKeyAt(std::string_view in, std::size_t pos, bool more, const KeyInput& how) {
    if (in[pos] != esc) {
        Character c = ReadCharacter(in, pos, more, how);
        if (!c.whole) return NotYet();
        return Whole(c.length, CharacterKeyEvent(c.ch, c.alt ? modAlt : 0, how.fontLetters));
    }
    const std::size_t next = pos + 1;
    if (next == in.size()) return more ? NotYet() : Whole(1, keyEscape);
    if (in[next] == '[' || in[next] == 'O') {
        Decoded sequence = ReadSequence(in, next, more, 0, how);
        if (sequence.whole) sequence.length += 1;
        return sequence;
    }
    if (in[next] == esc) {
        // Esc Esc: Alt with the key whose sequence follows (urxvt's Alt+cursor keys), else Alt+Esc.
        const std::size_t third = pos + 2;
        if (third == in.size()) return more ? NotYet() : Whole(2, CharacterKeyEvent(27, modAlt, how.fontLetters));
        if (in[third] == '[' || in[third] == 'O') {
            Decoded sequence = ReadSequence(in, third, more, modAlt, how);
            if (sequence.whole) sequence.length += 2;
            return sequence;
        }
        return Whole(2, CharacterKeyEvent(27, modAlt, how.fontLetters));
    }
    // Esc and then another key at once: that key with Alt.
    Character c = ReadCharacter(in, next, more, how);
    if (!c.whole) return NotYet();
    return Whole(1 + c.length, CharacterKeyEvent(c.ch, modAlt, how.fontLetters));
}

// ---- The look-alikes of 8-bit terminals ----

struct LookAlike {
    char32_t ch;
    char ascii;
};
constexpr LookAlike asciiLookAlikes[] = {
    // code page 437 letters with accents
    {U'Ç', 'C'}, {U'ü', 'u'}, {U'é', 'e'}, {U'â', 'a'}, {U'ä', 'a'}, {U'à', 'a'}, {U'å', 'a'}, {U'ç', 'c'},
    {U'ê', 'e'}, {U'ë', 'e'}, {U'è', 'e'}, {U'ï', 'i'}, {U'î', 'i'}, {U'ì', 'i'}, {U'Ä', 'A'}, {U'Å', 'A'},
    {U'É', 'E'}, {U'æ', 'a'}, {U'Æ', 'A'}, {U'ô', 'o'}, {U'ö', 'o'}, {U'ò', 'o'}, {U'û', 'u'}, {U'ù', 'u'},
    {U'ÿ', 'y'}, {U'Ö', 'O'}, {U'Ü', 'U'}, {U'¢', 'c'}, {U'£', 'L'}, {U'¥', 'Y'}, {U'₧', 'P'}, {U'ƒ', 'f'},
    {U'á', 'a'}, {U'í', 'i'}, {U'ó', 'o'}, {U'ú', 'u'}, {U'ñ', 'n'}, {U'Ñ', 'N'}, {U'ª', 'a'}, {U'º', 'o'},
    {U'¿', '?'}, {U'¡', '!'}, {U'«', '<'}, {U'»', '>'}, {U'ã', 'a'}, {U'ß', 's'}, {U'\u00A0', ' '},
    // frames and blocks
    {U'─', '-'}, {U'═', '='}, {U'│', '|'}, {U'║', '|'}, {U'░', '#'}, {U'▒', '#'}, {U'▓', '#'}, {U'█', '#'},
    {U'▄', '#'}, {U'▌', '#'}, {U'▐', '#'}, {U'▀', '#'}, {U'■', '#'},
    // arrows and signs of the control codes
    {U'→', '>'}, {U'←', '<'}, {U'↑', '^'}, {U'↓', 'v'}, {U'►', '>'}, {U'◄', '<'}, {U'▲', '^'}, {U'▼', 'v'},
    {U'↕', '|'}, {U'↔', '-'}, {U'•', '*'}, {U'○', 'o'}, {U'◘', '#'}, {U'◙', '#'}, {U'☺', ':'}, {U'☻', ':'},
    {U'♥', '*'}, {U'♦', '*'}, {U'♣', '*'}, {U'♠', '*'}, {U'⌂', '^'}, {U'∙', '.'}, {U'·', '.'},
    // signs and Greek letters
    {U'±', '+'}, {U'≥', '>'}, {U'≤', '<'}, {U'÷', '/'}, {U'≈', '~'}, {U'°', 'o'}, {U'²', '2'}, {U'ⁿ', 'n'},
    {U'¬', '-'}, {U'⌐', '-'}, {U'½', '/'}, {U'¼', '/'}, {U'α', 'a'}, {U'Γ', 'G'}, {U'π', 'p'}, {U'Σ', 'S'},
    {U'σ', 's'}, {U'µ', 'u'}, {U'τ', 't'}, {U'Φ', 'F'}, {U'Θ', 'O'}, {U'Ω', 'O'}, {U'δ', 'd'}, {U'φ', 'f'},
    {U'ε', 'e'}, {U'≡', '='}, {U'√', 'v'},
    // the Russian letters of the screen font, by their Latin sound
    {U'Г', 'G'}, {U'Б', 'B'}, {U'Д', 'D'}, {U'Ж', 'Z'}, {U'И', 'I'}, {U'Л', 'L'}, {U'П', 'P'}, {U'Ф', 'F'},
    {U'Ч', 'C'}, {U'Ц', 'C'}, {U'Ш', 'S'}, {U'Щ', 'S'}, {U'Ъ', '"'}, {U'Ь', '\''}, {U'Э', 'E'}, {U'Ю', 'U'},
    {U'Ы', 'Y'}, {U'Я', 'R'}, {U'Й', 'J'}, {U'Ё', 'E'}, {U'б', 'b'}, {U'в', 'v'}, {U'г', 'g'}, {U'д', 'd'},
    {U'ж', 'z'}, {U'з', 'z'}, {U'и', 'i'}, {U'й', 'j'}, {U'к', 'k'}, {U'л', 'l'}, {U'м', 'm'}, {U'н', 'n'},
    {U'п', 'p'}, {U'т', 't'}, {U'ч', 'c'}, {U'ц', 'c'}, {U'ш', 's'}, {U'щ', 's'}, {U'ъ', '"'}, {U'ю', 'u'},
    {U'ь', '\''}, {U'э', 'e'}, {U'ы', 'y'}, {U'я', 'r'}, {U'ф', 'f'},
};

// The corners, tees and crosses of the single and double frames, each with its line-drawing
// letter; ASCII draws them all as '+'.
struct FramePiece {
    const char32_t* pieces;
    char letter;
};
constexpr FramePiece framePieces[] = {
    {U"┌╔╓╒", 'l'}, {U"┐╗╖╕", 'k'}, {U"└╚╙╘", 'm'}, {U"┘╝╜╛", 'j'}, {U"├╠╟╞", 't'},
    {U"┤╣╢╡", 'u'}, {U"┬╦╥╤", 'w'}, {U"┴╩╨╧", 'v'}, {U"┼╬╫╪", 'n'},
};

constexpr LookAlike lineDrawing[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'░', 'a'}, {U'▒', 'a'}, {U'▓', '0'}, {U'█', '0'},
    {U'→', '+'}, {U'←', ','}, {U'↑', '-'}, {U'↓', '.'}, {U'►', '+'}, {U'◄', ','}, {U'▲', '-'}, {U'▼', '.'},
    {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'∙', '~'}, {U'·', '~'},
};

bool IsFramePiece(char32_t ch, char& letter) {
    for (const FramePiece& piece : framePieces)
        for (const char32_t* p = piece.pieces; *p != 0; ++p)
            if (*p == ch) {
                letter = piece.letter;
                return true;
            }
    return false;
}

}  // namespace

std::size_t DecodeKeys(std::string_view input, bool more, const KeyInput& how, std::vector<int>& events) {
    std::size_t pos = 0;
    while (pos < input.size()) {
        Decoded key = ReadKeyAt(input, pos, more, how);
        if (!key.whole) break;
        if (key.event != keyIgnored) events.push_back(key.event);
        pos += key.length;
    }
    return pos;
}

void TakeTerminalAnswers(std::string& input, int mode, TerminalAnswers& answers) {
    std::size_t pos = 0;
    while ((pos = input.find("\033[?", pos)) != std::string::npos) {
        std::size_t end = pos + 3;
        while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == ';')) ++end;
        // Cut short: the rest is still on its way.
        if (end == input.size() || (input[end] == '$' && end + 1 == input.size())) return;
        const Params params = ParseParams(std::string_view(input).substr(pos + 3, end - pos - 3));
        if (input[end] == 'c') {
            answers.attributes = true;
            input.erase(pos, end + 1 - pos);
        } else if (input[end] == '$' && input[end + 1] == 'y') {
            if (params.ok && params.count == 2 && params.value[0] == mode) {
                constexpr ModeReport reports[] = {ModeReport::unknown, ModeReport::set, ModeReport::reset,
                                                  ModeReport::permanentlySet, ModeReport::permanentlyReset};
                answers.mode = params.value[1] <= 4 ? reports[params.value[1]] : ModeReport::unknown;
            }
            input.erase(pos, end + 2 - pos);
        } else {
            ++pos;   // no answer: a key's bytes, left to the key decoder
        }
    }
}

std::string ModeRestoreSequence(int mode, ModeReport before) {
    if (before != ModeReport::reset) return {};
    return "\033[?" + std::to_string(mode) + "l";
}

char LineDrawingLetter(char32_t ch) {
    char letter = 0;
    if (IsFramePiece(ch, letter)) return letter;
    for (const LookAlike& drawn : lineDrawing)
        if (drawn.ch == ch) return drawn.ascii;
    return 0;
}

char AsciiLookAlike(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
    char letter = 0;
    if (IsFramePiece(ch, letter)) return '+';
    for (const LookAlike& alike : asciiLookAlikes)
        if (alike.ch == ch) return alike.ascii;
    return '?';
}

bool CursorVisibleIn(const ScreenCell& cell) { return (cell.attr & 0x0F) != ((cell.attr >> 4) & 0x07); }

int AnsiColourOfPc(int pcColour) {
    int bright = pcColour & 8;
    int red = (pcColour >> 2) & 1, green = (pcColour >> 1) & 1, blue = pcColour & 1;
    return bright | red | green << 1 | blue << 2;
}

namespace {

constexpr std::uint8_t plainAttr = 0x07;   // light grey on black, the terminal's own look

// The ANSI sequence that draws a PC attribute (blink left out).
std::string ColourSequence(std::uint8_t pcAttr, int colours) {
    if ((pcAttr & 0x7F) == plainAttr) return "\033[0m";
    const int fg = AnsiColourOfPc(pcAttr & 0x0F);
    const int bg = AnsiColourOfPc((pcAttr >> 4) & 0x07);
    std::string sequence = "\033[0;";
    if (colours >= 16) sequence += std::to_string(fg >= 8 ? 90 + fg - 8 : 30 + fg);
    else sequence += (fg >= 8 ? "1;" : "") + std::to_string(30 + (fg & 7));
    return sequence + ";" + std::to_string(40 + bg) + "m";
}

}  // namespace

std::string ScreenAsText(const ScreenImage& cells, bool fontLetters, const EightBitCharset* charset, int colours) {
    auto append = [&](std::string& text, char32_t ch) {
        if (charset == nullptr) {
            AppendUtf8(text, ch);
            return;
        }
        if (ch < 0x80) {
            text += static_cast<char>(ch);
            return;
        }
        for (int byte = 0xA0; byte < 0x100; ++byte) {
            if ((*charset)[static_cast<std::size_t>(byte)] == ch) {
                text += static_cast<char>(byte);
                return;
            }
        }
        text += AsciiLookAlike(ch);
    };
    std::string text;
    std::size_t keep = 0;   // length of text up to the last row that is not blank
    for (int y = 0; y < screenHeight; ++y) {
        int width = screenWidth;
        while (width > 0) {
            char32_t ch = UnicodeFromCp437(cells[y * screenWidth + width - 1].ch, fontLetters);
            if (ch != U' ' && ch != U'\u00A0') break;
            --width;
        }
        std::uint8_t shown = plainAttr;
        for (int x = 0; x < width; ++x) {
            const ScreenCell& cell = cells[y * screenWidth + x];
            if (colours > 0 && (cell.attr & 0x7F) != shown) {
                shown = cell.attr & 0x7F;
                text += ColourSequence(shown, colours);
            }
            append(text, UnicodeFromCp437(cell.ch, fontLetters));
        }
        if (shown != plainAttr) text += ColourSequence(plainAttr, colours);
        text += '\n';
        if (width > 0) keep = text.size();
    }
    text.resize(keep);
    return text;
}
