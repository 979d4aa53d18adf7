// Choosing a list file: browsing the lists of a language by description, the name scheme,
// a typed name, and the description of a new list.
#pragma once

#include <string>

// newFile false: an existing list is wanted; true: a file to be written (its description is set).
void ChooseListFile(bool clearScreen, bool newFile);
// An existing list chosen and loaded into the store; false, after the not-found report and with
// the store released, when the chosen file does not exist.
bool ChooseAndLoadList(bool clearScreen);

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
