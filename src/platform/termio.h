// The terminal back end's conversions that need no terminal: key input to the trainer's key
// events (backend.h), and the cell screen as the UTF-8 text left behind when the program ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

// Results of DosKeyFromCurses that are not key events.
inline constexpr int keyIgnored = -1;      // nothing for the program: read the next key
inline constexpr int keyEscapeStart = -2;  // Esc: what follows at once makes it a sequence or Alt+letter
inline constexpr int keyResize = -3;       // the terminal changed size: draw again

// Key codes that the terminal description assigns at start-up (Ctrl+Left and the like have no
// fixed curses code), each with the DOS scan code it stands for.
struct ExtraKey {
    int code = -1;
    std::uint8_t scan = 0;
};
inline constexpr int maxExtraKeys = 16;
struct ExtraKeyCodes {
    ExtraKey keys[maxExtraKeys];
    int count = 0;
};

// One result of get_wch: functionKey when it reported a key code rather than a character.
// A character above 127 (typed as UTF-8) carries keyFinishedFlag.
// bytesAreMeta: the locale has no characters above 127, so such a byte is a key pressed with Alt.
int DosKeyFromCurses(bool functionKey, std::uint32_t key, const ExtraKeyCodes& extra,
                     bool bytesAreMeta);

// Whether the characters that followed an Esc already form a whole escape sequence.
bool EscapeSequenceComplete(std::u32string_view afterEsc);
// The key events for an Esc followed at once by these characters: Esc alone, Alt+letter, a
// function key the terminal description did not name, or Esc and the character typed right
// after it. An unknown or cut-off sequence gives no event at all.
std::vector<int> DosKeysFromEscape(std::u32string_view afterEsc);

// The ANSI colour number (0..15) that shows a PC colour number (0..15): the PC keeps blue in
// bit 0, ANSI keeps red there.
int AnsiColourOfPc(int pcColour);

// The screen as lines of UTF-8, trailing blanks of each row and trailing empty rows dropped;
// every line ends with a newline. Empty when the screen is blank.
std::string ScreenAsUtf8(const ScreenImage& cells, bool fontLetters);
