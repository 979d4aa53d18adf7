// DOS key codes and scan codes, and the tables between code page 437 bytes and Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Scan codes delivered after a 0 by ReadKey. Order of the terminal's key table follows these.
inline constexpr std::uint8_t scanUp = 0x48;
inline constexpr std::uint8_t scanDown = 0x50;
inline constexpr std::uint8_t scanLeft = 0x4B;
inline constexpr std::uint8_t scanRight = 0x4D;
inline constexpr std::uint8_t scanHome = 0x47;
inline constexpr std::uint8_t scanEnd = 0x4F;
inline constexpr std::uint8_t scanPageUp = 0x49;
inline constexpr std::uint8_t scanPageDown = 0x51;
inline constexpr std::uint8_t scanDelete = 0x53;
inline constexpr std::uint8_t scanF1 = 0x3B;        // F1..F10 are 3B..44
inline constexpr std::uint8_t scanCtrlF1 = 0x5E;    // Ctrl+F1..F6 are 5E..63
inline constexpr std::uint8_t scanCtrlLeft = 0x73;
inline constexpr std::uint8_t scanCtrlRight = 0x74;
inline constexpr std::uint8_t scanShiftF1 = 0x54;   // Shift+F1..F10 are 54..5D
inline constexpr std::uint8_t scanAltF1 = 0x68;     // Alt+F1..F10 are 68..71
inline constexpr std::uint8_t scanF11 = 0x85;       // F11 85, F12 86
inline constexpr std::uint8_t scanInsert = 0x52;
inline constexpr std::uint8_t scanShiftTab = 0x0F;
inline constexpr std::uint8_t scanCtrlHome = 0x77;
inline constexpr std::uint8_t scanCtrlEnd = 0x75;
inline constexpr std::uint8_t scanCtrlPageUp = 0x84;
inline constexpr std::uint8_t scanCtrlPageDown = 0x76;

inline constexpr std::uint8_t keyBackspace = 8;
inline constexpr std::uint8_t keyEnter = 13;
inline constexpr std::uint8_t keyEscape = 27;

// The Unicode character a code page 437 byte is drawn as; with fontLetters, codes 209-255 are
// the letters of the screen font instead. 0 is drawn as a blank.
char32_t UnicodeFromCp437(std::uint8_t code, bool fontLetters);
// The trainer's byte for a character typed as UTF-8: a code page 437 byte, a font letter, or for
// a Russian letter shaped like a Latin one that Latin letter. -1 when there is none.
int TrainerByteFromUnicode(char32_t ch);
// Appends one character as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);
// The character of UTF-8 text starting at pos (pos < text.size()), pos moved past it. -1, with
// pos moved one byte on, where no well-formed character starts: a stray or missing continuation
// byte, a sequence cut short, an overlong form (C0 AF is not "/"), a surrogate, or a code point
// above 10FFFF.
std::int32_t NextUtf8(std::string_view text, std::size_t& pos);
// The trainer's bytes of a UTF-8 text (a file name, a command-line argument); false when the
// text is not well-formed UTF-8 or holds a character that has no byte.
bool TrainerBytesFromUtf8(std::string_view utf8, std::string& out);
// Scan code of the letter key for Alt+letter (a..z or A..Z), 0 for anything else.
std::uint8_t AltScanCode(char letter);

// The PC's keys as a terminal or a web page reports them, turned into the key events of the
// back ends (backend.h). Both back ends call these, so a key means the same wherever it is typed.

// The keys that give no character. ORDER: the rows of the scan code table in keys.cpp.
enum class PcKey : std::uint8_t {
    up, down, left, right, home, end, pageUp, pageDown, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};
// Modifier bits held with a key.
inline constexpr int modShift = 1;
inline constexpr int modAlt = 2;
inline constexpr int modCtrl = 4;

// The event of a key without a character, held with modifiers: Alt goes before Ctrl and Ctrl
// before Shift, as the PC's keyboard handler does; Shift leaves a cursor or editing key as it is.
int PcKeyEvent(PcKey key, int modifiers);
// The event of a key that gives character ch (a code point; 8 and 127 are Backspace, 9 Tab,
// 13 Enter, 27 Esc) held with modifiers. Alt+key gives the scan code of its key on the PC's US
// layout, or nothing where the PC has none; Ctrl+letter its control code; a character above
// 127 typed on the user's layout arrives finished (keyFinishedFlag) as the byte TypedByte
// gives, or as keyRefused where there is none.
int CharacterKeyEvent(char32_t ch, int modifiers, bool fontLetters);
// The byte a typed character becomes: one whose glyph on the current screen is that character
// (with fontLetters, 209-255 are the font's letters, so α or Γ have none), a Russian letter
// shaped like a Latin one as that letter, a no-break space as a space. -1 when there is none.
int TypedByte(char32_t ch, bool fontLetters);
