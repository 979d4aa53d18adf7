// The character tables: upper-case folding, Russian transliteration and the bit masks.
#pragma once

#include <cstdint>

#include "platform/uppercase.h"   // UpperChar and UpperText, the upper-case table

std::uint8_t TransliterateRussian(std::uint8_t code);
std::uint8_t BitMask(int i);   // 0..7
