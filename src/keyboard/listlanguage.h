// The list-language menu, the key layouts of the languages and the keyboard help.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// State
inline bool russianInput = false;              // Latin letters are transliterated (foreign side)
inline std::array<std::uint8_t, 27> controlKeyMap{};    // codes 1..26 -> character, 0 none
inline std::array<std::uint8_t, 256> extendedKeyMap{};  // scan code -> character, 0 none
// No key layout: the values above again.
inline void ResetKeyLayout() {
    russianInput = false;
    controlKeyMap.fill(0);
    extendedKeyMap.fill(0);
}

void ChooseListLanguage(bool showHelp, bool showHelpFooter);
// After a screen that needed every row: the work window below the keyboard help of the chosen
// list language again, the help drawn anew when the setup has it on, the window cleared.
void ShowKeyboardHelpAgain(bool showHelpFooter);
