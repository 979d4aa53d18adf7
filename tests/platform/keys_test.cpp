// The code page 437 and font letter tables, and the Alt+letter scan codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/keys.h"

namespace {

struct DrawCase {
    std::uint8_t code;
    bool fontLetters;
    char32_t shown;
};
const DrawCase drawCases[] = {
    // code  font   drawn as
    {0x00, false, U' '},   // 0 is a blank, not a control
    {0x01, false, U'☺'},
    {0x03, false, U'♥'},
    {0x1A, false, U'→'},
    {0x1B, false, U'←'},
    {0x7F, false, U'⌂'},
    {'A', true, U'A'},
    {0x84, false, U'ä'},
    {0x9E, false, U'₧'},
    {0xB3, false, U'│'},
    {0xCD, false, U'═'},
    {0xD0, true, U'╨'},    // below the font's range even with a font
    {0xD1, false, U'╤'},
    {0xD1, true, U'ã'},
    {0xD2, true, U'Г'},
    {0xE1, false, U'ß'},
    {0xE1, true, U'ß'},
    {0xE9, false, U'Θ'},
    {0xE9, true, U'ж'},
    {0xFD, true, U'Й'},
    {0xFE, false, U'■'},
    {0xFE, true, U'Ё'},
    {0xFF, false, U'\u00A0'},
    {0xFF, true, U'ф'},
};

TEST(Cp437, DrawsEachCodeAsItsCharacter) {
    for (const DrawCase& c : drawCases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " font " << c.fontLetters);
        EXPECT_EQ(UnicodeFromCp437(c.code, c.fontLetters), c.shown);
    }
}

TEST(Cp437, EveryPrintableCodeComesBackFromItsCharacter) {
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (code == 0x7F) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(TrainerByteFromUnicode(UnicodeFromCp437(static_cast<std::uint8_t>(code), false)), code);
    }
    for (int code = 209; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(TrainerByteFromUnicode(UnicodeFromCp437(static_cast<std::uint8_t>(code), true)), code);
    }
}

TEST(Cp437, FontLettersAreAllDifferentAndNotLatin) {
    std::set<char32_t> seen;
    for (int code = 209; code <= 255; ++code) {
        char32_t letter = UnicodeFromCp437(static_cast<std::uint8_t>(code), true);
        EXPECT_GE(letter, 0x80u) << code;
        EXPECT_TRUE(seen.insert(letter).second) << code;
    }
}

struct TypedCase {
    char32_t typed;
    int byte;
};
const TypedCase typedCases[] = {
    // typed     trainer's byte
    {U'a', 'a'},
    {U' ', ' '},        // a blank, not the 0 that is also drawn blank
    {U'ä', 0x84},
    {U'é', 0x82},
    {U'ß', 0xE1},
    {U'ã', 0xD1},
    {U'ж', 0xE9},
    {U'Й', 0xFD},
    {U'Ё', 0xFE},
    {U'ё', 0x89},       // shares the e with diaeresis
    {U'З', '3'},
    {U'а', 'a'}, {U'е', 'e'}, {U'о', 'o'}, {U'р', 'p'}, {U'с', 'c'}, {U'х', 'x'}, {U'у', 'y'},
    {U'А', 'A'}, {U'В', 'B'}, {U'Е', 'E'}, {U'К', 'K'}, {U'М', 'M'}, {U'Н', 'H'}, {U'О', 'O'},
    {U'Р', 'P'}, {U'С', 'C'}, {U'Т', 'T'}, {U'Х', 'X'}, {U'У', 'Y'},
    {U'€', -1},
    {U'ő', -1},
    {U'☺', -1},         // the glyph of a control code must not arrive as Ctrl+A
    {U'§', -1},
    {U'⌂', -1},
    {U'\u0085', -1},    // a C1 control
};

TEST(Cp437, TypedCharactersBecomeTheTrainersBytes) {
    for (const TypedCase& c : typedCases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uint32_t(c.typed));
        EXPECT_EQ(TrainerByteFromUnicode(c.typed), c.byte);
    }
}

TEST(Cp437, EveryRussianLetterHasItsOwnByte) {
    // Small letters U+0430..044F with ё, capitals U+0410..042F with Ё: within each case no two
    // letters may share a byte, or typed Russian words would be garbled.
    for (char32_t base : {U'\u0410', U'\u0430'}) {
        std::set<int> bytes;
        for (char32_t letter = base; letter < base + 32; ++letter) {
            SCOPED_TRACE(std::uint32_t(letter));
            int byte = TrainerByteFromUnicode(letter);
            EXPECT_GT(byte, 0);
            EXPECT_TRUE(bytes.insert(byte).second);
        }
        int yo = TrainerByteFromUnicode(base == U'\u0410' ? U'Ё' : U'ё');
        EXPECT_TRUE(bytes.insert(yo).second);
    }
}

TEST(AltScanCode, GivesThePcScanCodeOfTheLetterKey) {
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const std::uint8_t firstScan[] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i]; ++i) {
            char upper = rows[row][i];
            char lower = static_cast<char>(upper - 'A' + 'a');
            SCOPED_TRACE(upper);
            EXPECT_EQ(AltScanCode(upper), firstScan[row] + i);
            EXPECT_EQ(AltScanCode(lower), firstScan[row] + i);
        }
    }
    for (char other : {'1', ' ', '[', '\x1b', '\0', '@'}) EXPECT_EQ(AltScanCode(other), 0) << int(other);
}

}  // namespace
