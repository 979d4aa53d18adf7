// The code page 437 and font letter tables, and the Alt+letter scan codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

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

// What a typed character becomes depends on the screen: only a byte that shows that character.
struct ShownTypedCase {
    char32_t typed;
    int withoutFont;
    int withFont;
};
const ShownTypedCase shownTypedCases[] = {
    // typed       no font  font
    {U'ä',         0x84,    0x84},
    {U'ß',         0xE1,    0xE1},   // the same letter in both
    {U'α',         0xE0,    -1},     // with the font E0 shows as Э
    {U'Γ',         0xE2,    -1},     // ... and E2 as Ю
    {U'Θ',         0xE9,    -1},
    {U'ж',         -1,      0xE9},   // without the font E9 shows as Θ
    {U'ã',         -1,      0xD1},
    {U'Й',         -1,      0xFD},
    {U'а',         'a',     'a'},    // shaped like a Latin letter: that letter either way
    {U'ё',         0x89,    0x89},
    {U'\u00A0',    ' ',     ' '},    // a no-break space is a space, not FF (ф with the font)
    {U'■',         0xFE,    -1},
    {U'╨',         0xD0,    0xD0},   // below the font's codes
    {U'€',         -1,      -1},
    {U'☺',         -1,      -1},
    {U'\t',        -1,      -1},
};

TEST(TypedByte, OnlyAByteThatShowsTheCharacter) {
    for (const ShownTypedCase& c : shownTypedCases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uint32_t(c.typed));
        EXPECT_EQ(TypedByte(c.typed, false), c.withoutFont);
        EXPECT_EQ(TypedByte(c.typed, true), c.withFont);
    }
}

TEST(TypedByte, EveryShownCharacterComesBackAsItsByte) {
    for (bool font : {false, true}) {
        for (int code = 0x20; code <= 0xFE; ++code) {
            if (code == 0x7F) continue;
            SCOPED_TRACE(testing::Message() << "code " << code << " font " << font);
            EXPECT_EQ(TypedByte(UnicodeFromCp437(static_cast<std::uint8_t>(code), font), font), code);
        }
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

struct Utf8Case {
    const char* what;
    std::string bytes;
    std::vector<std::int32_t> decoded;   // one entry per call, -1 for no character
};
const Utf8Case utf8Cases[] = {
    {"ascii",                    "a/",                 {'a', '/'}},
    {"two bytes",                "\xC3\xA4",           {0xE4}},
    {"three bytes",              "\xE2\x82\xAC",       {0x20AC}},
    {"four bytes",               "\xF0\x9F\x98\x80",   {0x1F600}},
    {"highest code point",       "\xF4\x8F\xBF\xBF",   {0x10FFFF}},
    {"overlong slash",           "\xC0\xAF",           {-1, -1}},
    {"overlong slash, 3 bytes",  "\xE0\x80\xAF",       {-1, -1, -1}},
    {"overlong slash, 4 bytes",  "\xF0\x80\x80\xAF",   {-1, -1, -1, -1}},
    {"overlong a umlaut",        "\xE0\x83\xA4",       {-1, -1, -1}},
    {"surrogate",                "\xED\xA0\x80x",      {-1, -1, -1, 'x'}},
    {"above 10FFFF",             "\xF4\x90\x80\x80",   {-1, -1, -1, -1}},
    {"five-byte lead",           "\xF8\x88\x80\x80\x80", {-1, -1, -1, -1, -1}},
    {"stray continuation",       "\x80" "a",            {-1, 'a'}},
    {"cut short",                "a\xC3",              {'a', -1}},
    {"lead before ascii",        "\xE2\x82" "a",        {-1, -1, 'a'}},
};

TEST(Utf8, DecodesWellFormedCharactersAndNothingElse) {
    for (const Utf8Case& c : utf8Cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int32_t> decoded;
        for (std::size_t pos = 0; pos < c.bytes.size();) decoded.push_back(NextUtf8(c.bytes, pos));
        EXPECT_EQ(decoded, c.decoded);
    }
}

TEST(Utf8, EveryScalarValueComesBackFromItsEncoding) {
    for (char32_t ch = 0; ch <= 0x10FFFF; ch += ch < 0x10000 ? 1 : 0x3F) {
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;
        std::string bytes;
        AppendUtf8(bytes, ch);
        std::size_t pos = 0;
        ASSERT_EQ(NextUtf8(bytes, pos), static_cast<std::int32_t>(ch)) << std::hex << std::uint32_t(ch);
        ASSERT_EQ(pos, bytes.size());
    }
}

TEST(Utf8, TrainerBytesOnlyOfWellFormedTextWithABytePerCharacter) {
    std::string out;
    EXPECT_TRUE(TrainerBytesFromUtf8("\xC3\x9C" "BUNG.SRC", out));
    EXPECT_EQ(out, "\x9A" "BUNG.SRC");
    for (const char* bad : {"A\xC0\xAF" "B", "A\xED\xA0\x80", "A\xF4\x90\x80\x80", "\xE2\x82\xAC", "A\xC3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TrainerBytesFromUtf8(bad, out));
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
