// The character tables of the trainer's character set: the Russian transliteration of the
// Latin letter keys and the bit masks of the practice modes (the upper-case table, which the
// directory search needs too, is the platform's: platform/uppercase.cpp).
#include "keyboard/chartables.h"

#include <array>
#include <string_view>

#include "platform/keys.h"

namespace {

// What the Latin letter keys a..z give with Russian input on. The upper-case table folds each
// small letter here to the capital of the same key.
//                                          a     b     c     d     e     f     g
constexpr std::uint8_t russianSmall[26] = {'a', 0xE5, 0xF4, 0xE8, 'e', 0xFF, 'x',
                                        // h     i     j     k     l     m     n
                                           0xF7, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
                                        // o     p     q     r     s     t     u
                                           'o', 0xF1, 0xE7, 'p', 'c', 0xF2, 0xF8,
                                        // v     w     x     y     z
                                           0xF5, 0xE6, 0xE9, 'y', 0xEA};
constexpr std::uint8_t russianCapital[26] = {'A', 0xD3, 0xDB, 0xD4, 'E', 0xD9, 'X',
                                             0xDE, 0xD6, 0xFD, 'K', 0xD7, 'M', 'H',
                                             'O', 0xD8, 0xD2, 'P', 'C', 'T', 0xE2,
                                             0xDC, 'B', 0xD5, 'Y', '3'};

}  // namespace

std::uint8_t TransliterateRussian(std::uint8_t code) {
    if (code >= 'a' && code <= 'z') return russianSmall[code - 'a'];
    if (code >= 'A' && code <= 'Z') return russianCapital[code - 'A'];
    return code;
}

std::uint8_t BitMask(int i) {
    return static_cast<std::uint8_t>(1u << (i & 7));
}

namespace {

// The font codes of Russian letters that have no Latin look-alike.
bool IsRussianOnly(std::uint8_t code) {
    return (code >= 0xD2 && code <= 0xE0) || code >= 0xE2;
}

}  // namespace

bool HoldsRussianOnlyLetter(std::string_view word) {
    for (char byte : word)
        if (IsRussianOnly(static_cast<std::uint8_t>(byte))) return true;
    return false;
}

char32_t CharacterInWord(std::uint8_t code, bool russianWord) {
    // ORDER: each Latin byte above its Russian letter.
    constexpr std::string_view latin = "aeopcxyABEKMHOPCTXY3\x89";
    constexpr std::u32string_view russian = U"аеорсхуАВЕКМНОРСТХУЗё";
    if (russianWord) {
        std::size_t at = latin.find(static_cast<char>(code));
        if (at != std::string_view::npos) return russian[at];
    }
    return UnicodeFromCp437(code, true);
}
