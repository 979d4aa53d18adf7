// The character tables: upper-case folding, Russian transliteration and the bit masks.
#include <gtest/gtest.h>

#include "keyboard/chartables.h"

namespace {

TEST(CharTables, UpperCharFoldsCaseAndAccents) {
    struct Case {
        std::uint8_t code, upper;
    };
    const Case cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'5', '5'}, {'#', '#'}, {0, 0},
        {0x8A, 'E'}, {0x95, 'O'}, {0xA2, 'O'},      // è ò ó
        {0x83, 'A'}, {0x85, 'A'}, {0xA0, 'A'},      // â à á
        {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A},   // ä ö ü
        {0x82, 0x90}, {0x87, 0x80}, {0x86, 0x8F}, {0x91, 0x92}, {0xA4, 0xA5},
        {0x88, 'E'}, {0x8B, 'I'}, {0x8C, 'I'}, {0x8D, 'I'}, {0xA1, 'I'},
        {0x93, 'O'}, {0x96, 'U'}, {0x97, 'U'}, {0xA3, 'U'}, {0x98, 'Y'},
        {0x8E, 0x8E}, {0x99, 0x99}, {0x90, 0x90},   // capitals stay
        {0xD1, 0xD1}, {0xE1, 0xE1}, {0xFD, 0xFD}, {0xFE, 0xFE}, {0xD2, 0xD2}, {0xB3, 0xB3},
        {0xEC, 0xFD}, {0x89, 0xFE}, {0xEA, '3'}, {0xE6, 'B'}, {0xF0, 'H'}, {0xFF, 0xD9},
        {0xE5, 0xD3}, {0xF8, 0xE2}, {0xFC, 0xE4}, {0xED, 'K'}, {0xEF, 'M'}, {0xF2, 'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(UpperChar(c.code), c.upper);
    }
}

TEST(CharTables, UpperTextFoldsEveryByte) {
    EXPECT_EQ(UpperText(""), "");
    EXPECT_EQ(UpperText("No\x89l"), "NO\xFEL");
    EXPECT_EQ(UpperText("Stra\xE1" "e 12!"), "STRA\xE1" "E 12!");
    EXPECT_EQ(UpperText(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(CharTables, TransliterationGivesTheRussianLetters) {
    struct Case {
        std::uint8_t key, code;
    };
    const Case cases[] = {
        {'N', 'H'}, {'n', 0xF0}, {'Z', '3'}, {'z', 0xEA}, {'a', 'a'}, {'A', 'A'},
        {'b', 0xE5}, {'B', 0xD3}, {'g', 'x'}, {'G', 'X'}, {'j', 0xEC}, {'J', 0xFD},
        {'r', 'p'}, {'R', 'P'}, {'s', 'c'}, {'w', 0xE6}, {'W', 'B'}, {'f', 0xFF}, {'F', 0xD9},
        {'1', '1'}, {' ', ' '}, {0x84, 0x84}, {'@', '@'}, {'[', '['},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(TransliterateRussian(c.key), c.code);
    }
}

TEST(CharTables, EverySmallRussianKeyFoldsToItsCapitalKey) {
    for (char key = 'a'; key <= 'z'; ++key) {
        SCOPED_TRACE(key);
        const auto small = TransliterateRussian(static_cast<std::uint8_t>(key));
        const auto capital = TransliterateRussian(static_cast<std::uint8_t>(key - 'a' + 'A'));
        EXPECT_EQ(UpperChar(small), capital);
    }
}

TEST(CharTables, BitMaskHasOneBitPerEntry) {
    const std::uint8_t masks[] = {1, 2, 4, 8, 16, 32, 64, 128};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(BitMask(i), masks[i]) << i;
}

}  // namespace
