// Main menu item D: guessing the characters of a word before the gallows is complete.
#pragma once

#include <cstdint>

void HangmanGame();
// The gallows piece drawn when a miss brings the tries left to this value (10 .. 0).
void DrawGallowsPiece(std::uint8_t tries);
