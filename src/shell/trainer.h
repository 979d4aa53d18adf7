// The trainer's body: start-up, the status line, the main menu, reconfiguration and shutdown.
#pragma once

#include <cstdint>

// State
inline std::uint8_t menuChoice = 0;   // the main menu's last choice; 15 ends the program
// The values above again (a fresh start; tests begin each case with it).
inline void ResetTrainer() { menuChoice = 0; }

// Runs the trainer until the user leaves it; ends the program (exit code 0) itself.
[[noreturn]] void RunTrainer();
// Row 25: the product name and the credit msgStatusCredit, in the colours of colourMode.
void DrawStatusLine();
// Main menu item 5: the setup again, then the status line and the screen font.
void Reconfigure();
