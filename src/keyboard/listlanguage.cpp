// The list-language menu: key layouts of the list languages and the keyboard help above the work window.
#include "keyboard/listlanguage.h"

#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "keyboard/editline.h"
#include "lists/store.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

enum Language : std::uint8_t { none = 0, german = 1, english = 2, french = 3, russian = 4, portuguese = 5 };

// One entry of a key layout: a control code 1..26 or an extended key's scan code.
struct LayoutKey {
    std::uint8_t language;
    bool extended;          // false: control code, true: scan code after a 0
    std::uint8_t key;
    std::uint8_t character;
};

// The special keys of every list language. The help texts below describe the same keys; keep
// both in step.
const LayoutKey layoutKeys[] = {
    // language   extended key   character
    {german,     false, 1,    0x84},   // Ctrl+A  a umlaut
    {german,     false, 15,   0x94},   // Ctrl+O  o umlaut
    {german,     false, 21,   0x81},   // Ctrl+U  u umlaut
    {german,     false, 19,   0xE1},   // Ctrl+S  sharp s
    {german,     true,  0x1E, 0x8E},   // Alt+A   A umlaut
    {german,     true,  0x18, 0x99},   // Alt+O   O umlaut
    {german,     true,  0x16, 0x9A},   // Alt+U   U umlaut
    {french,     true,  0x5E, 0xA0},   // Ctrl+F1 a acute
    {french,     false, 1,    0x83},   // Ctrl+A  a circumflex
    {french,     true,  0x5F, 0x85},   // Ctrl+F2 a grave
    {french,     false, 3,    0x87},   // Ctrl+C  c cedilla
    {french,     true,  0x2E, 0x80},   // Alt+C   C cedilla
    {french,     true,  0x60, 0x82},   // Ctrl+F3 e acute
    {french,     false, 5,    0x88},   // Ctrl+E  e circumflex
    {french,     true,  0x61, 0x8A},   // Ctrl+F4 e grave
    {french,     true,  0x62, 0x89},   // Ctrl+F5 e diaeresis
    {french,     false, 9,    0x8C},   // Ctrl+I  i circumflex
    {french,     false, 15,   0x93},   // Ctrl+O  o circumflex
    {french,     false, 21,   0x96},   // Ctrl+U  u circumflex
    {french,     true,  0x63, 0x97},   // Ctrl+F6 u grave
    {russian,    false, 1,    0xFC},   // Ctrl+A  ya
    {russian,    false, 3,    0xF3},   // Ctrl+C  che
    {russian,    false, 5,    0xFA},   // Ctrl+E  e (reversed)
    {russian,    false, 10,   0xF9},   // Ctrl+J  soft sign
    {russian,    false, 15,   0x89},   // Ctrl+O  yo
    {russian,    false, 22,   0xF6},   // Ctrl+V  shcha
    {russian,    false, 25,   0xFB},   // Ctrl+Y  yery
    {russian,    true,  0x1E, 0xE4},   // Alt+A   capitals of the Ctrl keys above
    {russian,    true,  0x2E, 0xDA},   // Alt+C
    {russian,    true,  0x12, 0xE0},   // Alt+E
    {russian,    true,  0x24, 0xDF},   // Alt+J
    {russian,    true,  0x18, 0xFE},   // Alt+O
    {russian,    true,  0x2F, 0xDD},   // Alt+V
    {russian,    true,  0x15, 0xE3},   // Alt+Y
    {portuguese, false, 1,    0xA0},   // Ctrl+A  a acute
    {portuguese, false, 5,    0x82},   // Ctrl+E  e acute
    {portuguese, false, 9,    0xA1},   // Ctrl+I  i acute
    {portuguese, false, 15,   0xA2},   // Ctrl+O  o acute
    {portuguese, false, 21,   0xA3},   // Ctrl+U  u acute
    {portuguese, false, 3,    0x87},   // Ctrl+C  c cedilla
    {portuguese, true,  0x1E, 0xD1},   // Alt+A   a tilde (screen font)
    {portuguese, true,  0x12, 0x88},   // Alt+E   e circumflex
};

// Menu items 1..6 by list-language code: name message and file-name prefix.
struct LanguageItem {
    int nameMessage;
    const char* prefix;
};
const LanguageItem languageItems[] = {
    {10, ""}, {24, "D"}, {26, "E"}, {29, "F"}, {72, "R"}, {71, "P"},
};
constexpr int cancelMessage = 76;
constexpr std::uint8_t cancelItem = 7;

const std::vector<std::string> germanHelp = {
    "CTRL-A=\x84   CTRL-O=\x94   CTRL-U=\x81   CTRL-S=\xE1   ALT-A=\x8E   ALT-O=\x99   ALT-U=\x9A",
};
const std::vector<std::string> frenchHelp = {
    "CTRL-F1 = \xA0     CTRL-A = \x83   CTRL-F2 = \x85    CTRL-C = \x87   CTRL-F3 = \x82",
    " CTRL-E = \x88    CTRL-F4 = \x8A   CTRL-F5 = \x89    CTRL-I = \x8C    CTRL-O = \x93",
    " CTRL-U = \x96    CTRL-F6 = \x97     ALT-C = \x80",
};
// Both lines fill a whole row; "CRTL-O" and "CTRL-u" are the help's own spelling.
const std::vector<std::string> portugueseHelp = {
    "CTRL-A = \xA0             CTRL-E = \x82             CTRL-I = \xA1              CRTL-O = \xA2",
    "CTRL-u = \xA3              ALT-A = \xD1              ALT-E = \x88              CTRL-C = \x87",
};

// "A = x, B = y, ..." for the letter keys first..last through the transliteration table.
std::string TransliterationHelpLine(char first, char last) {
    std::string line;
    for (char letter = first; letter <= last; ++letter) {
        if (letter != first) line += ", ";
        line += letter;
        line += " = ";
        line += static_cast<char>(TransliterateRussian(static_cast<std::uint8_t>(letter)));
    }
    return line;
}

// "<lead><letter> = <code>" items joined by one blank, each with a trailing comma when asked.
std::string ModifierHelpLine(const char* lead, const char* letters, const std::uint8_t* codes, bool withComma) {
    std::string line;
    for (int i = 0; letters[i] != '\0'; ++i) {
        if (i > 0) line += ' ';
        line += lead;
        line += letters[i];
        line += " = ";
        line += static_cast<char>(codes[i]);
        if (withComma) line += ',';
    }
    return line;
}

std::vector<std::string> RussianHelp() {
    const std::uint8_t altCodes[] = {0xE4, 0xDA, 0xE0, 0xDF, 0xFE, 0xDD};
    const std::uint8_t altY[] = {0xE3};
    const std::uint8_t ctrlCodes[] = {0xFC, 0xF3, 0xFA, 0xF9, 0x89, 0xF6};
    const std::uint8_t ctrlY[] = {0xFB};
    return {
        TransliterationHelpLine('A', 'K'),
        TransliterationHelpLine('L', 'V'),
        TransliterationHelpLine('W', 'Z'),
        ModifierHelpLine(" ALT-", "ACEJOV", altCodes, true),
        ModifierHelpLine(" ALT-", "Y", altY, false),
        TransliterationHelpLine('a', 'k'),
        TransliterationHelpLine('l', 'v'),
        TransliterationHelpLine('w', 'z'),
        ModifierHelpLine("CTRL-", "ACEJOV", ctrlCodes, true),
        ModifierHelpLine("CTRL-", "Y", ctrlY, false),
    };
}

std::vector<std::string> HelpLines(std::uint8_t language) {
    switch (language) {
    case german: return germanHelp;
    case french: return frenchHelp;
    case russian: return RussianHelp();
    case portuguese: return portugueseHelp;
    default: return {};
    }
}

void FillLayout(std::uint8_t language) {
    controlKeyMap.fill(0);
    extendedKeyMap.fill(0);
    for (const LayoutKey& entry : layoutKeys) {
        if (entry.language != language) continue;
        if (entry.extended) extendedKeyMap[entry.key] = entry.character;
        else controlKeyMap[entry.key] = entry.character;
    }
    russianInput = language == russian;
}

// The help rows at the top of the screen and the work window below them.
void ShowKeyboardHelp(std::uint8_t language, bool showHelpFooter) {
    const std::vector<std::string> lines = HelpLines(language);
    const int height = static_cast<int>(lines.size()) + 1;
    reservedTopLines = static_cast<std::uint8_t>(height);
    Window(1, 1, screenWidth, height);
    TextBackground(colourMode ? 2 : 7);
    TextColor(colourMode ? 14 : 0);
    ClrScr();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        WriteText(lines[i]);
        // A full-width line has moved the cursor to the next row by itself.
        if (i + 1 < lines.size() && WhereX() != 1) WriteLine();
    }
    if (WhereX() != 1) WriteLine();
    TextColor(0);
    if (showHelpFooter) {
        WriteCentred(Message(3));
        Window(1, height + 1, screenWidth, 24);
    } else {
        // The last help row is empty; it becomes the first work row.
        Window(1, height, screenWidth, 24);
        --reservedTopLines;
    }
    TextColor(7);
    TextBackground(0);
    ClrScr();
}

}  // namespace

void ChooseListLanguage(bool showHelp, bool showHelpFooter) {
    abortFlag = false;
    russianInput = false;
    SetTextColour(7);
    ClrScr();
    SetTextColour(13);
    WriteCentredLine(Message(58));
    SetTextColour(7);
    WriteLine();
    for (int item = 1; item <= 6; ++item)
        WriteMenuLine(Message(languageItems[item - 1].nameMessage), static_cast<char>('0' + item));
    WriteMenuLine(Message(cancelMessage), static_cast<char>('0' + cancelItem));
    WriteLine();
    SetTextColour(3);
    WriteText(Message(21) + " ");
    const std::uint8_t item = ChooseMenuItem(cancelItem, 2);
    if (item == cancelItem) {
        abortFlag = true;
        return;
    }
    const std::uint8_t language = static_cast<std::uint8_t>(item - 1);
    FillLayout(language);
    reservedTopLines = 0;
    if (keyboardHelp && showHelp) ShowKeyboardHelp(language, showHelpFooter);
    listFileName = languageItems[language].prefix;
    listLanguage = language;
}
