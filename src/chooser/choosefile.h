// Choosing a list file: browsing the lists of a language by description, the name scheme,
// a typed name, and the description of a new list.
#pragma once

#include <string>

// newFile false: an existing list is wanted; true: a file to be written (its description is set).
// False when the user stopped in the choice of an existing list (End in the browser, the name
// scheme's questions or the typed name, the stop question confirmed): no name is set.
bool ChooseListFile(bool clearScreen, bool newFile);
// An existing list chosen and loaded into the store (a read-only or damaged one too); false,
// with the store released, when the user stopped in the chooser or (after the not-found report)
// the chosen file cannot be read.
bool ChooseAndLoadList(bool clearScreen);
// The same for an action that saves the list back over its file: false as well, with the store
// released, when the file did not fit the store whole (after the notice of the full list). A
// damaged list is loaded up to its damage and saved only under another name.
bool ChooseAndLoadWholeList(bool clearScreen);
// After a save that failed and was told: the name asked again for the list of the store (the
// name scheme from the prefix of listLanguage, or a typed name; the description stays), with
// the overwrite question `overwriteQuestion` when a file of that name exists (no: asked again).
// End at a prompt asks the stop question: false when the user gives the save up.
bool NameListFileAgain(int overwriteQuestion);
// SaveList, with the name asked again (message 11 for an existing file) after every failure,
// until the list is saved or the user gives the save up, which rescues the pairs (RescueList):
// the pairs in the store are never lost to a failed save.
void SaveListUntilSaved();

// One list file the browser can offer, in a doubly linked chain in directory order.
struct FileEntry {
    std::string name;          // the whole name as the directory gives it (the row shows 15 at most)
    std::string description;   // from the file's header, at most 65 characters
    FileEntry* next = nullptr;
    FileEntry* previous = nullptr;
};

// The browser's scan without drawing: every readable list file of listLanguage in the current
// directory, or none. The entries are heap blocks, given back with FreeFileEntries.
FileEntry* ScanListFiles();
void FreeFileEntries(FileEntry* first);
