// The upper-case table of the trainer's character set.
#include "platform/uppercase.h"

#include <array>

namespace {

struct Fold {
    std::uint8_t from;
    std::uint8_t to;
};

// Every code not named here (and not a to z) folds to itself. The Russian rows pair with the
// transliteration table of keyboard/chartables.cpp: a small code of a row there folds to its
// capital.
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

}  // namespace

std::uint8_t UpperChar(std::uint8_t code) {
    return upperTable[code];
}

std::string UpperText(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(UpperChar(static_cast<std::uint8_t>(c)));
    return result;
}
