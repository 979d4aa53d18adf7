// Looking up a word: a list used as a small dictionary, read and never written.
#pragma once

// Main menu item E: prints every pair whose chosen side is exactly the typed text.
void LookUpWord();
