// The printer driver: the byte sequences a printer needs in place of the font's codes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The covered codes are 209-224 and 226-255 (225, ß, is printed as itself): 46 sequences,
// in that order in the .KXD file and in printerSequences.
inline constexpr int printerSequenceCount = 46;

// One sequence: a heap block of `length` bytes (none when length is 0).
struct PrinterSequence {
    std::uint8_t* bytes = nullptr;
    std::uint16_t length = 0;
};

inline constexpr std::string_view printerDriverSignature{"KX\xA0", 3};

// State
inline std::array<PrinterSequence, printerSequenceCount> printerSequences{};   // all empty until a driver is loaded
// No driver: the table emptied without giving its blocks back (ReleaseHeap gives every block
// back at a fresh start).
inline void ForgetPrinterSequences() { printerSequences.fill(PrinterSequence{}); }

// Reads a .KXD driver from the current directory into printerSequences, giving back the
// blocks of a driver loaded before. False when the file cannot be opened, lacks the
// signature or ends early; the table is then empty, as without a driver.
bool LoadPrinterDriver(std::string_view fileName);
// Index of a covered code in printerSequences, -1 for a code printed as itself.
int PrinterSequenceIndex(std::uint8_t code);
// The bytes to send for a covered code (possibly none); uncovered codes give an empty view,
// so callers test PrinterSequenceIndex first.
std::string_view PrinterSequenceOf(std::uint8_t code);
// Gives every block back and empties the table.
void ClearPrinterSequences();
// Whether the loaded driver transliterates: it writes the font's letters in plain printable
// ASCII (TEXTPRN.KXD, for a printer that knows only ASCII), every sequence made of characters
// from blank to tilde and at least one not empty.
bool PrinterDriverTransliterates();
