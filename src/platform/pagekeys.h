// The browser page's keys as the trainer's key events (backend.h): the page packs each key
// event into one number, and this turns it into the key a PC keyboard would have given.
#pragma once

#include <cstdint>

// The page's key names, in the order of pageKeyNames in web/page.js (the index is the number the
// page sends with pageKeyNamed). Keys the page does not name are not sent.
// ORDER: from up to f12 the order of PcKey (keys.h).
enum class PageKeyName : std::uint8_t {
    enter = 1, tab, backspace, escape, up, down, left, right, home, end, pageUp, pageDown,
    insert, del, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// The packed key event: bits 0-20 the character typed (a Unicode code point; with Ctrl or Alt
// the letter of the key) or, with pageKeyNamed, a PageKeyName; then the modifiers.
inline constexpr std::uint32_t pageKeyValueMask = 0x1FFFFF;
inline constexpr std::uint32_t pageKeyNamed = 1u << 21;
inline constexpr std::uint32_t pageKeyShift = 1u << 22;
inline constexpr std::uint32_t pageKeyCtrl = 1u << 23;
inline constexpr std::uint32_t pageKeyAlt = 1u << 24;

// The key event for a packed page key, as the terminal's keys are turned into the PC's (keys.h):
// keyIgnored when the PC gives nothing for it, keyRefused for a character the trainer has no
// byte on this screen for (fontLetters: the screen shows the font's letters at 209-255).
int DosKeyFromPage(std::uint32_t packed, bool fontLetters);
