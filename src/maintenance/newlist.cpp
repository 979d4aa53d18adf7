// A new list and appending to a list, both through one entry loop that takes typed pairs.
#include "maintenance/newlist.h"

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// Takes pairs after the last one in the store until an empty text, a full memory or a full
// list. False when the user stopped the action; the caller then saves nothing. directColours:
// appending shows the memory message in its colours even on a monochrome screen.
bool EnterPairs(bool directColours) {
    SetTextColour(7);
    WriteLine(Message(msgPairsInstruction1));
    WriteLine(Message(msgPairsInstruction2));
    // A loaded list may already be full; one more entry would pass the limit. The user is told
    // before the action goes on to save the list unchanged.
    if (entryCount >= maxListEntries) {
        ReportListFull(directColours);
        return true;
    }
    correctionKeyAllowed = true;
    bool memoryOk = true;
    bool incomplete = false;   // the loop ended on an entry with an empty text
    for (;;) {
        if (!AppendEntry(directColours)) {
            memoryOk = false;
            break;
        }
        SetTextColour(5);
        WriteText(IntToText(entryCount));
        SetTextColour(3);
        WriteText(" " + Message(msgForeignWordPrompt) + " ");
        const std::string foreign = CutText(EditLine(true, abortFlag, maxPairText), maxPairText);
        SetForeignWord(entryCount, foreign);
        if (abortFlag) break;
        if (foreign.empty()) {
            incomplete = true;
            break;
        }
        SetTextColour(3);
        WriteText(Message(msgTranslationPrompt) + " ");
        const std::string translation = CutText(EditLine(false, abortFlag, maxPairText), maxPairText);
        SetTranslation(entryCount, translation);
        if (abortFlag) break;
        if (translation.empty()) {
            incomplete = true;
            break;
        }
        if (entryCount >= maxListEntries) break;
    }
    correctionKeyAllowed = false;
    if (abortFlag) return false;
    // After a full memory nothing is dropped: the entry that found no room was never counted.
    if (memoryOk && incomplete) --entryCount;
    return true;
}

}  // namespace

void NewList() {
    ChooseListLanguage(true, true);
    if (abortFlag) return;
    // The language's own prefix, given back when the user will not overwrite a file. The first
    // letter of the refused name is not enough: a typed name starts with any letter, and a list of
    // no language has no prefix (so no name scheme) at all.
    const std::string prefix = listFileName;
    ClrScr();
    entryCount = 0;
    if (!EnterPairs(false)) {
        ReleaseList();
        return;
    }
    for (;;) {
        ChooseListFile(true, true);
        // A read-only file is a list all the same: it gets the question before it is replaced.
        if (!ListFileNameTaken(listFileName)) break;
        if (AskYes(msgOverwriteListQuestion)) break;
        listFileName = prefix;
    }
    SaveListUntilSaved();
    ReleaseList();
}

void AppendToList() {
    ChooseListLanguage(true, true);
    if (abortFlag) return;
    if (!ChooseAndLoadWholeList(true)) return;
    if (!EnterPairs(true)) {
        ReleaseList();
        return;
    }
    SaveListUntilSaved();
    ReleaseList();
}
