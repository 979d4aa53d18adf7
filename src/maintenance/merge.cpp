// Merging lists (menu item 7): further lists appended to the first and saved as a new list.
#include "maintenance/merge.h"

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "maintenance/editlist.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

// The screen rows of the merge: a header row naming which list is being chosen, and the
// chooser below it. R is the first row below the keyboard help.
void ShowHeaderWindow(int r) { Window(1, r, screenWidth, r + 2); }
void ShowChooserWindow(int r) { Window(1, r + 1, screenWidth, 24); }

void WriteMergeHeader(int r, int listNumber) {
    ShowHeaderWindow(r);
    WriteText(ExpandTemplate(Message(msgMergeHeading), IntToText(listNumber), "", ""));
    ShowChooserWindow(r);
}

// Appends the entries of the list file listFileName to the store. False when the file still
// had entries that could not be taken (the size limit or memory), after the notice.
bool AppendListFile() {
    // A damaged list gives the pairs before its damage, told as it is read.
    if (ReadListFile(listFileName, true) != ListLoad::cut) return true;
    SetTextColour(4);
    WriteText(Message(msgMergeIncomplete) + " " + Message(msgPressAKey));
    WriteLine();
    ReadWholeKey();
    return false;
}

}  // namespace

void MergeLists() {
    ChooseListLanguage(true, true);
    std::string prefix = listFileName;   // every choice starts again from the prefix
    if (abortFlag) return;
    SetTextColour(7);
    ClrScr();
    ++reservedTopLines;
    const int r = reservedTopLines;
    WriteMergeHeader(r, 1);
    if (!ChooseAndLoadList(false)) return;
    int listNumber = 1;
    bool more = true;
    while (more) {
        ++listNumber;
        SetTextColour(7);
        ClrScr();
        listFileName = prefix;
        WriteMergeHeader(r, listNumber);
        // A stop in the chooser ends the merge; nothing is written.
        if (!ChooseListFile(false, false)) {
            ReleaseList();
            return;
        }
        if (!ListFileReadable(listFileName)) {
            ReportFileNotFound();
            --listNumber;
        } else if (!AppendListFile()) {
            break;
        }
        more = AskYes(msgMergeAgainQuestion);
    }
    SetTextColour(7);
    Window(1, r, screenWidth, 24);
    ClrScr();
    WriteText(Message(msgMergedListHeading) + " ");
    WriteLine();
    // An existing list of the chosen name is replaced only when the user says so.
    for (;;) {
        listFileName = prefix;
        ChooseListFile(false, true);
        if (!ListFileNameTaken(listFileName) || AskYes(msgOverwriteListQuestion)) break;
    }
    SaveListUntilSaved();
    ReleaseList();
}
