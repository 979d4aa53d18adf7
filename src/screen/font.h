// The screen font for codes 209-255 and the video mode reset that puts the adapter's set back.
#pragma once

#include <array>
#include <cstdint>

// State
inline std::array<std::uint8_t, 752> fontGlyphs{};   // 47 glyphs of 16 bytes while loading
// The values above again (a fresh start; tests begin each case with it).
inline void ResetFont() { fontGlyphs.fill(0); }

// Reads RUSSISCH.VGA (displayType 1) or RUSSISCH.EGA (0); other types load nothing.
void LoadScreenFont();
// Text mode 80 x 25 afresh, whatever displayType is: the whole screen cleared in light grey
// on black, the cursor home, the adapter's own character set back; the text window and the
// text colour stay as they were.
void SetTextMode();
// SetTextMode for displayType 0 or 1; nothing otherwise. True when the screen was cleared
// (the status line of row 25 with it).
bool ResetVideoMode();
