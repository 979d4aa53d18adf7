// Looking up a word (menu item E): the pairs whose chosen side is exactly the typed text.
#include "maintenance/lookup.h"

#include <string>

#include "chooser/choosefile.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "maintenance/editlist.h"
#include "platform/screen.h"
#include "screen/choose.h"
#include "screen/text.h"

void LookUpWord() {
    ChooseListLanguage(true, true);
    if (abortFlag) return;
    if (!ChooseAndLoadList(true)) return;
    do {
        WritePrompt(msgSideQuestion);
        bool foreignSide = AnsweredKey(sideKeys, 1);
        WritePrompt(msgLookUpPrompt);
        std::string word = EditLine(foreignSide, abortFlag, maxPairText);
        if (abortFlag) break;
        SetTextColour(7);
        bool found = false;
        for (std::uint16_t i = 0; NextEntry(i);) {
            if ((foreignSide ? ForeignWord(i) : Translation(i)) != word) continue;
            // The foreign word comes first whichever side was searched.
            WriteText(ForeignWord(i) + ", " + Translation(i));
            WriteLine();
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
