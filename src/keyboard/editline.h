// The line editor every typed text goes through, with foreign-character input and its pop-ups.
#pragma once

#include <cstddef>
#include <string>

// State
inline bool abortFlag = false;               // the user cancelled or confirmed the stop question
inline bool correctionKeyAllowed = false;    // Home opens the correction pop-up (typing new pairs)
// The values above again (a fresh start; tests begin each case with it).
inline void ResetLineEditor() {
    abortFlag = false;
    correctionKeyAllowed = false;
}

// Room of the row: the text ends before column 79 (the field does not scroll).
inline constexpr std::size_t rowRoom = 0;

// Edits one line at the cursor. capacity: the most characters taken; where the row has not
// that much room the field scrolls sideways within it, with a marker at an edge beyond which
// text lies. rowRoom takes what fits on the row.
std::string EditLine(bool foreignSide, bool& abort, std::size_t capacity = rowRoom);
void CorrectEarlierEntries();
std::string ReadScreenText(int column, int row, int count);
