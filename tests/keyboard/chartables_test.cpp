// The character tables: upper-case folding, Russian transliteration and the bit masks.
#include <gtest/gtest.h>

#include "keyboard/chartables.h"

namespace {

// Folding is a projection: whatever a code folds to folds to itself, so a capital, a digit or a
// sign never changes and no text changes when it is folded twice.
TEST(CharTables, UpperCharFoldsEveryCodeToAFixedPoint) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::uint8_t upper = UpperChar(static_cast<std::uint8_t>(code));
        EXPECT_EQ(UpperChar(upper), upper);
    }
}

TEST(CharTables, UpperCharFoldsAsciiAsTheCLocaleDoes) {
    for (int code = 0; code < 128; ++code) {
        SCOPED_TRACE(code);
        const int expected = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
        EXPECT_EQ(UpperChar(static_cast<std::uint8_t>(code)), expected);
    }
}

// The code page's small letters: those with a capital of their own fold to it, the accented
// ones without fold to the plain capital of their letter.
TEST(CharTables, UpperCharGivesEachSmallLetterItsCapital) {
    struct Case {
        std::uint8_t small, capital;
    };
    const Case cases[] = {
        {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90}, {0xA4, 0xA5},   // ä ö ü é ñ
        {0x85, 'A'}, {0x8A, 'E'}, {0x8B, 'I'}, {0xA2, 'O'}, {0x97, 'U'}, {0x98, 'Y'},   // à è ï ó ù ÿ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.small));
        EXPECT_EQ(UpperChar(c.small), c.capital);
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
