// The readers of the six old list layouts, with their progress line and character conversions.
//
// Each reader fills the store from entry 1 and sets entryCount; it starts on the released store
// (currentBlock = firstBlock) and works on oldFormat and importLanguage of the import.
#pragma once

#include <string>
#include <string_view>

#include "platform/dosfiles.h"

// Reads the old file with the reader of oldFormat: layouts 1 to 4 from `text`, 5 and 6 from `bytes`.
void ReadOldList(DosFile& text, DosFile& bytes);

// Layout 1 ("4.0") a count, then quoted pairs; 2 ("5.0") the same, a pair read even for 0;
// 3 ("2.x") as 2 without conversion; 4 ("3.x/4.x") a foreign line, a translation line;
// 5 ("5.x/6.x") double-counted texts; 6 ("7.x/8.x") list file records.

// A line of layouts 1 to 3 split into its two texts (each cut to 80 characters).
void SplitQuotedPair(std::string_view line, std::string& foreign, std::string& translation);
