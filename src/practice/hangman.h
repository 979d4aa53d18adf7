// Main menu item D: guessing the characters of a word before the gallows is complete.
#pragma once

#include <cstdint>
#include <string>

// State
inline bool showHint = false;             // the other side is shown while guessing, not typed after
inline std::uint8_t triesLeft = 11;       // misses still allowed for the word
inline std::uint8_t lettersLeft = 0;      // positions of the word not yet revealed
inline std::string guessedLetters;        // distinct guesses of the word, upper-cased, in order
// The values above again (a fresh start; tests begin each case with it).
inline void ResetHangman() {
    showHint = false;
    triesLeft = 11;
    lettersLeft = 0;
    guessedLetters.clear();
}

void HangmanGame();
// The gallows piece drawn when a miss brings triesLeft to this value (10 .. 0).
void DrawGallowsPiece(std::uint8_t tries);
