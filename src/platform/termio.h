// The terminal back end's conversions that need no terminal: the bytes a terminal sends for
// its keys to the trainer's key events (backend.h), the cell screen as characters a terminal
// can show, and the text of the screen left behind when the program ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"

// The characters of an 8-bit terminal's bytes 128..255 as its locale names them (entries below
// 128 are not used); 0 where a byte is no character.
using EightBitCharset = std::array<char32_t, 256>;

// How the terminal's bytes above 127 are read and which screen the typed characters must fit.
struct KeyInput {
    const EightBitCharset* eightBit = nullptr;   // null: UTF-8, where a byte that cannot be UTF-8
                                                 // is the 8-bit meta form of Alt
    bool fontLetters = false;                    // codes 209-255 are drawn as the font's letters
};

// Decodes the whole keys at the start of input and appends their events: characters, extended
// keys, and keyRefused for a typed character the trainer has no byte for; a key with no meaning
// on the PC, a terminal's report or a sequence cut off gives none. Esc followed by a key is
// that key with Alt. more: further bytes may still arrive within the escape delay, so a key that
// may not be whole yet (Esc alone, a sequence without its final byte, UTF-8 cut short) is left;
// without more it is taken as it stands (Esc alone is Esc). Returns the number of bytes used.
// The sequences of xterm (both modifyOtherKeys settings), VTE, Konsole, kitty, alacritty, foot,
// urxvt, tmux, screen and the Linux console are known, whatever TERM says.
std::size_t DecodeKeys(std::string_view input, bool more, const KeyInput& how, std::vector<int>& events);

// What a terminal reported of a private mode asked for with DECRQM (CSI ? mode $ p).
enum class ModeReport {
    unanswered,         // no report came
    unknown,            // the terminal does not know the mode (value 0)
    set,                // 1
    reset,              // 2
    permanentlySet,     // 3: cannot be changed
    permanentlyReset,   // 4
};

// The terminal's answers to what the trainer asks at its start: the report of one private mode,
// and whether the device attributes (DA1, asked last with CSI c) have come. A terminal answers
// in the order it was asked, and every terminal answers DA1: once it is there, nothing more comes.
struct TerminalAnswers {
    ModeReport mode = ModeReport::unanswered;
    bool attributes = false;
};

// Takes the whole answers out of input: mode reports (CSI ? n ; v $ y), the one of `mode` noted
// in answers, and the device attributes (CSI ? ... c). What else came (keys typed meanwhile, an
// answer not whole yet) stays in input, in its order.
void TakeTerminalAnswers(std::string& input, int mode, TerminalAnswers& answers);

// What puts private mode `mode` back at the end as the terminal reported it before the trainer
// set it: the reset sequence for a mode that was reset; nothing for one that was set already,
// that cannot be changed, that the terminal does not know or did not report.
std::string ModeRestoreSequence(int mode, ModeReport before);

// Where a character cannot be shown (an 8-bit or plain ASCII terminal): the letter of the VT100
// line-drawing set that draws it (q a horizontal line, l a corner, ...), 0 when it has none.
char LineDrawingLetter(char32_t ch);
// The ASCII character that stands in for a character such a terminal cannot show: the letter
// without its accent, a Latin letter for a Russian one, '+', '-' and '|' for frames, '?' else.
char AsciiLookAlike(char32_t ch);

// Whether the PC would show its cursor in this cell: it draws the cursor in the cell's
// foreground colour, so where that equals the background the cursor cannot be seen.
bool CursorVisibleIn(const ScreenCell& cell);

// The ANSI colour number (0..15) that shows a PC colour number (0..15): the PC keeps blue in
// bit 0, ANSI keeps red there.
int AnsiColourOfPc(int pcColour);

// The screen as lines of text, trailing blanks of each row and trailing empty rows dropped;
// every line ends with a newline. Empty when the screen is blank. In UTF-8, or with charset in
// that 8-bit character set (ASCII look-alikes for what it lacks). With colours 8 or 16, text in
// another attribute than light grey on black carries its colours as ANSI sequences (bold for
// the bright colours of an 8-colour terminal), each row ending in the plain attribute.
std::string ScreenAsText(const ScreenImage& cells, bool fontLetters, const EightBitCharset* charset = nullptr,
                         int colours = 0);
