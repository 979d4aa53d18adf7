// Searching a list by the exact text of one side: what the search-and-edit and the look-up share.
#pragma once

#include <cstdint>
#include <string>

// A search: the side compared and the text that side must be, byte for byte.
struct SideSearch {
    bool foreignSide = true;
    std::string text;
};

// Asks the side (key set 0) and then the text after textPrompt, typed with the foreign-character
// input when the foreign side is searched. False when the user confirmed the stop question.
bool AskSideSearch(int textPrompt, SideSearch& search);
// Moves i on to the next entry whose searched side is exactly the text, as NextEntry moves (the
// store on that entry's block; i = 0 starts at entry 1): false after the last. Slots are
// compared as they stand at each step, so an entry retyped meanwhile is judged by its new text.
bool NextMatch(std::uint16_t& i, const SideSearch& search);
// Entry i as one line, the foreign word first whichever side was searched: "word, translation".
void WritePairLine(std::uint16_t i);
