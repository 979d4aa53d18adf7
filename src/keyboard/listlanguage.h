// The list-language menu, the key layouts of the languages and the keyboard help.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// State
inline bool russianInput = false;              // Latin letters are transliterated (foreign side)
inline std::array<std::uint8_t, 27> controlKeyMap{};    // codes 1..26 -> character, 0 none
inline std::array<std::uint8_t, 256> extendedKeyMap{};  // scan code -> character, 0 none

void ChooseListLanguage(bool showHelp, bool showHelpFooter);
