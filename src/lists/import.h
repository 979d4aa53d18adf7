// Main menu item 6: an old word list of one of six earlier layouts converted into a list file.
#pragma once

#include <cstdint>
#include <string>

// State
inline std::uint8_t oldFormat = 1;        // the old layout, 1 to 6, from the layout menu
inline std::uint8_t importLanguage = 1;   // the language item, 1 none, 2 German, 3 English, 4 French, 5 Russian
// The name parts keep their values from one import to the next.
inline std::string extensionPart;         // up to 2 characters
inline std::string firstPart;             // up to 6 characters
inline std::string secondPart;            // up to 6 characters
// The values above again (a fresh start; tests begin each case with it).
inline void ResetImport() {
    oldFormat = 1;
    importLanguage = 1;
    extensionPart.clear();
    firstPart.clear();
    secondPart.clear();
}

void ImportOldList();
// The name of the old file in the layout's own naming, from the name parts (import language 2 to 5).
std::string OldListName();
