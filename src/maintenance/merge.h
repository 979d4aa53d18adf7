// Merging lists: the entries of further lists appended to a first one and saved as a new list.
#pragma once

// Main menu item 7.
void MergeLists();
