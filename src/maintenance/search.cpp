// The side and text of a search, the walk over the matching entries and the line of a pair.
#include "maintenance/search.h"

#include "driver/messages.h"
#include "keyboard/editline.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

bool AskSideSearch(int textPrompt, SideSearch& search) {
    WritePrompt(msgSideQuestion);
    search.foreignSide = AnsweredKey(sideKeys, 1);
    WritePrompt(textPrompt);
    search.text = EditLine(search.foreignSide, abortFlag, maxPairText);
    return !abortFlag;
}

bool NextMatch(std::uint16_t& i, const SideSearch& search) {
    while (NextEntry(i))
        if ((search.foreignSide ? ForeignWord(i) : Translation(i)) == search.text) return true;
    return false;
}

void WritePairLine(std::uint16_t i) {
    WriteText(ForeignWord(i) + ", " + Translation(i));
    WriteLine();
}
