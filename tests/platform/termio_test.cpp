// Terminal input to DOS key codes, the escape sequence decoder, colours and the screen left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/termio.h"

namespace {

// The flag keeps scan codes apart from characters with the same number: Up is 0x48, which without
// the flag would be the letter H.
int Ext(std::uint8_t scan) { return keyScanFlag | scan; }
// A character typed as UTF-8: already finished, not to be mapped again.
int Done(int byte) { return keyFinishedFlag | byte; }

// The PC's scan codes the tables below expect (the key tables of the PC keyboard).
constexpr std::uint8_t up = 0x48, down = 0x50, left = 0x4B, right = 0x4D, home = 0x47, end = 0x4F;
constexpr std::uint8_t pgUp = 0x49, pgDn = 0x51, ins = 0x52, del = 0x53;
// F1 to F10 follow one another, so F7 is 0x3B + 6 = 0x41. F11 and F12 do not continue that row but
// have codes of their own from 0x85.
constexpr std::uint8_t f1 = 0x3B, f3 = 0x3D, f5 = 0x3F, f6 = 0x40, f7 = 0x41, f10 = 0x44, f11 = 0x85, f12 = 0x86;
// With Shift the row starts at 0x54, so Shift+F3 is 0x56 and Shift+F10 is 0x5D; F11 is again
// outside the row.
constexpr std::uint8_t shiftF1 = 0x54, shiftF3 = 0x56, shiftF6 = 0x59, shiftF10 = 0x5D, shiftF11 = 0x87;
// With Ctrl the row starts at 0x5E. The table also counts from these names, as in ctrlF3 + 1 for
// Ctrl+F4.
constexpr std::uint8_t ctrlF1 = 0x5E, ctrlF2 = 0x5F, ctrlF3 = 0x60, ctrlF5 = 0x62, ctrlF6 = 0x63, ctrlF12 = 0x8A;
// The codes with Ctrl follow no common step from the plain keys, so each is written out.
constexpr std::uint8_t altF1 = 0x68, ctrlLeft = 0x73, ctrlRight = 0x74, ctrlHome = 0x77, ctrlUp = 0x8D;
// These four are the plain key's code plus 0x50: Up 0x48 gives 0x98, and Delete 0x53 gives 0xA3.
constexpr std::uint8_t altUp = 0x98, altLeft = 0x9B, altHome = 0x97, altDel = 0xA3;
// A letter with Alt is named by its key, not by its character, so Alt+a and Alt+Shift+A share one
// code. The digit row starts at 0x78 for 1, and the minus key comes tenth after it at 0x82.
constexpr std::uint8_t altA = 0x1E, altC = 0x2E, altO = 0x18, alt1 = 0x78, altMinus = 0x82, altBracket = 0x1A;
constexpr std::uint8_t altBackspace = 0x0E, altEnter = 0x1C, altEsc = 0x01, altTab = 0xA5;
constexpr std::uint8_t shiftTab = 0x0F, ctrlTab = 0x94;

// Decodes a text as if no more bytes were coming, so nothing may be held back; the check inside
// fails for a caller whose input is not used up. Without a charset the bytes above 0x7F are read
// as UTF-8, and as a key with the meta bit where they do not form a character.
std::vector<int> Decode(const std::string& raw, bool fontLetters = true, const EightBitCharset* eightBit = nullptr) {
    std::vector<int> events;
    std::size_t used = DecodeKeys(raw, false, KeyInput{eightBit, fontLetters}, events);
    EXPECT_EQ(used, raw.size());
    return events;
}

// One key as a terminal sends it. The first two texts only name the row in a failure, so the same
// bytes may appear under several terminals.
struct RawCase {
    const char* terminal;
    const char* key;
    // Where a sequence carries a modifier number, it is 1 plus Shift 1, Alt 2 and Ctrl 4. In
    // "\x1B[1;5D" the 5 means 4, Ctrl, so it is Ctrl+Left; a 4 is Shift and Alt, a 6 Shift and
    // Ctrl. The 65 in the Caps Lock row is 1 plus 64, a bit that must not change the key.
    std::string raw;
    // A list, because the input may hold several keys or none. An empty list means the bytes are
    // taken and dropped, so that a report or an unknown sequence does not turn into typed
    // characters; keyRefused is an event of its own.
    std::vector<int> events;
};
// The bytes terminals send for their keys, and the PC key each must be. The screen font is
// shown (as the tmux tests configure it), so Russian letters have their bytes.
const RawCase rawCases[] = {
    // terminal        key                       sends                    PC key
    {"any",            "letter",                 "j",                     {'j'}},
    {"any",            "Enter",                  "\r",                    {13}},
    {"any",            "Ctrl+J",                 "\n",                    {10}},
    {"any",            "Ctrl+C",                 "\x03",                  {3}},
    {"any",            "Ctrl+S",                 "\x13",                  {19}},
    {"any",            "Ctrl+Q",                 "\x11",                  {17}},
    {"any",            "Ctrl+Z",                 "\x1A",                  {26}},
    {"any",            "Ctrl+O",                 "\x0F",                  {15}},
    {"any",            "Ctrl+V",                 "\x16",                  {22}},
    {"any",            "Tab",                    "\t",                    {9}},
    {"any",            "Backspace as DEL",       "\x7F",                  {8}},
    {"any",            "Backspace as Ctrl+H",    "\b",                    {8}},
    {"any",            "Ctrl+Space",             std::string(1, '\0'),    {}},
    {"any",            "Esc",                    "\x1B",                  {27}},
    {"any",            "u umlaut",               "\xC3\xBC",              {Done(0x81)}},
    {"any",            "zhe",                    "\xD0\xB6",              {Done(0xE9)}},
    {"any",            "Russian a",              "\xD0\xB0",              {Done('a')}},
    {"any",            "no-break space",         "\xC2\xA0",              {Done(' ')}},
    {"any",            "alpha",                  "\xCE\xB1",              {keyRefused}},
    {"any",            "euro sign",              "\xE2\x82\xAC",          {keyRefused}},
    {"any",            "a C1 control",           "\xC2\x85",              {}},
    {"any",            "several keys at once",   "ab\x1B[Ac",              {'a', 'b', Ext(up), 'c'}},
    // xterm, modifyOtherKeys 0 (the default) and 1
    {"xterm",          "Up",                     "\x1B[A",                {Ext(up)}},
    {"xterm",          "Up, application mode",   "\x1BOA",                {Ext(up)}},
    {"xterm",          "Shift+Up",               "\x1B[1;2A",             {Ext(up)}},
    {"xterm",          "Shift+Left",             "\x1B[1;2D",             {Ext(left)}},
    {"xterm",          "Shift+Home",             "\x1B[1;2H",             {Ext(home)}},
    {"xterm",          "Shift+End",              "\x1B[1;2F",             {Ext(end)}},
    {"xterm",          "Ctrl+Left",              "\x1B[1;5D",             {Ext(ctrlLeft)}},
    {"xterm",          "Ctrl+Right",             "\x1B[1;5C",             {Ext(ctrlRight)}},
    {"xterm",          "Ctrl+Up",                "\x1B[1;5A",             {Ext(ctrlUp)}},
    {"xterm",          "Ctrl+Home",              "\x1B[1;5H",             {Ext(ctrlHome)}},
    {"xterm",          "Alt+Left",               "\x1B[1;3D",             {Ext(altLeft)}},
    {"xterm",          "Alt+Shift+Up",           "\x1B[1;4A",             {Ext(altUp)}},
    {"xterm",          "Ctrl+Left, old xterm",   "\x1B[5D",               {Ext(ctrlLeft)}},
    {"xterm",          "Home",                   "\x1B[H",                {Ext(home)}},
    {"xterm",          "Home, application mode", "\x1BOH",                {Ext(home)}},
    {"xterm",          "End",                    "\x1B[F",                {Ext(end)}},
    {"xterm",          "Insert",                 "\x1B[2~",               {Ext(ins)}},
    {"xterm",          "Delete",                 "\x1B[3~",               {Ext(del)}},
    {"xterm",          "Shift+Delete",           "\x1B[3;2~",             {Ext(del)}},
    {"xterm",          "Alt+Delete",             "\x1B[3;3~",             {Ext(altDel)}},
    {"xterm",          "PgUp",                   "\x1B[5~",               {Ext(pgUp)}},
    {"xterm",          "PgDn",                   "\x1B[6~",               {Ext(pgDn)}},
    {"xterm",          "F1",                     "\x1BOP",                {Ext(f1)}},
    {"xterm",          "F3",                     "\x1BOR",                {Ext(f3)}},
    {"xterm",          "F5",                     "\x1B[15~",              {Ext(f5)}},
    {"xterm",          "F6",                     "\x1B[17~",              {Ext(f6)}},
    {"xterm",          "F10",                    "\x1B[21~",              {Ext(f10)}},
    {"xterm",          "F11",                    "\x1B[23~",              {Ext(f11)}},
    {"xterm",          "F12",                    "\x1B[24~",              {Ext(f12)}},
    {"xterm",          "Shift+F1",               "\x1B[1;2P",             {Ext(shiftF1)}},
    {"xterm",          "Shift+F6",               "\x1B[17;2~",            {Ext(shiftF6)}},
    {"xterm",          "Shift+F11",              "\x1B[23;2~",            {Ext(shiftF11)}},
    {"xterm",          "Ctrl+F1",                "\x1B[1;5P",             {Ext(ctrlF1)}},
    {"xterm",          "Ctrl+F3",                "\x1B[1;5R",             {Ext(ctrlF3)}},
    {"xterm",          "Ctrl+F5",                "\x1B[15;5~",            {Ext(ctrlF5)}},
    {"xterm",          "Ctrl+F6",                "\x1B[17;5~",            {Ext(ctrlF6)}},
    {"xterm",          "Ctrl+Shift+F6",          "\x1B[17;6~",            {Ext(ctrlF6)}},
    {"xterm",          "Alt+F1",                 "\x1B[1;3P",             {Ext(altF1)}},
    {"xterm",          "Shift+Tab",              "\x1B[Z",                {Ext(shiftTab)}},
    {"xterm",          "keypad Enter",           "\x1BOM",                {13}},
    {"xterm",          "keypad 7, application",  "\x1BOw",                {'7'}},
    {"xterm",          "keypad minus",           "\x1BOm",                {'-'}},
    {"xterm",          "Alt+a, metaSendsEscape", "\x1B" "a",              {Ext(altA)}},
    {"xterm",          "Alt+Shift+A",            "\x1B" "A",              {Ext(altA)}},
    {"xterm",          "Alt+O",                  "\x1BO",                 {Ext(altO)}},
    {"xterm",          "Alt+[",                  "\x1B[",                 {Ext(altBracket)}},
    {"xterm",          "Alt+1",                  "\x1B" "1",              {Ext(alt1)}},
    {"xterm",          "Alt+!",                  "\x1B!",                 {Ext(alt1)}},
    {"xterm",          "Alt+-",                  "\x1B-",                 {Ext(altMinus)}},
    {"xterm",          "Alt+Backspace",          "\x1B\x7F",              {Ext(altBackspace)}},
    {"xterm",          "Alt+Ctrl+H",             "\x1B\b",                {Ext(altBackspace)}},
    {"xterm",          "Alt+Enter",              "\x1B\r",                {Ext(altEnter)}},
    {"xterm",          "Alt+Tab",                "\x1B\t",                {Ext(altTab)}},
    {"xterm",          "Alt+Space",              "\x1B ",                 {' '}},
    {"xterm",          "Alt+Esc",                "\x1B\x1B",              {Ext(altEsc)}},
    {"xterm",          "Alt+Ctrl+A",             "\x1B\x01",              {}},
    {"xterm",          "Alt+u umlaut",           "\x1B\xC3\xBC",          {}},
    {"xterm",          "Alt+a, 8-bit meta",      "\xE1",                  {Ext(altA)}},
    {"xterm",          "Alt+c, 8-bit meta",      "\xE3",                  {Ext(altC)}},
    {"xterm",          "8-bit Alt+a, then x",    "\xE1x",                 {Ext(altA), 'x'}},
    {"xterm",          "8-bit Alt+1",            "\xB1",                  {Ext(alt1)}},
    {"xterm",          "8-bit Alt+Enter",        "\x8D",                  {Ext(altEnter)}},
    {"xterm",          "u umlaut cut short",     "\xC3",                  {Ext(altC)}},
    {"xterm",          "Alt+a, eightBitInput",   "\xC3\xA1",              {Done(0xA0)}},   // á, as xterm means it
    // xterm, modifyOtherKeys 1: keys without a usual code
    {"xterm mOK 1",    "Ctrl+Tab",               "\x1B[27;5;9~",          {Ext(ctrlTab)}},
    {"xterm mOK 1",    "Ctrl+Enter",             "\x1B[27;5;13~",         {10}},
    {"xterm mOK 1",    "Shift+Enter",            "\x1B[27;2;13~",         {13}},
    {"xterm mOK 1",    "Ctrl+1",                 "\x1B[27;5;49~",         {}},
    {"xterm mOK 1",    "Ctrl+A",                 "\x01",                  {1}},
    // xterm, modifyOtherKeys 2: every modified key
    {"xterm mOK 2",    "Ctrl+A",                 "\x1B[27;5;97~",         {1}},
    {"xterm mOK 2",    "Ctrl+Shift+A",           "\x1B[27;6;65~",         {1}},
    {"xterm mOK 2",    "Alt+a",                  "\x1B[27;3;97~",         {Ext(altA)}},
    {"xterm mOK 2",    "Alt+1",                  "\x1B[27;3;49~",         {Ext(alt1)}},
    {"xterm mOK 2",    "Alt+Enter",              "\x1B[27;3;13~",         {Ext(altEnter)}},
    {"xterm mOK 2",    "Alt+Backspace",          "\x1B[27;3;127~",        {Ext(altBackspace)}},
    {"xterm mOK 2",    "Shift+Space",            "\x1B[27;2;32~",         {' '}},
    {"xterm mOK 2",    "Ctrl+[",                 "\x1B[27;5;91~",         {27}},
    {"xterm mOK 2",    "Ctrl+Alt+a",             "\x1B[27;7;97~",         {}},
    {"xterm mOK 2",    "Alt+u umlaut",           "\x1B[27;3;252~",        {}},
    {"xterm fOK 1",    "Ctrl+A",                 "\x1B[97;5u",            {1}},
    // VTE: GNOME Terminal, Tilix
    {"VTE",            "Home",                   "\x1BOH",                {Ext(home)}},
    {"VTE",            "End",                    "\x1BOF",                {Ext(end)}},
    {"VTE",            "Shift+Left",             "\x1B[1;2D",             {Ext(left)}},
    {"VTE",            "Ctrl+F1",                "\x1B[1;5P",             {Ext(ctrlF1)}},
    {"VTE",            "Ctrl+F2",                "\x1B[1;5Q",             {Ext(ctrlF2)}},
    {"VTE",            "Ctrl+Backspace",         "\b",                    {8}},
    {"VTE",            "Alt+a",                  "\x1B" "a",              {Ext(altA)}},
    {"VTE",            "Alt+Enter",              "\x1B\r",                {Ext(altEnter)}},
    // Konsole
    {"Konsole",        "Home",                   "\x1B[H",                {Ext(home)}},
    {"Konsole",        "Shift+Home",             "\x1B[1;2H",             {Ext(home)}},
    {"Konsole",        "Ctrl+F1",                "\x1B[1;5P",             {Ext(ctrlF1)}},
    {"Konsole",        "Ctrl+F1, older",         "\x1BO5P",               {Ext(ctrlF1)}},
    {"Konsole",        "Ctrl+Left",              "\x1B[1;5D",             {Ext(ctrlLeft)}},
    {"Konsole",        "Alt+c",                  "\x1B" "c",              {Ext(altC)}},
    // kitty, its usual keys and its keyboard protocol (left on by another program)
    {"kitty",          "Ctrl+F3",                "\x1B[13;5~",            {Ext(ctrlF3)}},
    {"kitty",          "F3 with the protocol",   "\x1B[13~",              {Ext(f3)}},
    {"kitty",          "Ctrl+F1",                "\x1B[1;5P",             {Ext(ctrlF1)}},
    {"kitty",          "Shift+Left",             "\x1B[1;2D",             {Ext(left)}},
    {"kitty",          "Enter, protocol",        "\x1B[13u",              {13}},
    {"kitty",          "Esc, protocol",          "\x1B[27u",              {27}},
    {"kitty",          "Alt+a, protocol",        "\x1B[97;3u",            {Ext(altA)}},
    {"kitty",          "Ctrl+a, protocol",       "\x1B[97;5u",            {1}},
    {"kitty",          "Shift+a, protocol",      "\x1B[97:65;2u",         {'A'}},
    {"kitty",          "Caps Lock on, a",        "\x1B[97;65u",           {'a'}},
    {"kitty",          "keypad key, protocol",   "\x1B[57399u",           {}},
    // alacritty
    {"alacritty",      "Home",                   "\x1B[H",                {Ext(home)}},
    {"alacritty",      "Ctrl+F6",                "\x1B[17;5~",            {Ext(ctrlF6)}},
    {"alacritty",      "Shift+Tab",              "\x1B[Z",                {Ext(shiftTab)}},
    {"alacritty",      "Alt+o",                  "\x1B" "o",              {Ext(altO)}},
    // foot
    {"foot",           "F1",                     "\x1BOP",                {Ext(f1)}},
    {"foot",           "Ctrl+F1",                "\x1B[1;5P",             {Ext(ctrlF1)}},
    {"foot",           "Shift+F7",               "\x1B[18;2~",            {Ext(shiftF1 + 6)}},
    {"foot",           "Alt+u umlaut",           "\x1B\xC3\xBC",          {}},
    // urxvt
    {"urxvt",          "Home",                   "\x1B[7~",               {Ext(home)}},
    {"urxvt",          "End",                    "\x1B[8~",               {Ext(end)}},
    {"urxvt",          "Shift+Home",             "\x1B[7$",               {Ext(home)}},
    {"urxvt",          "Ctrl+Home",              "\x1B[7^",               {Ext(ctrlHome)}},
    {"urxvt",          "Shift+Delete",           "\x1B[3$",               {Ext(del)}},
    {"urxvt",          "F1",                     "\x1B[11~",              {Ext(f1)}},
    {"urxvt",          "F5",                     "\x1B[15~",              {Ext(f5)}},
    {"urxvt",          "Ctrl+F1",                "\x1B[11^",              {Ext(ctrlF1)}},
    {"urxvt",          "Ctrl+F2",                "\x1B[12^",              {Ext(ctrlF2)}},
    {"urxvt",          "Ctrl+F3",                "\x1B[13^",              {Ext(ctrlF3)}},
    {"urxvt",          "Ctrl+F4",                "\x1B[14^",              {Ext(ctrlF3 + 1)}},
    {"urxvt",          "Ctrl+F5",                "\x1B[15^",              {Ext(ctrlF5)}},
    {"urxvt",          "Ctrl+F6",                "\x1B[17^",              {Ext(ctrlF6)}},
    {"urxvt",          "Shift+F3",               "\x1B[25~",              {Ext(shiftF3)}},
    {"urxvt",          "Shift+F10",              "\x1B[34~",              {Ext(shiftF10)}},
    {"urxvt",          "Ctrl+Shift+F3",          "\x1B[25^",              {Ext(ctrlF3)}},
    {"urxvt",          "Shift+F11",              "\x1B[23$",              {Ext(shiftF11)}},
    {"urxvt",          "Ctrl+Shift+F12",         "\x1B[24@",              {Ext(ctrlF12)}},
    {"urxvt",          "Shift+Up",               "\x1B[a",                {Ext(up)}},
    {"urxvt",          "Shift+Left",             "\x1B[d",                {Ext(left)}},
    {"urxvt",          "Ctrl+Left",              "\x1BOd",                {Ext(ctrlLeft)}},
    {"urxvt",          "Ctrl+Right",             "\x1BOc",                {Ext(ctrlRight)}},
    {"urxvt",          "Alt+Left",               "\x1B\x1B[D",            {Ext(altLeft)}},
    {"urxvt",          "Alt+Home",               "\x1B\x1B[7~",           {Ext(altHome)}},
    {"urxvt",          "Alt+F1",                 "\x1B\x1B[11~",          {Ext(altF1)}},
    // tmux and screen (TERM screen, screen-256color, tmux-256color)
    {"tmux",           "Home",                   "\x1B[1~",               {Ext(home)}},
    {"tmux",           "End",                    "\x1B[4~",               {Ext(end)}},
    {"tmux",           "F1",                     "\x1BOP",                {Ext(f1)}},
    {"tmux",           "Ctrl+F1",                "\x1B[1;5P",             {Ext(ctrlF1)}},
    {"tmux",           "Shift+Left",             "\x1B[1;2D",             {Ext(left)}},
    {"tmux",           "Shift+Home",             "\x1B[1;2H",             {Ext(home)}},
    {"tmux",           "Ctrl+Enter, extended",   "\x1B[27;5;13~",         {10}},
    {"tmux",           "Alt+Enter",              "\x1B\r",                {Ext(altEnter)}},
    {"screen",         "Home",                   "\x1B[1~",               {Ext(home)}},
    {"screen",         "End",                    "\x1B[4~",               {Ext(end)}},
    {"screen",         "F7",                     "\x1B[18~",              {Ext(f7)}},
    {"screen",         "Up, application mode",   "\x1BOA",                {Ext(up)}},
    // the Linux console
    {"linux",          "F1",                     "\x1B[[A",               {Ext(f1)}},
    {"linux",          "F5",                     "\x1B[[E",               {Ext(f5)}},
    {"linux",          "F6",                     "\x1B[17~",              {Ext(f6)}},
    {"linux",          "Shift+F3",               "\x1B[25~",              {Ext(shiftF3)}},
    {"linux",          "Home",                   "\x1B[1~",               {Ext(home)}},
    {"linux",          "End",                    "\x1B[4~",               {Ext(end)}},
    {"linux",          "keypad 5",               "\x1B[G",                {}},
    {"linux",          "Alt+a",                  "\x1B" "a",              {Ext(altA)}},
    // reports and modes a terminal may send that are no keys
    {"any",            "device attributes",      "\x1B[?1;2c",            {}},
    {"any",            "mode report",            "\x1B[?1036;1$y",        {}},
    {"any",            "paste marks",            "\x1B[200~x\x1B[201~",   {'x'}},
    {"any",            "focus in",               "\x1B[I",                {}},
    {"any",            "unknown number",         "\x1B[99~",              {}},
    {"any",            "cut off",                "\x1B[1;5",              {}},
    {"any",            "runaway sequence",       "\x1B[" + std::string(34, '1') + "~", {'1', '~'}},
    {"any",            "Esc [ then Enter",       "\x1B[\r",               {Ext(altBracket), 13}},
};

// With no more bytes to come, unfinished starts get a meaning: a lone Esc is the Esc key, Esc [ is
// Alt+[ and Esc O is Alt+O. A byte above 0x7F that starts no valid character is Alt with the byte
// less 0x80: 0xE1 gives 0x61, Alt+a. A number that grows too long is given up, and what follows
// comes out as plain keys, here the last 1 and the tilde.
TEST(DecodeKeys, EachTerminalsSequencesAreThePcKeys) {
    for (const RawCase& c : rawCases) {
        // Many rows share a key name, so the terminal is needed to tell them apart.
        SCOPED_TRACE(testing::Message() << c.terminal << ": " << c.key);
        EXPECT_EQ(Decode(c.raw), c.events);
    }
}

// The same bytes can be a whole key or the start of a longer one. While more may come, the decoder
// must leave such a start untouched and report fewer bytes used, so the caller can keep the rest
// and try again with more input.
TEST(DecodeKeys, WaitsForTheRestOfAKeyOnlyWhileMoreMayCome) {
    // Only the number of bytes taken differs between the two ways of calling, so one number per
    // input is enough: at the end of input it must be the whole length.
    struct Case {
        std::string raw;
        std::size_t usedWhileMore;   // bytes taken while more may come
    };
    // Complete keys before an open start are still taken: "a\x1B" gives 1, and Up followed by Esc
    // [ gives 3. Two Escs wait, because Esc Esc [ D is Alt+Left on one terminal. "\xE1x" does not
    // wait: x cannot continue a UTF-8 character, so both bytes are settled at once.
    const Case cases[] = {
        {"\x1B", 0},          {"\x1B[", 0},          {"\x1B[1;5", 0},    {"\x1BO", 0},
        {"\x1B[[", 0},        {"\x1B\x1B", 0},       {"\x1B\x1B[", 0},   {"\xC3", 0},
        {"\xE2\x82", 0},      {"\x1B\xC3", 0},       {"a\x1B", 1},       {"\x1B[A\x1B[", 3},
        {"\x1B" "a", 2},      {"\xC3\xBC", 2},       {"\xE1x", 2},       {"\x1B[1;5D", 6},
    };
    for (const Case& c : cases) {
        // Prints the bytes in escaped form, since a raw Esc in a failure message would act on the
        // terminal showing it.
        SCOPED_TRACE(testing::PrintToString(c.raw));
        std::vector<int> events;
        // The second argument says that more bytes may follow; here that must hold back an open
        // start.
        EXPECT_EQ(DecodeKeys(c.raw, true, KeyInput{}, events), c.usedWhileMore);
        events.clear();
        // The same input again, now as the end of input: nothing may stay behind, or a single Esc
        // would never reach the program.
        EXPECT_EQ(DecodeKeys(c.raw, false, KeyInput{}, events), c.raw.size());
    }
}

TEST(DecodeKeys, TypedCharactersFitTheScreenShown) {
    // Without the screen font E9 shows as a theta: a typed zhe has no byte then.
    EXPECT_EQ(Decode("\xD0\xB6", false), std::vector<int>{keyRefused});
    // Byte 0xE9 is a theta without the screen font and a zhe with it, so the same typed theta must
    // have a byte in one case and be refused in the other. Otherwise the user would type one
    // letter and see another.
    EXPECT_EQ(Decode("\xCE\x98", false), std::vector<int>{Done(0xE9)});
    EXPECT_EQ(Decode("\xCE\x98", true), std::vector<int>{keyRefused});
    EXPECT_EQ(Decode("\xCE\x93", true), std::vector<int>{keyRefused});   // Gamma: E2 shows as Ю
}

// With a charset given, a byte that it maps to a character is that character, and only a byte it
// leaves at 0 can still be a key with the meta bit.
TEST(DecodeKeys, AnEightBitTerminalSendsItsCharacters) {
    // The braces set all entries to 0, which stands for a byte without a character; the loop
    // leaves those below 0xA0 that way.
    EightBitCharset latin1{};
    // From 0xA0 on, a Latin-1 byte equals its code point. The counter is an int because an
    // eight-bit one would wrap to 0 before reaching 0x100, and the loop would not end.
    for (int byte = 0xA0; byte < 0x100; ++byte) latin1[static_cast<std::size_t>(byte)] = static_cast<char32_t>(byte);
    // Two steps meet here: the terminal's byte 0xFC becomes the character ü, and that becomes the
    // PC's byte 0x81. Read as a meta key, 0xFC would be Alt with 0x7C instead.
    EXPECT_EQ(Decode("\xFC", true, &latin1), std::vector<int>{Done(0x81)});   // u umlaut
    EXPECT_EQ(Decode("\xE1", true, &latin1), std::vector<int>{Done(0xA0)});   // a acute, not Alt+A
    EXPECT_EQ(Decode("\xA0", true, &latin1), std::vector<int>{Done(' ')});
    EXPECT_EQ(Decode("\xA4", true, &latin1), std::vector<int>{keyRefused});   // currency sign
    EXPECT_EQ(Decode("\x81", true, &latin1), std::vector<int>{});   // a C1 byte: meta Ctrl+A, nothing
}

// One screen character and its two substitutes on a terminal that cannot show it directly. A
// lineDrawing of 0 means that the line drawing set has nothing for it.
struct LookCase {
    char32_t ch;
    char lineDrawing;
    char ascii;
};
// The line drawing letters are those of the VT100 set, where q is a horizontal and x a vertical
// line. It has single lines only, so the double ╔ takes the single corner l. In ASCII corners and
// crossings become a plus, accented letters lose the accent, and a character without a likeness
// becomes a question mark.
const LookCase lookCases[] = {
    // character   line drawing  ASCII
    {U'─',         'q',          '-'},
    {U'║',         'x',          '|'},
    {U'╔',         'l',          '+'},
    {U'┘',         'j',          '+'},
    {U'╬',         'n',          '+'},
    {U'→',         '+',          '>'},
    {U'←',         ',',          '<'},
    {U'█',         '0',          '#'},
    {U'ü',         0,            'u'},
    {U'ж',         0,            'z'},
    {U'A',         0,            'A'},
    {U'☼',         0,            '?'},
};

// Both functions are asked for each character, whichever would be used, so a row also fixes that
// letters have no line drawing form and that plain A stays A.
TEST(LookAlikes, FramesArrowsAndLettersOfAnEightBitTerminal) {
    for (const LookCase& c : lookCases) {
        // Shows the character as its code number, which is readable on terminals that cannot
        // display it.
        SCOPED_TRACE(std::uint32_t(c.ch));
        EXPECT_EQ(LineDrawingLetter(c.ch), c.lineDrawing);
        EXPECT_EQ(AsciiLookAlike(c.ch), c.ascii);
    }
}

// Compares the two halves of the attribute. 0x07 is colour 7 on 0 and 0x1E is 14 on 1, so a cursor
// drawn in the foreground colour shows; in 0x11 and 0x77 both halves are equal and it would vanish
// into the background.
TEST(CursorVisibleIn, NotWhereTheForegroundIsTheBackground) {
    EXPECT_TRUE(CursorVisibleIn(ScreenCell{' ', 0x07}));
    EXPECT_TRUE(CursorVisibleIn(ScreenCell{' ', 0x1E}));
    EXPECT_FALSE(CursorVisibleIn(ScreenCell{' ', 0x11}));   // the list browser's row in colour
    EXPECT_FALSE(CursorVisibleIn(ScreenCell{' ', 0x77}));   // ... and in monochrome
    EXPECT_FALSE(CursorVisibleIn(ScreenCell{' ', 0x00}));
}

// In a PC colour number bit 0 is blue and bit 2 is red; in ANSI numbers it is the other way round.
// Green and the brightness bit stay in place, so 1 becomes 4, and 11, which is 8 + 2 + 1, becomes
// 8 + 4 + 2 = 14.
TEST(AnsiColourOfPc, SwapsRedAndBlue) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColourOfPc(pc), expected[pc]) << pc;
}

// Sets characters only and leaves the attributes alone, so tests colour the cells separately.
// Positions count from 1: column 78 of row 5 is index 4 * 80 + 77 = 397. Nothing is wrapped or
// clipped, so the text must fit from x to the end of its row.
void PutText(ScreenImage& cells, int x, int y, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[(y - 1) * screenWidth + (x - 1) + static_cast<int>(i)].ch = static_cast<std::uint8_t>(text[i]);
}

TEST(ScreenAsUtf8, BlankScreenLeavesNothing) {
    // The cells of a new image already count as blank, so tests write only what they want to see.
    ScreenImage cells{};
    EXPECT_EQ(ScreenAsText(cells, false), "");
    cells[0].ch = 0;   // drawn as a blank
    // 0xFF is the no-break space of code page 437 and shows nothing either. It stands in row 3, so
    // treating it as text would also bring out the empty rows above it.
    cells[200].ch = 0xFF;
    EXPECT_EQ(ScreenAsText(cells, false), "");
}

// Blanks at the end of a row and empty rows after the last text are dropped, while blanks before a
// text and empty rows between texts stay, as they hold the layout. So row 2 gives an empty line,
// and nothing follows row 5.
TEST(ScreenAsUtf8, KeepsRowsUpToTheLastWrittenOne) {
    ScreenImage cells{};
    PutText(cells, 3, 1, "Hi  ");
    // The length is given because the text holds a zero byte, which must come out as a blank
    // between ☺ and x.
    PutText(cells, 1, 3, std::string("\x84\x01\x00x", 4));
    PutText(cells, 1, 4, "\xC9\xCD\xBB");
    // The two characters sit in columns 78 and 79, so 77 blanks must come before them.
    PutText(cells, 78, 5, "\xE9\xFE");
    EXPECT_EQ(ScreenAsText(cells, false), "  Hi\n\nä☺ x\n╔═╗\n" + std::string(77, ' ') + "Θ■\n");
    // The same cells with the screen font shown: 0xE9 and 0xFE now read as Russian letters, while
    // the frame characters, ä and ☺ are the same in both.
    EXPECT_EQ(ScreenAsText(cells, true), "  Hi\n\nä☺ x\n╔═╗\n" + std::string(77, ' ') + "жЁ\n");
}

// Colour sequences may appear only where a cell differs from the ordinary attribute and the
// terminal has colours; the text itself must be the same in all three cases.
TEST(ScreenAsUtf8, ColoursGoWithTheTextWhereTheTerminalHasThem) {
    ScreenImage cells{};
    PutText(cells, 1, 1, "Box");
    for (int x = 0; x < 3; ++x) cells[x].attr = 0x1F;    // white on blue
    PutText(cells, 1, 2, "ab");
    // Column 2 of row 2, so the colour starts in the middle of a text. The blink bit is set as
    // well but must leave no trace in the output.
    cells[screenWidth + 1].attr = 0x70 | 0x80;            // black on light grey, blinking
    PutText(cells, 1, 3, "plain");
    struct Case {
        int colours;
        std::string text;
    };
    // Bright white has its own code 97 with 16 colours and is written as bold plus 37 with 8. The
    // background is the PC's blue 1, which is ANSI 4, so 44. Each coloured run is closed with a
    // reset before the row's end, so the colour does not spill into the next line, and the plain a
    // before b gets no sequence.
    const Case cases[] = {
        {0, "Box\nab\nplain\n"},
        {16, "\033[0;97;44mBox\033[0m\na\033[0;30;47mb\033[0m\nplain\n"},
        {8, "\033[0;1;37;44mBox\033[0m\na\033[0;30;47mb\033[0m\nplain\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenAsText(cells, false, nullptr, c.colours), c.text) << c.colours;
}

// No row may lose its last column or its line end. With one byte per character, 25 rows of 80 plus
// a line end make 25 * 81 = 2025 bytes.
TEST(ScreenAsUtf8, FullRowsStayWhole) {
    ScreenImage cells{};
    for (int y = 1; y <= screenHeight; ++y) PutText(cells, 1, y, std::string(screenWidth, '#'));
    std::string text = ScreenAsText(cells, false);
    EXPECT_EQ(text.size(), static_cast<std::size_t>((screenWidth + 1) * screenHeight));
    EXPECT_EQ(text.substr(text.size() - 3), "##\n");
}

// The four characters need one, two, three and four bytes. They go into one string, which also
// shows that the function adds to the text and does not replace it.
TEST(AppendUtf8, EncodesEveryLength) {
    std::string out;
    for (char32_t ch : {U'A', U'ä', U'☺', U'\U0001F600'}) AppendUtf8(out, ch);
    EXPECT_EQ(out, "A\xC3\xA4\xE2\x98\xBA\xF0\x9F\x98\x80");
}

// Input as it may arrive after a question to the terminal, and what must be noted from it.
struct AnswerCase {
    const char* what;
    std::string input;
    // Unanswered means that no report on the mode was found, while unknown means that the terminal
    // did report but gave no usable state.
    ModeReport mode;
    // True once a whole attributes answer was taken. It is kept apart from the mode, since tmux
    // sends this answer without a mode report.
    bool attributes;
    std::string left;   // what stays in the input
};

// A mode report is Esc [ ? mode ; value $ y, with 1 for set, 2 for reset, 3 and 4 for fixed on and
// off; 0 and the undefined 7 both count as unknown. The question mark tells answers from keys:
// "\x1B[1;5c" and "\x1B[2$y" lack it and stay. An answer cut short stays too, as its rest may be
// in the next read.
const AnswerCase answerCases[] = {
    {"xterm: the mode was set, then its attributes", "\x1B[?1036;1$y\x1B[?64;1;2;6;9;15;18;21;22c",
     ModeReport::set, true, ""},
    {"the mode was reset", "\x1B[?1036;2$y", ModeReport::reset, false, ""},
    {"a terminal that does not know the mode", "\x1B[?1036;0$y\x1B[?62c", ModeReport::unknown, true, ""},
    {"fixed on", "\x1B[?1036;3$y", ModeReport::permanentlySet, false, ""},
    {"fixed off", "\x1B[?1036;4$y", ModeReport::permanentlyReset, false, ""},
    {"a value no terminal sends", "\x1B[?1036;7$y", ModeReport::unknown, false, ""},
    {"tmux: no report, only the attributes", "\x1B[?1;2c", ModeReport::unanswered, true, ""},
    {"the report of another mode is taken but not noted", "\x1B[?2004;1$y", ModeReport::unanswered, false, ""},
    {"keys typed around the answers stay, in order", "a\x1B[?1036;2$yb\x1B[?1;2cF",
     ModeReport::reset, true, "abF"},
    {"keys that look like answers stay", "\x1B[A\x1B[1;5c\x1B[2$y", ModeReport::unanswered, false,
     "\x1B[A\x1B[1;5c\x1B[2$y"},
    {"an answer cut short waits for its rest", "\x1B[?1036;2$", ModeReport::unanswered, false, "\x1B[?1036;2$"},
    {"an attribute answer cut short", "x\x1B[?64;1", ModeReport::unanswered, false, "x\x1B[?64;1"},
};

TEST(TakeTerminalAnswers, TakesTheModeReportAndTheAttributesAndLeavesTheKeys) {
    for (const AnswerCase& c : answerCases) {
        SCOPED_TRACE(c.what);
        // A copy, because the function removes the answers from the text it is given, and the
        // table is constant.
        std::string input = c.input;
        TerminalAnswers answers;
        // 1036 is the mode asked about; a report on 2004 is removed from the input but must not
        // change the noted state.
        TakeTerminalAnswers(input, 1036, answers);
        EXPECT_EQ(answers.mode, c.mode);
        EXPECT_EQ(answers.attributes, c.attributes);
        // What is left must be the typed keys in their order, so that none is lost by typing while
        // the terminal answers.
        EXPECT_EQ(input, c.left);
    }
}

// The pieces are split at awkward places: inside the mode number, before the $ and inside the
// second answer. The report becomes whole with the fourth piece, which also brings the start of
// the attributes answer; that part must wait for the fifth.
TEST(TakeTerminalAnswers, AnAnswerThatCameInPiecesIsTakenWhenWhole) {
    std::string input;
    TerminalAnswers answers;
    for (const char* piece : {"\x1B[?10", "36;2", "$", "y\x1B[?1;", "2c"}) {
        input += piece;
        // Called after each piece with the same answers object. A later call that finds nothing
        // new must leave what an earlier one noted, or the mode would be lost when the attributes
        // arrive.
        TakeTerminalAnswers(input, 1036, answers);
    }
    EXPECT_EQ(answers.mode, ModeReport::reset);
    EXPECT_TRUE(answers.attributes);
    EXPECT_EQ(input, "");
}

// Only a mode that was reset before needs to be reset again at the end. One that was already set
// must stay set, a fixed one cannot be changed, and without a clear report there is no state to go
// back to.
TEST(ModeRestoreSequence, PutsBackOnlyAModeTheTerminalReportedReset) {
    struct Case {
        ModeReport before;
        const char* restore;
    };
    // The final l of the sequence is the terminal's code for resetting a mode. The other five
    // states must give an empty text, so nothing is sent for them.
    const Case cases[] = {
        {ModeReport::unanswered, ""},  {ModeReport::unknown, ""},          {ModeReport::set, ""},
        {ModeReport::reset, "\x1B[?1036l"}, {ModeReport::permanentlySet, ""}, {ModeReport::permanentlyReset, ""},
    };
    for (const Case& c : cases) {
        // The cast makes the trace show the state as a number, which tells the failing row.
        SCOPED_TRACE(static_cast<int>(c.before));
        EXPECT_EQ(ModeRestoreSequence(1036, c.before), c.restore);
    }
}

}  // namespace
