// Looking up a word (menu item E): the pairs whose chosen side is exactly the typed text.
#include "maintenance/lookup.h"

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "maintenance/search.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

// Loads one chosen list and answers search after search from it, walking the matches and printing
// each pair, until the user declines another search or stops. Both ways out of the loop reach the
// one release at the end.
void LookUpWord() {
    ChooseListLanguage(true, true);
    if (abortFlag) return;
    if (!ChooseAndLoadList(true)) return;
    do {
        SideSearch search;
        // Leaving the loop, not the function, lets a confirmed stop still release the loaded list.
        if (!AskSideSearch(msgLookUpPrompt, search)) break;
        SetTextColour(7);
        bool found = false;
        for (std::uint16_t i = 0; NextMatch(i, search);) {
            WritePairLine(i);
            found = true;
        }
        if (!found) {
            SetTextColour(4);
            WriteText(Message(msgLookUpNotFound));
            WriteLine();
        }
    } while (AskYes(msgLookUpAgainQuestion));
    ReleaseList();
}
