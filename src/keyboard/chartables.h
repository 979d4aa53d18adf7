// The character tables: upper-case folding, Russian transliteration and the bit masks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string UpperText(std::string_view text);
std::uint8_t UpperChar(std::uint8_t code);
std::uint8_t TransliterateRussian(std::uint8_t code);
std::uint8_t BitMask(int i);   // 0..7
