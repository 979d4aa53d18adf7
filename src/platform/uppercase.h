// The upper-case table of the trainer's character set: case and accent folding, by which the
// letter-guessing game compares letters and the directory search orders names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::uint8_t UpperChar(std::uint8_t code);
std::string UpperText(std::string_view text);   // every byte replaced by its UpperChar
