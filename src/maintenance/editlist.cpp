// Editing a list: every entry in turn (menu item 2), or the entries matching a search text (item 3).
#include "maintenance/editlist.h"

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "maintenance/search.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// Asks for a new foreign word and translation of entry i. Enter on an empty field keeps that
// side, as in the correction pop-up: a pair of the list never loses a side here. False when the
// user confirmed the stop question in either input (the list is then to be thrown away).
bool RetypeEntry(int i) {
    WritePrompt(msgForeignWordPrompt);
    const std::string foreign = EditLine(true, abortFlag, maxPairText);
    if (abortFlag) return false;
    if (!foreign.empty()) SetForeignWord(i, foreign);
    WritePrompt(msgTranslationPrompt);
    const std::string translation = EditLine(false, abortFlag, maxPairText);
    if (abortFlag) return false;
    if (!translation.empty()) SetTranslation(i, translation);
    return true;
}

}  // namespace

void EditList() {
    ChooseListLanguage(true, false);
    if (abortFlag) return;
    if (!ChooseAndLoadWholeList(true)) return;
    ClrScr();
    for (int i = 1; i <= entryCount; ++i) {
        SeekEntryBlock(i);
        SetTextColour(5);
        WriteText(IntToText(i));
        SetTextColour(7);
        WriteText(" ");
        WritePairLine(i);
        // End takes the stop request here too; confirmed, the list is thrown away as after a
        // stop in the editor.
        const bool change = AskYesOrStop(msgChangeEntryQuestion, abortFlag);
        if (abortFlag || (change && !RetypeEntry(i))) {
            ReleaseList();
            return;
        }
    }
    SaveListUntilSaved();
    ReleaseList();
}

void SearchAndEdit() {
    ChooseListLanguage(true, true);
    if (abortFlag) {
        ReleaseList();
        return;
    }
    if (!ChooseAndLoadWholeList(true)) return;
    do {
        SideSearch search;
        if (!AskSideSearch(msgSearchTextPrompt, search)) {
            ReleaseList();
            return;
        }
        // A retyped entry is found by its new text in the next search.
        for (std::uint16_t i = 0; NextMatch(i, search);) {
            SetTextColour(7);
            WritePairLine(i);
            if (!RetypeEntry(i)) {
                ReleaseList();
                return;
            }
        }
    } while (AskYes(msgSearchAgainQuestion));
    SaveListUntilSaved();
    ReleaseList();
}
