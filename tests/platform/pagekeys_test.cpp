// The browser page's key events turned into the PC's keys.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/pagekeys.h"

namespace {

// Puts the scan flag beside the scan code, so that an extended key cannot be taken for a character
// with the same number: Ext(0x1E) is Alt+A, while 0x1E without the flag would be a control code.
int Ext(std::uint8_t scan) { return keyScanFlag | scan; }
// Marks a byte that was found from a typed character, so it differs from the same byte without the
// flag. The typed ä is expected as 0x84 with the flag, the typed Cyrillic а as 'a' with the flag,
// but the Latin key j as a bare 'j'.
int Done(int byte) { return keyFinishedFlag | byte; }
// Builds the packed form of a key that has a name instead of a character. The flag keeps the
// enumerator's number apart from a code point of the same value; the table adds the modifier bits
// with a further OR.
std::uint32_t Named(PageKeyName name) { return pageKeyNamed | static_cast<std::uint32_t>(name); }

// Short names keep the rows below readable. Modifiers are bits ORed onto the key, so Ctrl+Shift+A
// is 'A' | ctrl | shift.
constexpr std::uint32_t shift = pageKeyShift, ctrl = pageKeyCtrl, alt = pageKeyAlt;

// One key as the page packs it and the event it must become. An event of -1 means the key gives
// nothing, while keyRefused means a character was typed that has no byte on the screen; the two
// must not be mixed up.
struct PageKeyCase {
    const char* what;
    std::uint32_t packed;
    int event;
};
// Ctrl with a letter gives the letter's place in the alphabet, with or without Shift: a is 1, z is
// 26, and [ follows as 27. Function keys count up from the first of their row: Ctrl+F6 is 0x5E + 5
// = 0x63, Alt+F10 is 0x71. F11 and F12 lie outside those rows, in pairs from 0x85: plain, then
// Shift, then Ctrl, then Alt, so Shift+F12 is 0x88.
const PageKeyCase pageKeyCases[] = {
    // what                 packed                                   event
    {"letter",              'j',                                     'j'},
    {"capital",             'J' | shift,                             'J'},
    {"space",               ' ',                                     ' '},
    {"quotation mark",      '"' | shift,                             '"'},
    {"Ctrl+A",              'a' | ctrl,                              1},
    {"Ctrl+Shift+A",        'A' | ctrl | shift,                      1},
    {"Ctrl+Z",              'z' | ctrl,                              26},
    {"Ctrl+[",              '[' | ctrl,                              27},
    {"Ctrl+digit",          '1' | ctrl,                              -1},
    {"Alt+A",               'a' | alt,                               Ext(0x1E)},
    {"Alt+Shift+E",         'E' | alt | shift,                       Ext(0x12)},
    {"Alt+digit",           '1' | alt,                               Ext(0x78)},
    {"Alt+Backspace",       Named(PageKeyName::backspace) | alt,     Ext(0x0E)},
    {"Alt+Enter",           Named(PageKeyName::enter) | alt,         Ext(0x1C)},
    {"Ctrl+Alt+letter",     'a' | ctrl | alt,                        -1},
    {"umlaut typed",        U'ä',                                    Done(0x84)},
    {"sharp s typed",       U'ß',                                    Done(0xE1)},
    {"Cyrillic typed",      U'ж',                                    Done(0xE9)},
    {"Cyrillic like Latin", U'а',                                    Done('a')},
    {"no byte for it",      U'€',                                    keyRefused},
    {"no byte on this screen", U'α',                                 keyRefused},
    {"no-break space",      U'\u00A0',                               Done(' ')},
    {"control character",   0x1B,                                    -1},
    {"nothing",             0,                                       -1},
    {"Enter",               Named(PageKeyName::enter),               keyEnter},
    {"Ctrl+Enter",          Named(PageKeyName::enter) | ctrl,        10},
    {"Tab",                 Named(PageKeyName::tab),                 9},
    {"Shift+Tab",           Named(PageKeyName::tab) | shift,         Ext(scanShiftTab)},
    {"Backspace",           Named(PageKeyName::backspace),           keyBackspace},
    {"Esc",                 Named(PageKeyName::escape),              keyEscape},
    {"Up",                  Named(PageKeyName::up),                  Ext(scanUp)},
    {"Shift+Down",          Named(PageKeyName::down) | shift,        Ext(scanDown)},
    {"Left",                Named(PageKeyName::left),                Ext(scanLeft)},
    {"Ctrl+Left",           Named(PageKeyName::left) | ctrl,         Ext(scanCtrlLeft)},
    {"Ctrl+Right",          Named(PageKeyName::right) | ctrl,        Ext(scanCtrlRight)},
    {"Home",                Named(PageKeyName::home),                Ext(scanHome)},
    {"Ctrl+Home",           Named(PageKeyName::home) | ctrl,         Ext(scanCtrlHome)},
    {"End",                 Named(PageKeyName::end),                 Ext(scanEnd)},
    {"Ctrl+PgUp",           Named(PageKeyName::pageUp) | ctrl,       Ext(scanCtrlPageUp)},
    {"PgDn",                Named(PageKeyName::pageDown),            Ext(scanPageDown)},
    {"Insert",              Named(PageKeyName::insert),              Ext(scanInsert)},
    {"Delete",              Named(PageKeyName::del),                 Ext(scanDelete)},
    {"F1",                  Named(PageKeyName::f1),                  Ext(0x3B)},
    {"F10",                 Named(PageKeyName::f10),                 Ext(0x44)},
    {"Shift+F1",            Named(PageKeyName::f1) | shift,          Ext(0x54)},
    {"Ctrl+F1",             Named(PageKeyName::f1) | ctrl,           Ext(0x5E)},
    {"Ctrl+F6",             Named(PageKeyName::f6) | ctrl,           Ext(0x63)},
    {"Alt+F10",             Named(PageKeyName::f10) | alt,           Ext(0x71)},
    {"F11",                 Named(PageKeyName::f11),                 Ext(0x85)},
    {"F12",                 Named(PageKeyName::f12),                 Ext(0x86)},
    {"Shift+F12",           Named(PageKeyName::f12) | shift,         Ext(0x88)},
    {"Ctrl+F11",            Named(PageKeyName::f11) | ctrl,          Ext(0x89)},
    {"Alt+F12",             Named(PageKeyName::f12) | alt,           Ext(0x8C)},
    {"unknown name",        pageKeyNamed | 99,                       -1},
};

// The rows hold for true as the second argument: zhe has the byte 0xE9 and alpha is refused. A row
// meant for the other value would need a field of its own in PageKeyCase.
TEST(PageKeys, EachKeyGivesThePcKey) {
    for (const PageKeyCase& c : pageKeyCases) {
        // Names the row in a failure message; EXPECT_EQ lets the loop go on, so one run shows all
        // the rows that fail.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DosKeyFromPage(c.packed, true), c.event);
    }
}

}  // namespace
