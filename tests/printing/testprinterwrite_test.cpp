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
        const char* answer;   // the key the question shows as answered, or "": no question
    };
    const Case cases[] = {
        {dosOk, "", PrinterOutcome::success, ""},
        {dosWriteFault, "R", PrinterOutcome::retry, "R"},
        {dosWriteFault, "xs", PrinterOutcome::stop, "S"},   // other keys are ignored
        {dosAccessDenied, "S", PrinterOutcome::stop, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetScreenState();
        lastPrinterWrite = c.lastWrite;
        QueueKeys(c.keys);
        EXPECT_EQ(TestPrinterWrite(), c.outcome);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(lastPrinterWrite, dosOk);   // taken and cleared
        // The screen's first rows afterwards: the failure and the question with its answer.
        const bool asked = *c.answer != '\0';
        EXPECT_EQ(RowTrimmed(1), asked ? Message(msgPrinterFailure) : "");
        EXPECT_EQ(RowTrimmed(2), asked ? Message(msgPrinterRetryQuestion) + c.answer : "");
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
        EXPECT_EQ(CellAttr(1, 1), 4);    // msgPrinterFailure in red
        EXPECT_EQ(CellAttr(1, 2), 14);   // msgPrinterRetryQuestion in yellow
    }
}

}  // namespace
