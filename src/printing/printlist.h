// Printing a list on the configured printer port, every write tested and repeatable.
#pragma once

enum class PrinterOutcome {
    success,   // the last write went out
    retry,     // it failed and the user wants the same step sent again
    stop,      // it failed and the user gives the print up
};

// State
inline int lastPrinterWrite = 0;   // DOS error of the last printer write (or open), 0 none
// The values above again (a fresh start; tests begin each case with it).
inline void ResetPrinting() { lastPrinterWrite = 0; }

// Main menu item 9.
void PrintList();
// Takes (and clears) the result of the last printer write; on a failure asks try again or stop.
PrinterOutcome TestPrinterWrite();
