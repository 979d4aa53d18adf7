// Terminal input to DOS key codes, the escape sequence decoder, colours and the screen left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/termio.h"

namespace {

// Key codes of the curses library (fixed numbers of its interface).
constexpr std::uint32_t cursesDown = 0402, cursesUp = 0403, cursesLeft = 0404, cursesRight = 0405;
constexpr std::uint32_t cursesHome = 0406, cursesBackspace = 0407, cursesF0 = 0410;
constexpr std::uint32_t cursesDelete = 0512, cursesPageDown = 0522, cursesPageUp = 0523;
constexpr std::uint32_t cursesEnter = 0527, cursesEnd = 0550, cursesMouse = 0631, cursesResize = 0632;
constexpr int assignedCtrlLeft = 0x300, assignedCtrlRight = 0x301;   // as a terminal might assign them

int Ext(std::uint8_t scan) { return keyScanFlag | scan; }
// A character typed as UTF-8: already finished, not to be mapped again.
int Done(int byte) { return keyFinishedFlag | byte; }

ExtraKeyCodes Extras() {
    ExtraKeyCodes extra;
    extra.keys[0] = {assignedCtrlLeft, scanCtrlLeft};
    extra.keys[1] = {assignedCtrlRight, scanCtrlRight};
    extra.count = 2;
    return extra;
}

struct CursesCase {
    const char* what;
    bool functionKey;
    std::uint32_t key;
    bool bytesAreMeta;
    int event;
};
const CursesCase cursesCases[] = {
    // what              fkey   key                  meta   event
    {"letter",           false, 'j',                 false, 'j'},
    {"Enter",            false, 13,                  false, keyEnter},
    {"Ctrl+J",           false, 10,                  false, 10},
    {"Ctrl+C",           false, 3,                   false, 3},
    {"Ctrl+S",           false, 19,                  false, 19},
    {"Ctrl+Q",           false, 17,                  false, 17},
    {"Ctrl+Z",           false, 26,                  false, 26},
    {"Ctrl+O",           false, 15,                  false, 15},
    {"Ctrl+V",           false, 22,                  false, 22},
    {"Tab",              false, 9,                   false, 9},
    {"DEL as Backspace", false, 127,                 false, keyBackspace},
    {"Ctrl+H",           false, 8,                   false, keyBackspace},
    {"Esc",              false, 27,                  false, keyEscapeStart},
    {"Ctrl+Space",       false, 0,                   false, keyIgnored},
    {"a umlaut",         false, U'ä',                false, Done(0x84)},
    {"zhe",              false, U'ж',                false, Done(0xE9)},
    {"Russian a",        false, U'а',                false, Done('a')},
    {"euro sign",        false, U'€',                false, keyIgnored},
    {"Alt+j meta bit",   false, 0x80 | 'j',          true,  Ext(0x24)},
    {"meta digit",       false, 0x80 | '1',          true,  keyIgnored},
    {"e circumflex",     false, 0x80 | 'j',          false, Done(0x88)},   // U+00EA in a UTF-8 locale
    {"Up",               true,  cursesUp,            false, Ext(scanUp)},
    {"Down",             true,  cursesDown,          false, Ext(scanDown)},
    {"Left",             true,  cursesLeft,          false, Ext(scanLeft)},
    {"Right",            true,  cursesRight,         false, Ext(scanRight)},
    {"Home",             true,  cursesHome,          false, Ext(scanHome)},
    {"End",              true,  cursesEnd,           false, Ext(scanEnd)},
    {"PgUp",             true,  cursesPageUp,        false, Ext(scanPageUp)},
    {"PgDn",             true,  cursesPageDown,      false, Ext(scanPageDown)},
    {"Del",              true,  cursesDelete,        false, Ext(scanDelete)},
    {"Backspace key",    true,  cursesBackspace,     false, keyBackspace},
    {"keypad Enter",     true,  cursesEnter,         false, keyEnter},
    {"F1",               true,  cursesF0 + 1,        false, Ext(0x3B)},
    {"F10",              true,  cursesF0 + 10,       false, Ext(0x44)},
    {"Ctrl+F1",          true,  cursesF0 + 25,       false, Ext(0x5E)},
    {"Ctrl+F6",          true,  cursesF0 + 30,       false, Ext(0x63)},
    {"Ctrl+Left",        true,  assignedCtrlLeft,    false, Ext(scanCtrlLeft)},
    {"Ctrl+Right",       true,  assignedCtrlRight,   false, Ext(scanCtrlRight)},
    {"resize",           true,  cursesResize,        false, keyResize},
    {"mouse",            true,  cursesMouse,         false, keyIgnored},
};

TEST(DosKeyFromCurses, MapsKeysToDosCodes) {
    ExtraKeyCodes extra = Extras();
    for (const CursesCase& c : cursesCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DosKeyFromCurses(c.functionKey, c.key, extra, c.bytesAreMeta), c.event);
    }
}

TEST(DosKeyFromCurses, AssignedCodesCountOnlyForFunctionKeys) {
    // U+0300 (a combining accent) has the number of an assigned key code but is a character.
    ExtraKeyCodes extra = Extras();
    EXPECT_EQ(DosKeyFromCurses(false, assignedCtrlLeft, extra, false), keyIgnored);
    EXPECT_EQ(DosKeyFromCurses(true, assignedCtrlLeft, ExtraKeyCodes{}, false), keyIgnored);
}

struct EscapeCase {
    const char32_t* after;
    std::vector<int> events;
};
const EscapeCase escapeCases[] = {
    // after Esc      events
    {U"",             {keyEscape}},
    {U"j",            {Ext(0x24)}},               // Alt+J
    {U"J",            {Ext(0x24)}},
    {U"a",            {Ext(0x1E)}},
    {U"q",            {Ext(0x10)}},
    {U"[1;5D",        {Ext(scanCtrlLeft)}},
    {U"[1;5C",        {Ext(scanCtrlRight)}},
    {U"[5D",          {Ext(scanCtrlLeft)}},       // older xterms
    {U"Od",           {Ext(scanCtrlLeft)}},       // rxvt
    {U"[A",           {Ext(scanUp)}},
    {U"OB",           {Ext(scanDown)}},
    {U"[1;2A",        {Ext(scanUp)}},             // Shift leaves the arrow as it is
    {U"[H",           {Ext(scanHome)}},
    {U"[4~",          {Ext(scanEnd)}},
    {U"[3~",          {Ext(scanDelete)}},
    {U"[5~",          {Ext(scanPageUp)}},
    {U"[6~",          {Ext(scanPageDown)}},
    {U"OP",           {Ext(0x3B)}},               // F1
    {U"[15~",         {Ext(0x3F)}},               // F5
    {U"[17~",         {Ext(0x40)}},               // F6
    {U"[21~",         {Ext(0x44)}},               // F10
    {U"[1;5P",        {Ext(0x5E)}},               // Ctrl+F1
    {U"[15;5~",       {Ext(0x62)}},               // Ctrl+F5
    {U"[17;5~",       {Ext(0x63)}},               // Ctrl+F6
    {U"OM",           {keyEnter}},
    {U"1",            {keyEscape, '1'}},          // Esc and a digit typed at once
    {U"\r",           {keyEscape, keyEnter}},
    {U"ä",            {keyEscape, Done(0x84)}},
    {U"€",            {keyEscape}},
    {U"[99~",         {}},                        // unknown: nothing typed into a field
    {U"[1;5",         {}},                        // cut off
    {U"[?1;2c",       {}},                        // a terminal's report, not a key
    {U"Ox",           {}},
};

TEST(DosKeysFromEscape, DecodesSequencesAltLettersAndEsc) {
    for (const EscapeCase& c : escapeCases) {
        std::u32string after(c.after);
        SCOPED_TRACE(testing::Message() << "length " << after.size() << " first "
                                        << (after.empty() ? 0 : std::uint32_t(after[0])));
        EXPECT_EQ(DosKeysFromEscape(after), c.events);
    }
}

TEST(EscapeSequenceComplete, WaitsForTheFinalCharacter) {
    struct Case {
        const char32_t* after;
        bool complete;
    };
    const Case cases[] = {
        {U"", false}, {U"[", false}, {U"[1", false}, {U"[1;5", false}, {U"[1;5D", true},
        {U"[15~", true}, {U"O", false}, {U"OP", true}, {U"j", true}, {U"[[[[[[[[[[[[[[[[", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u32string(c.after).size());
        EXPECT_EQ(EscapeSequenceComplete(c.after), c.complete);
    }
}

TEST(AnsiColourOfPc, SwapsRedAndBlue) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColourOfPc(pc), expected[pc]) << pc;
}

void PutText(ScreenImage& cells, int x, int y, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[(y - 1) * screenWidth + (x - 1) + static_cast<int>(i)].ch = static_cast<std::uint8_t>(text[i]);
}

TEST(ScreenAsUtf8, BlankScreenLeavesNothing) {
    ScreenImage cells{};
    EXPECT_EQ(ScreenAsUtf8(cells, false), "");
    cells[0].ch = 0;   // drawn as a blank
    cells[200].ch = 0xFF;
    EXPECT_EQ(ScreenAsUtf8(cells, false), "");
}

TEST(ScreenAsUtf8, KeepsRowsUpToTheLastWrittenOne) {
    ScreenImage cells{};
    PutText(cells, 3, 1, "Hi  ");
    PutText(cells, 1, 3, std::string("\x84\x01\x00x", 4));
    PutText(cells, 1, 4, "\xC9\xCD\xBB");
    PutText(cells, 78, 5, "\xE9\xFE");
    EXPECT_EQ(ScreenAsUtf8(cells, false), "  Hi\n\nä☺ x\n╔═╗\n" + std::string(77, ' ') + "Θ■\n");
    EXPECT_EQ(ScreenAsUtf8(cells, true), "  Hi\n\nä☺ x\n╔═╗\n" + std::string(77, ' ') + "жЁ\n");
}

TEST(ScreenAsUtf8, FullRowsStayWhole) {
    ScreenImage cells{};
    for (int y = 1; y <= screenHeight; ++y) PutText(cells, 1, y, std::string(screenWidth, '#'));
    std::string text = ScreenAsUtf8(cells, false);
    EXPECT_EQ(text.size(), static_cast<std::size_t>((screenWidth + 1) * screenHeight));
    EXPECT_EQ(text.substr(text.size() - 3), "##\n");
}

TEST(AppendUtf8, EncodesEveryLength) {
    std::string out;
    for (char32_t ch : {U'A', U'ä', U'☺', U'\U0001F600'}) AppendUtf8(out, ch);
    EXPECT_EQ(out, "A\xC3\xA4\xE2\x98\xBA\xF0\x9F\x98\x80");
}

}  // namespace
