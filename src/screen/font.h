// The screen font for codes 209-255 and the video mode reset that puts the adapter's set back.
#pragma once

#include <array>
#include <cstdint>

// State
inline std::array<std::uint8_t, 752> fontGlyphs{};   // 47 glyphs of 16 bytes while loading

void LoadScreenFont();
void ResetVideoMode();
