// Main menu item C: every pair asked once, and the wrongly answered pairs saved as a new list.
#pragma once

#include <array>
#include <cstdint>

// One bit per entry (byte i / 8, mask of bit i mod 8), room for entries up to 16399.
using RightBits = std::array<std::uint8_t, 2050>;

void SinglePassTest();
// Writes the pairs of the list answered wrongly (clear bit in a map of a direction the pass
// asked in chosenDirection) as a list file named by the user, in list order, each pair once; the
// name is asked again after a failure, and a save the user gives up is rescued (RescueList's way).
void SaveWrongPairs(const std::array<RightBits, 2>& rightBits, std::uint8_t chosenDirection);
