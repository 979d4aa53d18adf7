// The text-screen output helpers every screen is drawn with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// State
inline std::uint8_t reservedTopLines = 0;   // screen rows above the work window (key help)
// The values above again (a fresh start; tests begin each case with it).
inline void ResetScreenLayout() { reservedTopLines = 0; }

void SetTextColour(int colour);                 // only in colour mode
void WriteCentred(std::string_view text);       // leading spaces and the text, no line end
void WriteCentredLine(std::string_view text);   // centred, rest of the row filled, next row
void WriteMenuLine(std::string_view text, char key);   // two spaces, text, dots, key in column 78
void WriteBoxedLine(std::string_view text);     // 179, text, spaces, 179: exactly 80 columns
std::string ExpandTemplate(std::string_view templ, std::string_view t1, std::string_view t2,
                           std::string_view t3);
std::string IntToText(std::int32_t value);
