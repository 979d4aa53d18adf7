// Main menu item 6: the layout and language menus, the old and new names, the reading of the
// old file and the saving of the converted list.
#include "lists/import.h"

#include <cstdint>
#include <string>

#include "driver/messages.h"
#include "lists/languages.h"
#include "lists/listfile.h"
#include "lists/oldformats.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// The layout menu in the order of oldFormat 1 to 6 (the readers of ReadOldList follow it).
struct LayoutLine {
    int message;             // the version-label template
    const char* version;
    const char* separator;   // between the name parts in the old name (layout 1 names differently)
};
constexpr LayoutLine layoutLines[] = {
    {msgFirstLayoutsLine, "4.0", ""},      {msgFirstLayoutsLine, "5.0", "-"},
    {msgLaterLayoutsLine, "2.x", "-"},      {msgLaterLayoutsLine, "3.x/4.x", "#"},
    {msgLaterLayoutsLine, "5.x/6.x", "_"},  {msgLaterLayoutsLine, "7.x/8.x", "^"},
};
constexpr std::uint8_t cancelItem = 7;
constexpr int cancelMessage = msgCancelLine;

// The language menu offers the list languages up to Russian as items 1 to 5 (importLanguage is
// the code plus 1): Russian lists exist only in the layouts that could hold them.
std::uint8_t LanguageItems() { return oldFormat == 2 || oldFormat == 3 ? russianLanguage : russianLanguage + 1; }

const ListLanguage& ImportListLanguage() { return listLanguages[importLanguage - 1]; }

void WriteMenuTitle() {
    SetTextColour(13);
    WriteCentredLine(Message(msgMenuTitle));
    WriteLine();
    SetTextColour(7);
}

// The prompt is cyan in both colour modes.
std::uint8_t ChooseItem(std::uint8_t count) {
    WriteLine();
    TextColor(3);
    WriteText(Message(msgChoicePrompt) + " ");
    return ChooseMenuItem(count, 2);
}

// Cyan prompt, a blank, yellow plain line input; a longer answer keeps its first characters.
// Where a stop is allowed End asks the stop question, and a yes gives back false.
bool AskText(int message, std::size_t size, bool stopAllowed, std::string& text) {
    SetTextColour(3);
    WriteText(Message(message) + " ");
    SetTextColour(14);
    text.clear();
    if (!stopAllowed) {
        text = ReadLine();
    } else if (!ReadLineUnlessStopped(text)) {
        return false;
    }
    text = CutText(text, size);
    return true;
}

std::string AskText(int message, std::size_t size) {
    std::string text;
    AskText(message, size, false, text);
    return text;
}

// The name the converted list is saved under, into listFileName: trailing blanks are no part of
// it, and an empty name is asked again. After a failed save (stopAllowed) End asks the stop
// question: false when the user gives the save up.
bool AskNewName(bool stopAllowed) {
    for (;;) {
        std::string name;
        if (!AskText(msgImportNamePrompt, maxText, stopAllowed, name)) return false;
        listFileName = TrimTrailingBlanks(name);
        if (!listFileName.empty()) return true;
        SetTextColour(4);
        WriteLine(Message(msgNoFileName));
    }
}

void SetResultHeader() {
    if (importLanguage == 1) {
        WriteLine();
        AskNewName(false);
        listLanguage = 0;
        listDescription = CutText(Message(msgNoLanguageName), maxDescription);
        return;
    }
    const ListLanguage& language = ImportListLanguage();
    listFileName = SchemeFileName(language.prefix, firstPart, secondPart, extensionPart);
    listLanguage = language.code;
    listDescription = AutomaticDescription(language.code, extensionPart, firstPart, secondPart);
}

}  // namespace

std::string OldListName() {
    const ListLanguage& language = ImportListLanguage();
    if (oldFormat == 1) {
        return CutText(language.oldPrefix + extensionPart + "-" + firstPart + "-" + secondPart, maxText);
    }
    return CutText(language.prefix + firstPart + layoutLines[oldFormat - 1].separator + secondPart + ".B" +
                       extensionPart,
                   maxText);
}

void ImportOldList() {
    ClrScr();
    currentBlock = firstBlock;

    WriteMenuTitle();
    char key = '1';
    for (const LayoutLine& line : layoutLines) {
        WriteMenuLine(ExpandTemplate(Message(line.message), line.version, "", ""), key++);
    }
    WriteMenuLine(Message(cancelMessage), key);
    const std::uint8_t format = ChooseItem(cancelItem);
    if (format == cancelItem) return;
    oldFormat = format;

    ClrScr();
    WriteMenuTitle();
    const std::uint8_t items = LanguageItems();
    for (std::uint8_t item = 1; item <= items; ++item) {
        WriteMenuLine(Message(listLanguages[item - 1].nameMessage), static_cast<char>('0' + item));
    }
    importLanguage = ChooseItem(items);
    ClrScr();

    if (importLanguage == 1) {
        listFileName = TrimTrailingBlanks(AskText(msgFileNamePrompt, maxText));
    } else {
        extensionPart = AskText(msgExtensionPrompt, 2);
        firstPart = AskText(msgFirstPartPrompt, 6);
        secondPart = AskText(msgSecondPartPrompt, 6);
        listFileName = OldListName();
    }
    if (!FileExists(listFileName)) {
        ReportFileNotFound();
        return;
    }

    TextColor(7);
    // The readers start on the released store; nothing of an earlier list may hang behind it.
    ReleaseList();
    DosFile text;
    DosFile bytes;
    OpenOrStop(text, listFileName, DosAccess::readOnly);
    OpenOrStop(bytes, listFileName, DosAccess::readWrite);
    ReadOldList(text, bytes);
    CloseOrStop(text);
    CloseOrStop(bytes);

    SetResultHeader();
    // The progress count ends without a line end; what follows (the overwrite question, a
    // failed save) starts on a line of its own.
    if (WhereX() != 1) WriteLine();
    // An existing list of the new name is replaced only when the user says so; a refused or
    // failed name is followed by a typed one. Once a save has failed, the user may give it up:
    // the pairs are rescued then.
    bool failed = false;
    for (;;) {
        if (ListFileNameTaken(listFileName) && !AskYes(msgOverwriteListQuestion)) {
            if (AskNewName(failed)) continue;
            RescueList();
            break;
        }
        const SaveOutcome outcome = SaveList();
        if (outcome == SaveOutcome::saved) break;
        failed = true;
        if (outcome == SaveOutcome::stopped || !AskNewName(true)) {
            RescueList();
            break;
        }
    }
    ReleaseList();
}
