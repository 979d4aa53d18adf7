// The trainer's bytes as UTF-8 text and back: NFC, stress accents, the nearest storable letters.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// UTF-8 of the trainer's bytes, with the font letters for 209-255 (Russian letters, ã). Russian
// letters shaped like Latin ones are written as Russian letters in a word that has a letter only
// Russian has, so other programs get one script per word.
std::string Utf8FromTrainer(std::string_view bytes);

struct ConvertOptions {
    bool replace = false;   // a letter the trainer cannot store becomes the nearest it can
};

// What the conversions of a list changed beyond the plain mapping, for its summary lines.
struct Replacement {
    std::string by;          // UTF-8 of what the character became
    std::size_t count = 0;
};
struct ConversionNotes {
    std::size_t stressDropped = 0;                 // U+0300/U+0301 on Cyrillic letters
    std::map<std::string, Replacement> replaced;   // by the UTF-8 of the character replaced
};

// The trainer's bytes of a UTF-8 text, taken in NFC; tabs and line ends become blanks and a
// no-break space a space. On failure, problem names the 1-based character (counted in NFC) and
// the code point: "character 5: U+20AC "€" has no letter in the trainer's character set".
struct Conversion {
    std::string bytes;
    std::string problem;   // empty: converted
};
Conversion TrainerFromUtf8(std::string_view text, const ConvertOptions& options, ConversionNotes& notes);

// "U+0153" and, for a visible character, the character itself: U+0153 "œ".
std::string DescribeCharacter(char32_t ch);

// One line for the stress accents dropped and one for the letters replaced, each ending in a
// line end; empty when nothing was changed.
std::string DescribeNotes(const ConversionNotes& notes);
