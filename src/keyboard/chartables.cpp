// The character tables of the trainer's character set: upper-case folding, the Russian
// transliteration of the Latin letter keys, and the bit masks of the practice modes.
#include "keyboard/chartables.h"

#include <array>

namespace {

struct Fold {
    std::uint8_t from;
    std::uint8_t to;
};

// Every code not named here (and not a to z) folds to itself. The Russian rows pair with
// the transliteration table below: a small code of a row there folds to its capital.
constexpr Fold folds[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'}, {0x84, 0x8E}, {0x85, 'A'}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 'E'}, {0x89, 0xFE}, {0x8A, 'E'}, {0x8B, 'I'}, {0x8C, 'I'},
    {0x8D, 'I'}, {0x91, 0x92}, {0x93, 'O'}, {0x94, 0x99}, {0x95, 'O'}, {0x96, 'U'},
    {0x97, 'U'}, {0x98, 'Y'}, {0xA0, 'A'}, {0xA1, 'I'}, {0xA2, 'O'}, {0xA3, 'U'},
    {0xA4, 0xA5},
    {0xE5, 0xD3}, {0xE6, 'B'}, {0xE7, 0xD2}, {0xE8, 0xD4}, {0xE9, 0xD5}, {0xEA, '3'},
    {0xEB, 0xD6}, {0xEC, 0xFD}, {0xED, 'K'}, {0xEE, 0xD7}, {0xEF, 'M'}, {0xF0, 'H'},
    {0xF1, 0xD8}, {0xF2, 'T'}, {0xF3, 0xDA}, {0xF4, 0xDB}, {0xF5, 0xDC}, {0xF6, 0xDD},
    {0xF7, 0xDE}, {0xF8, 0xE2}, {0xF9, 0xDF}, {0xFA, 0xE0}, {0xFB, 0xE3}, {0xFC, 0xE4},
    {0xFF, 0xD9},
};

constexpr std::array<std::uint8_t, 256> BuildUpperTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
    for (const Fold& f : folds) table[f.from] = f.to;
    return table;
}

constexpr std::array<std::uint8_t, 256> upperTable = BuildUpperTable();

// What the Latin letter keys a..z give with Russian input on.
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

std::uint8_t UpperChar(std::uint8_t code) {
    return upperTable[code];
}

std::string UpperText(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(UpperChar(static_cast<std::uint8_t>(c)));
    return result;
}

std::uint8_t TransliterateRussian(std::uint8_t code) {
    if (code >= 'a' && code <= 'z') return russianSmall[code - 'a'];
    if (code >= 'A' && code <= 'Z') return russianCapital[code - 'A'];
    return code;
}

std::uint8_t BitMask(int i) {
    return static_cast<std::uint8_t>(1u << (i & 7));
}
