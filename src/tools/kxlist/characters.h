// The trainer's bytes as UTF-8 text and back: NFC, stress accents, the nearest storable letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// UTF-8 of the trainer's bytes, with the font letters for 209-255 (Russian letters, ã). Russian
// letters shaped like Latin ones are written as Russian letters in a word that has a letter only
// Russian has, so other programs get one script per word.
std::string Utf8FromTrainer(std::string_view bytes);
// UTF-8 of a list's foreign words. In a Russian list every word is taken as Russian unless it
// holds a letter only the Latin alphabet has, so a word of look-alikes alone (cyxo, ax) comes
// back as the Russian word it was typed as; a 3 is the letter 3 only first in or inside a word
// of letters with no other digit. Other languages as Utf8FromTrainer.
std::string Utf8FromForeign(std::string_view bytes, std::uint8_t language);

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
    std::map<char32_t, std::size_t> spaces;        // spaces other than U+0020 written as one
};
// The notes of one more text (a pair that was taken) added to those of the list.
void AddNotes(ConversionNotes& total, const ConversionNotes& more);

// The trainer's bytes of a UTF-8 text, taken in NFC; tabs, line ends and every Unicode space
// become blanks. On failure, problem names the 1-based character (counted in NFC) and the code
// point: "character 5: U+20AC "€" has no letter in the trainer's character set"; cause is the
// same without the character's place, for reporting a cause once.
struct Conversion {
    std::string bytes;
    std::string problem;   // empty: converted
    std::string cause;
};
Conversion TrainerFromUtf8(std::string_view text, const ConvertOptions& options, ConversionNotes& notes);

// "U+0153" and, for a visible character, the character itself: U+0153 "œ"; for one that cannot
// be seen (a space, an accent alone, a control or format character) its name instead:
// U+202F NARROW NO-BREAK SPACE.
std::string DescribeCharacter(char32_t ch);

// One line each for the spaces written as plain ones, the stress accents dropped, the letters
// replaced and the accents left out, each ending in a line end; empty when nothing was changed.
std::string DescribeNotes(const ConversionNotes& notes);
