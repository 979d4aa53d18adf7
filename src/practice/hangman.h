// Main menu item D: guessing the characters of a word before the gallows is complete.
#pragma once

#include <cstdint>
#include <string>

// State
inline bool showHint = false;             // the other side is shown while guessing, not typed after
inline std::uint8_t triesLeft = 11;       // misses still allowed for the word
inline std::uint8_t lettersLeft = 0;      // positions of the word not yet revealed
inline std::string guessedLetters;        // distinct guesses of the word, upper-cased, in order

void HangmanGame();
// The gallows piece drawn when a miss brings triesLeft to this value (10 .. 0).
void DrawGallowsPiece(std::uint8_t tries);
