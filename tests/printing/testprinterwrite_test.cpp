// TestPrinterWrite: the outcome of the last printer write and the user's choice after a failure.
#include <string>

#include "platform/dosfiles.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "printing/printlist.h"
#include "support/fixture.h"

namespace {

using PrinterWriteTest = ScriptedTest;

TEST_F(PrinterWriteTest, ReportsTheLastWriteAndAsksAfterAFailure) {
    struct Case {
        int lastWrite;
        const char* keys;
        PrinterOutcome outcome;
        const char* row1;   // the screen's first rows afterwards
        const char* row2;
    };
    const Case cases[] = {
        {dosOk, "", PrinterOutcome::success, "", ""},
        {dosWriteFault, "R", PrinterOutcome::retry, "M27", "M1R"},
        {dosWriteFault, "xs", PrinterOutcome::stop, "M27", "M1S"},   // other keys are ignored
        {dosAccessDenied, "S", PrinterOutcome::stop, "M27", "M1S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetScreenState();
        lastPrinterWrite = c.lastWrite;
        QueueKeys(c.keys);
        EXPECT_EQ(TestPrinterWrite(), c.outcome);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(lastPrinterWrite, dosOk);   // taken and cleared
        EXPECT_EQ(RowTrimmed(1), c.row1);
        EXPECT_EQ(RowTrimmed(2), c.row2);
    }
}

TEST_F(PrinterWriteTest, FailureColoursAreSetEvenOnAMonochromeScreen) {
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour);
        ResetScreenState();
        colourMode = colour;
        lastPrinterWrite = dosWriteFault;
        QueueKeys("R");
        TestPrinterWrite();
        EXPECT_EQ(CellAttr(1, 1), 4);    // message 27 in red
        EXPECT_EQ(CellAttr(1, 2), 14);   // message 1 in yellow
    }
}

}  // namespace
