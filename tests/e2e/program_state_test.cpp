// The fresh state every test starts from: whatever a test or an ended run left in an owner's
// state, on the heap or in the fault switches is back at its start.
#include <gtest/gtest.h>

#include <functional>

#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/screen.h"
#include "support/fixture.h"
#include "support/program_state.h"

namespace {

// One row of the table: leave dirties globals of one owner, and fresh returns true only when the
// values it reads are back at their start. The two are kept as separate functions so that the test
// can run the reset between them.
struct StateCase {
    const char* owner;
    std::function<void()> leave;    // what a test or an ended run leaves behind
    std::function<bool()> fresh;    // the owner's state at its start
};

// A new row should leave values that differ from the start values, or fresh would pass even
// without a reset: displayType is left at 1 and expected at 2. The lambdas capture nothing and run
// only when called, so building the table touches no program state.
const StateCase stateCases[] = {
    {"fault switches",
     [] { faults.killAtStep = 3; faults.heapLimitBytes = 10; faults.writeBytesLeft = 0; },
     [] { return faults.killAtStep == 0 && faults.heapLimitBytes == -1 && faults.writeBytesLeft == -1; }},
    {"scripted clock",
     [] {
         // The start state also holds exactly one time, so the size alone would not show a reset;
         // the hour does, 23 here against 14 afterwards.
         faults.scriptedTimes = {DosTime{23, 59, 0, 0}};
         // Index 4 lies past the single scripted time, so the list and its index have to be reset
         // together.
         faults.scriptedTimeIndex = 4;
         faults.scriptedMilliseconds = {100, 2000};
         faults.scriptedMillisecondIndex = 1;
     },
     [] { return faults.clockScripted && faults.scriptedTimes.size() == 1 &&
                 faults.scriptedTimes[0].hour == 14 && faults.scriptedTimeIndex == 0 &&
                 faults.scriptedMilliseconds.empty() && faults.scriptedMillisecondIndex == 0; }},
    {"heap", [] { HeapGet(100); HeapNew<std::string>(); },
     [] { return heapUsedBytes == 0 && heapBlocks.empty(); }},
    {"store",
     [] {
         AllocateFirstBlock();
         entryCount = 7;
         listLanguage = 3;
         listDescription = "d";
         partlyLoadedFiles = {"CUT.KX"};
     },
     [] {
         return firstBlock == nullptr && entryCount == 0 && listLanguage == 0 && listDescription.empty() &&
                partlyLoadedFiles.empty();
     }},
    {"settings", [] { colourMode = true; deadKeys = true; displayType = 1; },
     [] { return !colourMode && !deadKeys && displayType == 2 && printerPort == "LPT1"; }},
    {"screen layout", [] { reservedTopLines = 3; }, [] { return reservedTopLines == 0; }},
    {"key layout", [] { russianInput = true; extendedKeyMap[30] = 132; },
     [] { return !russianInput && extendedKeyMap[30] == 0; }},
    {"line editor", [] { abortFlag = true; correctionKeyAllowed = true; },
     [] { return !abortFlag && !correctionKeyAllowed; }},
    {"import", [] { oldFormat = 4; importLanguage = 5; firstPart = "ABC"; },
     [] { return oldFormat == 1 && importLanguage == 1 && firstPart.empty(); }},
    {"practice", [] { shortTotalsReported = totalsNotKeptReported = true; },
     [] { return !shortTotalsReported && !totalsNotKeptReported; }},
    {"printing", [] { lastPrinterWrite = 101; }, [] { return lastPrinterWrite == 0; }},
    {"main menu", [] { menuChoice = 9; }, [] { return menuChoice == 0; }},
    {"screen", [] { Window(5, 5, 10, 10); WriteText("left"); },
     [] { return windowLeft == 1 && cursorX == 1 && ScreenRowText(5).find("left") == std::string::npos; }},
};

using ProgramStateTest = ScriptedTest;

TEST_F(ProgramStateTest, AFreshStateForgetsWhatTheLastTestLeft) {
    for (const StateCase& c : stateCases) {
        SCOPED_TRACE(c.owner);
        // Each owner is dirtied and reset in turn, so a row starts from the state the previous
        // reset left.
        c.leave();
        ResetProgramState();
        // EXPECT rather than ASSERT lets the remaining owners be checked after one fails, with the
        // trace naming the owner.
        EXPECT_TRUE(c.fresh());
    }
}

}  // namespace
