// Changing the entries of an existing list: every entry in turn, or the entries matching a text.
#pragma once

// Main menu item 2: shows every entry in order and lets the user retype it.
void EditList();
// Main menu item 3: finds the entries whose chosen side is exactly a typed text and lets the
// user retype each, with as many search texts as wanted.
void SearchAndEdit();
