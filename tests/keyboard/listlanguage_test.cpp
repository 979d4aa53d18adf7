// The list-language choice: its menu, what each item sets, the keyboard help and the work window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/config.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/fixture.h"

namespace {

// The trainer's bytes for a text written here as UTF-8.
std::string Cp437(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        // The cast keeps bytes from 0x80 up positive where char is signed; without it they would
        // compare as less than 0x80 and pass for single-byte characters.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow it: none below 0x80, one below 0xE0, two below
        // 0xF0, otherwise three. The text has to be well-formed UTF-8, as the literals here are;
        // nothing checks it.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte: 0x1F with one following byte, 0x0F
        // with two, 0x07 with three. For ä, bytes C3 A4, this gives 3, and the loop below makes it
        // 3 * 64 + 0x24 = 0xE4.
        char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        bytes += static_cast<char>(TrainerByteFromUnicode(ch));
    }
    return bytes;
}

// Each string is one screen row, starting at row 1. The number of rows also fixes the expected
// window: one help row and a footer reserve two lines.
const std::vector<std::string> germanHelp = {
    "CTRL-A=ä   CTRL-O=ö   CTRL-U=ü   CTRL-S=ß   ALT-A=Ä   ALT-O=Ö   ALT-U=Ü",
};
// The leading blanks count: RowTrimmed keeps them, so they are compared as part of the row.
const std::vector<std::string> frenchHelp = {
    "CTRL-F1 = á     CTRL-A = â   CTRL-F2 = à    CTRL-C = ç   CTRL-F3 = é",
    " CTRL-E = ê    CTRL-F4 = è   CTRL-F5 = ë    CTRL-I = î    CTRL-O = ô",
    " CTRL-U = û    CTRL-F6 = ù     ALT-C = Ç",
};
const std::vector<std::string> portugueseHelp = {
    "CTRL-A = á             CTRL-E = é             CTRL-I = í              CRTL-O = ó",
    "CTRL-u = ú              ALT-A = ã              ALT-E = ê              CTRL-C = ç",
};
// Ten rows, eleven with the footer. Letters that look alike in both alphabets share the Latin
// character, and the capital for Z is the digit 3.
const std::vector<std::string> russianHelp = {
    "A = A, B = Б, C = Ц, D = Д, E = E, F = Ф, G = X, H = Ъ, I = И, J = Й, K = K",
    "L = Л, M = M, N = H, O = O, P = П, Q = Г, R = P, S = C, T = T, U = Ю, V = Ш",
    "W = B, X = Ж, Y = Y, Z = 3",
    " ALT-A = Я,  ALT-C = Ч,  ALT-E = Э,  ALT-J = Ь,  ALT-O = Ё,  ALT-V = Щ,",
    " ALT-Y = Ы",
    "a = a, b = б, c = ц, d = д, e = e, f = ф, g = x, h = ъ, i = и, j = й, k = к",
    "l = л, m = м, n = н, o = o, p = п, q = г, r = p, s = c, t = т, u = ю, v = ш",
    "w = в, x = ж, y = y, z = з",
    "CTRL-A = я, CTRL-C = ч, CTRL-E = э, CTRL-J = ь, CTRL-O = ё, CTRL-V = щ,",
    "CTRL-Y = ы",
};

// Unlike the editor's tests, Choose here leaves the screen alone, so the menu, the help and the
// window can be looked at after the choice.
class ListLanguageTest : public ScriptedTest {
protected:
    void Choose(char item, bool showHelp = true, bool showHelpFooter = true) {
        QueueKeys(std::string(1, item));
        ChooseListLanguage(showHelp, showHelpFooter);
    }
    // A zero entry means that the key has no character in the layout.
    bool MapsEmpty() {
        return std::all_of(controlKeyMap.begin(), controlKeyMap.end(), [](std::uint8_t c) { return c == 0; }) &&
               std::all_of(extendedKeyMap.begin(), extendedKeyMap.end(), [](std::uint8_t c) { return c == 0; });
    }
};

TEST_F(ListLanguageTest, MenuShowsTheLanguagesAndCancel) {
    Choose('3');
    // The title is centred in the 80 columns of the row; the 38 and 39 blanks leave three columns
    // for it.
    EXPECT_EQ(Row(1), std::string(38, ' ') + Message(msgMenuTitle) + std::string(39, ' '));
    EXPECT_EQ(RowTrimmed(2), "");
    // In the order of the menu digits, so item 1 is names[0].
    const MessageNumber names[] = {msgNoLanguageName, msgGermanName,     msgEnglishName, msgFrenchName,
                                   msgRussianName,    msgPortugueseName, msgCancelLine};
    for (int item = 1; item <= 7; ++item) {
        SCOPED_TRACE(item);
        const std::string name = Message(names[item - 1]);
        // The dots make up for the length of the name, so the digit stands in column 78 for each
        // item: two blanks, 75 columns of name and dots, then the digit.
        EXPECT_EQ(RowTrimmed(2 + item), "  " + name + std::string(75 - name.size(), '.') + char('0' + item));
    }
    EXPECT_EQ(RowTrimmed(10), "");
    EXPECT_EQ(RowTrimmed(11), Message(msgChoicePrompt) + " 3");
}

TEST_F(ListLanguageTest, ItemsSetLanguagePrefixAndTransliteration) {
    struct ItemCase { char item; std::uint8_t language; const char* prefix; bool russian; };
    // In these rows the language code is the menu digit less one.
    const ItemCase cases[] = {
        {'1', 0, "", false}, {'2', 1, "D", false}, {'3', 2, "E", false},
        {'4', 3, "F", false}, {'5', 4, "R", true}, {'6', 5, "P", false},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The flag and the file name start with values that the choice has to replace; one that is
        // merely left alone would fail the checks below.
        abortFlag = true;
        listFileName = "OLD.KXL";
        Choose(c.item);
        EXPECT_FALSE(abortFlag);
        EXPECT_EQ(listLanguage, c.language);
        EXPECT_EQ(listFileName, c.prefix);
        EXPECT_EQ(russianInput, c.russian);
        EXPECT_EQ(reservedTopLines, 0);   // keyboard help is off
    }
}

TEST_F(ListLanguageTest, CancelChangesNothingButTheFlags) {
    // With the help on, the first choice reserves lines and moves the window, so there is
    // something that the cancelled choice could disturb.
    keyboardHelp = true;
    Choose('5');
    const auto controlBefore = controlKeyMap;
    const auto extendedBefore = extendedKeyMap;
    const int topBefore = windowTop;
    Choose('7');
    EXPECT_TRUE(abortFlag);
    // Cancelling switches transliteration off although the list language stays Russian.
    EXPECT_FALSE(russianInput);
    EXPECT_EQ(listLanguage, 4);
    EXPECT_EQ(listFileName, "R");
    EXPECT_EQ(controlKeyMap, controlBefore);
    EXPECT_EQ(extendedKeyMap, extendedBefore);
    EXPECT_EQ(reservedTopLines, 11);
    EXPECT_EQ(windowTop, topBefore);
}

TEST_F(ListLanguageTest, ANewChoiceReplacesTheLayout) {
    Choose('5');
    Choose('2');
    ClrScr();
    // The Russian layout gives characters for Ctrl+C and for this Alt key, and turns n into
    // another letter. The German one maps just the first key, so anything left of the earlier
    // choice would show up in the text.
    QueueKeys("\x01\x03" + Scan(0x24) + "n\r");
    EXPECT_EQ(EditLine(true, abortFlag), "\x84n");
    for (char item : {'1', '3'}) {
        SCOPED_TRACE(item);
        // The French choice fills the key maps first; otherwise they might be empty without the
        // next choice having done it.
        Choose('4');
        Choose(item);
        EXPECT_TRUE(MapsEmpty());
    }
}

// The first four fields are the input and the rest is what the screen must show. The help appears
// just when both the setting and the call ask for it.
struct HelpCase {
    char item;
    bool helpSetting;
    bool showHelp;
    bool footer;
    int reserved;                          // reservedTopLines afterwards
    int workTop;                           // first row of the work window
    int footerRow;                         // 0: no footer
    const std::vector<std::string>* help;  // the help rows from row 1, or none
};

// The reserved lines are the help rows plus one for a footer, and the work window starts right
// below. Russian gives 10 + 1 = 11 with the window from row 12. A language without help rows still
// gets its footer, so item 1 reserves one line.
const HelpCase helpCases[] = {
    {'2', true, true, true, 2, 3, 2, &germanHelp},
    {'2', true, true, false, 1, 2, 0, &germanHelp},
    {'4', true, true, true, 4, 5, 4, &frenchHelp},
    {'6', true, true, true, 3, 4, 3, &portugueseHelp},
    {'6', true, true, false, 2, 3, 0, &portugueseHelp},
    {'5', true, true, true, 11, 12, 11, &russianHelp},
    {'5', true, true, false, 10, 11, 0, &russianHelp},
    {'1', true, true, true, 1, 2, 1, nullptr},
    {'3', true, true, true, 1, 2, 1, nullptr},
    {'1', true, true, false, 0, 1, 0, nullptr},
    {'5', false, true, true, 0, 1, 0, nullptr},
    {'5', true, false, true, 0, 1, 0, nullptr},
};

TEST_F(ListLanguageTest, HelpAndWorkWindow) {
    for (const HelpCase& c : helpCases) {
        SCOPED_TRACE(std::string("item ") + c.item + (c.helpSetting ? " help" : " no help setting") +
                     (c.showHelp ? "" : " not shown") + (c.footer ? " footer" : " no footer"));
        // The previous case has moved the window, so the screen is reset before the window is set
        // up again.
        ResetScreenState();
        Window(1, 1, 80, 24);   // the main menu's window
        keyboardHelp = c.helpSetting;
        Choose(c.item, c.showHelp, c.footer);
        EXPECT_EQ(reservedTopLines, c.reserved);
        EXPECT_EQ(windowTop, c.workTop);
        // The help takes its lines from the top; the lower edge stays as it was set.
        EXPECT_EQ(windowBottom, 24);
        EXPECT_EQ(windowLeft, 1);
        EXPECT_EQ(windowRight, 80);
        const std::size_t helpRows = c.help ? c.help->size() : 0;
        for (std::size_t k = 0; k < helpRows; ++k)
            EXPECT_EQ(RowTrimmed(static_cast<int>(k) + 1), Cp437((*c.help)[k])) << "help row " << k + 1;
        if (c.footerRow != 0) {
            EXPECT_EQ(RowTrimmed(c.footerRow), std::string(39, ' ') + Message(msgKeyboardHelpFooter));
        }
        if (c.helpSetting && c.showHelp) {
            // The work window is cleared: nothing of the menu is left.
            EXPECT_EQ(WhereX(), 1);
            // The cursor position counts from the window's corner, while RowTrimmed below takes
            // screen rows, hence the start at workTop.
            EXPECT_EQ(WhereY(), 1);
            for (int row = c.workTop; row <= 24; ++row) EXPECT_EQ(RowTrimmed(row), "") << "row " << row;
        } else {
            // The 5 is the echoed menu digit. Both cases that come here use item 5; a new one with
            // another item needs its own digit.
            EXPECT_EQ(RowTrimmed(11), Message(msgChoicePrompt) + " 5");   // the menu stays for the action to clear
        }
    }
}

TEST_F(ListLanguageTest, HelpColours) {
    struct ColourCase { bool colour; std::uint8_t help; std::uint8_t footer; };
    for (ColourCase c : {ColourCase{true, 0x2E, 0x20}, ColourCase{false, 0x70, 0x70}}) {
        SCOPED_TRACE(c.colour);
        ResetScreenState();
        colourMode = c.colour;
        keyboardHelp = true;
        Choose('2');
        // The one German help row is row 1, the footer is row 2 and the work window begins at row
        // 3. Column 80 shows that the help colour reaches across the whole row, and column 40 is
        // the first character of the footer.
        EXPECT_EQ(CellAttr(1, 1), c.help);
        EXPECT_EQ(CellAttr(80, 1), c.help);
        EXPECT_EQ(CellAttr(40, 2), c.footer);
        EXPECT_EQ(CellAttr(1, 3), 0x07);
        // The colour in use afterwards is the normal one again, so later output does not take on
        // the help's colours.
        EXPECT_EQ(textAttr, 0x07);
    }
}

}  // namespace
