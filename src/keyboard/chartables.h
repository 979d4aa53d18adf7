// The character tables: upper-case folding, Russian transliteration and the bit masks.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/uppercase.h"   // UpperChar and UpperText, the upper-case table

std::uint8_t TransliterateRussian(std::uint8_t code);
std::uint8_t BitMask(int i);   // 0..7

// Russian letters shaped like Latin ones are stored as those Latin letters (and 3, and the e with
// diaeresis for yo). Text for other programs writes such a byte as its Russian letter in a word
// that also holds a letter only Russian has, so that each word is in one script.
bool HoldsRussianOnlyLetter(std::string_view word);
// The character a byte of a word is written as in UTF-8 text: in a Russian word (one that holds
// a letter only Russian has) a look-alike's Russian letter, otherwise its glyph with the screen
// font's letters for 209-255.
char32_t CharacterInWord(std::uint8_t code, bool russianWord);
