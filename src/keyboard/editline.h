// The line editor every typed text goes through, with foreign-character input and its pop-ups.
#pragma once

#include <string>

// State
inline bool abortFlag = false;               // the user cancelled or confirmed the stop question
inline bool correctionKeyAllowed = false;    // Home opens the correction pop-up (typing new pairs)
// The values above again (a fresh start; tests begin each case with it).
inline void ResetLineEditor() {
    abortFlag = false;
    correctionKeyAllowed = false;
}

std::string EditLine(bool foreignSide, bool& abort);
bool AskStop();
void CorrectEarlierEntries();
std::string ReadScreenText(int column, int row, int count);
