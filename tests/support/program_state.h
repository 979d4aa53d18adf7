// The program-wide state tests start from: the scripted screen, no faults, an empty heap and
// store, test messages, plain key sets, default settings and every owner's state at its start.
// Free of GoogleTest, so the fuzz targets use it too.
#pragma once

#include <string>

#include "driver/config.h"
#include "driver/messages.h"
#include "driver/printerdriver.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/import.h"
#include "lists/store.h"
#include "platform/heap.h"
#include "platform/places.h"
#include "platform/scripted.h"
#include "practice/reviewmemory.h"
#include "practice/shared.h"
#include "printing/printlist.h"
#include "screen/font.h"
#include "screen/text.h"
#include "shell/trainer.h"

// The test text of message n: "M" and its number, so that a screen shows which message it is.
inline std::string TestMessage(int n) { return "M" + std::to_string(n); }

// Messages "M0" .. "M120" (tests override the ones they look at) and plain key sets:
// 0 foreign/translation F T, 1 yes/no Y N, 2 retry/stop R S, 3 automatic/typed A T.
inline void FillTestMessages() {
    for (int n = 0; n < messageCount; ++n) messageTable[n] = TestMessage(n);
    keySets = {"FT", "YN", "RS", "AT"};
}

inline void ResetProgramState() {
    // The platform: screen, keys, clock and faults; then every block still on the heap (those
    // of a run that ended by throwing too) goes back, and the owners below forget theirs.
    StartScriptedScreen();
    programDirectoriesLookedIn.clear();
    ReleaseHeap();
    ForgetStore();
    ForgetPrinterSequences();
    // The driver and the settings.
    ResetMessages();
    FillTestMessages();
    ResetSettings();
    printerPort = "LPT1";   // the first port the setup offers
    // Every owner's state, floor by floor.
    ResetScreenLayout();
    ResetFont();
    ResetKeyLayout();
    ResetLineEditor();
    ResetImport();
    ResetPracticeState();
    ResetReviewReports();
    ResetPrinting();
    ResetTrainer();
}
