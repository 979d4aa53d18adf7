// The program-wide state tests start from: test messages, plain key sets, default settings,
// no key layout and an empty list header. Free of GoogleTest, so the fuzz targets use it too.
#pragma once

#include <string>

#include "driver/config.h"
#include "driver/messages.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "practice/shared.h"
#include "screen/text.h"

// Messages "M0" .. "M120" (tests override the ones they look at) and plain key sets:
// 0 foreign/translation F T, 1 yes/no Y N, 2 retry/stop R S, 3 automatic/typed A T.
inline void FillTestMessages() {
    for (int n = 0; n < messageCount; ++n) messageTable[n] = "M" + std::to_string(n);
    keySets = {"FT", "YN", "RS", "AT"};
}

inline void ResetSettings() {
    languageDriverName.clear();
    colourMode = false;
    keyboardHelp = false;
    printerPort = "LPT1";
    displayType = 2;
    browseByDescription = false;
    deadKeys = false;
    printerDriverPresent = false;
}

inline void ResetProgramState() {
    FillTestMessages();
    ResetSettings();
    abortFlag = false;
    correctionKeyAllowed = false;
    reservedTopLines = 0;
    russianInput = false;
    controlKeyMap.fill(0);
    extendedKeyMap.fill(0);
    entryCount = 0;
    listFileName.clear();
    listDescription.clear();
    listLanguage = 0;
    shortTotalsReported = false;
}
