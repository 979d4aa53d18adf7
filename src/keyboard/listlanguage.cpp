// The list-language menu: key layouts of the list languages and the keyboard help above the work window.
#include "keyboard/listlanguage.h"

#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "keyboard/editline.h"
#include "lists/languages.h"
#include "lists/store.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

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
    // language         extended key   character
    {germanLanguage,     false, 1,    0x84},   // Ctrl+A  a umlaut
    {germanLanguage,     false, 15,   0x94},   // Ctrl+O  o umlaut
    {germanLanguage,     false, 21,   0x81},   // Ctrl+U  u umlaut
    {germanLanguage,     false, 19,   0xE1},   // Ctrl+S  sharp s
    {germanLanguage,     true,  0x1E, 0x8E},   // Alt+A   A umlaut
    {germanLanguage,     true,  0x18, 0x99},   // Alt+O   O umlaut
    {germanLanguage,     true,  0x16, 0x9A},   // Alt+U   U umlaut
    {frenchLanguage,     true,  0x5E, 0xA0},   // Ctrl+F1 a acute
    {frenchLanguage,     false, 1,    0x83},   // Ctrl+A  a circumflex
    {frenchLanguage,     true,  0x5F, 0x85},   // Ctrl+F2 a grave
    {frenchLanguage,     false, 3,    0x87},   // Ctrl+C  c cedilla
    {frenchLanguage,     true,  0x2E, 0x80},   // Alt+C   C cedilla
    {frenchLanguage,     true,  0x60, 0x82},   // Ctrl+F3 e acute
    {frenchLanguage,     false, 5,    0x88},   // Ctrl+E  e circumflex
    {frenchLanguage,     true,  0x61, 0x8A},   // Ctrl+F4 e grave
    {frenchLanguage,     true,  0x62, 0x89},   // Ctrl+F5 e diaeresis
    {frenchLanguage,     false, 9,    0x8C},   // Ctrl+I  i circumflex
    {frenchLanguage,     false, 15,   0x93},   // Ctrl+O  o circumflex
    {frenchLanguage,     false, 21,   0x96},   // Ctrl+U  u circumflex
    {frenchLanguage,     true,  0x63, 0x97},   // Ctrl+F6 u grave
    {russianLanguage,    false, 1,    0xFC},   // Ctrl+A  ya
    {russianLanguage,    false, 3,    0xF3},   // Ctrl+C  che
    {russianLanguage,    false, 5,    0xFA},   // Ctrl+E  e (reversed)
    {russianLanguage,    false, 10,   0xF9},   // Ctrl+J  soft sign
    {russianLanguage,    false, 15,   0x89},   // Ctrl+O  yo
    {russianLanguage,    false, 22,   0xF6},   // Ctrl+V  shcha
    {russianLanguage,    false, 25,   0xFB},   // Ctrl+Y  yery
    {russianLanguage,    true,  0x1E, 0xE4},   // Alt+A   capitals of the Ctrl keys above
    {russianLanguage,    true,  0x2E, 0xDA},   // Alt+C
    {russianLanguage,    true,  0x12, 0xE0},   // Alt+E
    {russianLanguage,    true,  0x24, 0xDF},   // Alt+J
    {russianLanguage,    true,  0x18, 0xFE},   // Alt+O
    {russianLanguage,    true,  0x2F, 0xDD},   // Alt+V
    {russianLanguage,    true,  0x15, 0xE3},   // Alt+Y
    {portugueseLanguage, false, 1,    0xA0},   // Ctrl+A  a acute
    {portugueseLanguage, false, 5,    0x82},   // Ctrl+E  e acute
    {portugueseLanguage, false, 9,    0xA1},   // Ctrl+I  i acute
    {portugueseLanguage, false, 15,   0xA2},   // Ctrl+O  o acute
    {portugueseLanguage, false, 21,   0xA3},   // Ctrl+U  u acute
    {portugueseLanguage, false, 3,    0x87},   // Ctrl+C  c cedilla
    {portugueseLanguage, true,  0x1E, 0xD1},   // Alt+A   a tilde (screen font)
    {portugueseLanguage, true,  0x12, 0x88},   // Alt+E   e circumflex
};

// The menu offers the list languages as items 1 to 6, by code, and cancelling after them.
constexpr int cancelMessage = msgCancelLine;
constexpr std::uint8_t cancelItem = listLanguages.size() + 1;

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
    case germanLanguage: return germanHelp;
    case frenchLanguage: return frenchHelp;
    case russianLanguage: return RussianHelp();
    case portugueseLanguage: return portugueseHelp;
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
    russianInput = ListLanguageOf(language).isRussian;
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
        WriteCentred(Message(msgKeyboardHelpFooter));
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
    WriteCentredLine(Message(msgMenuTitle));
    SetTextColour(7);
    WriteLine();
    for (const ListLanguage& language : listLanguages)
        WriteMenuLine(Message(language.nameMessage), static_cast<char>('1' + language.code));
    WriteMenuLine(Message(cancelMessage), static_cast<char>('0' + cancelItem));
    WriteLine();
    SetTextColour(3);
    WriteText(Message(msgChoicePrompt) + " ");
    const std::uint8_t item = ChooseMenuItem(cancelItem, 2);
    if (item == cancelItem) {
        abortFlag = true;
        return;
    }
    const std::uint8_t language = static_cast<std::uint8_t>(item - 1);
    FillLayout(language);
    reservedTopLines = 0;
    if (keyboardHelp && showHelp) ShowKeyboardHelp(language, showHelpFooter);
    listFileName = listLanguages[language].prefix;
    listLanguage = language;
}

void ShowKeyboardHelpAgain(bool showHelpFooter) {
    reservedTopLines = 0;
    Window(1, 1, screenWidth, 24);
    if (keyboardHelp) {
        ShowKeyboardHelp(listLanguage, showHelpFooter);
    } else {
        SetTextColour(7);
        ClrScr();
    }
}
