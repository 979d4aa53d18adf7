// Choosing a list file: browsing the lists of a language by description, the name scheme,
// a typed name, and the description of a new list.
#pragma once

// newFile false: an existing list is wanted; true: a file to be written (its description is set).
void ChooseListFile(bool clearScreen, bool newFile);
