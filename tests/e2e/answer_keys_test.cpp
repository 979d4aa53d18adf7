// Questions compare the upper-cased answer with a key exactly as the driver stores it, so a key
// set written in small letters is accepted but every question takes its other branch.
#include <gtest/gtest.h>

#include "chooser/choosefile.h"
#include "maintenance/editlist.h"
#include "screen/choose.h"
#include "support/fixture.h"

namespace {

using AnswerKeyTest = ScriptedTest;

TEST_F(AnswerKeyTest, SmallLetterSetTakesTheOtherBranch) {
    struct Case {
        const char* keys;      // key set 1
        const char* typed;     // the answer to "use the name scheme?", then a typed name
        const char* fileName;  // what the chooser gives back
    };
    const Case cases[] = {
        {"YN", "n" "TYPED.B1\r", "TYPED.B1"},
        {"yn", "y" "TYPED.B1\r", "TYPED.B1"},   // y is accepted, but Y is not the stored y
        {"yn", "n" "TYPED.B1\r", "TYPED.B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.typed);
        StartScriptedScreen();
        keySets[1] = c.keys;
        listFileName = "D";
        QueueKeys(c.typed);
        ChooseListFile(true, false);
        EXPECT_EQ(listFileName, c.fileName);
        EXPECT_EQ(KeysLeft(), 0u);
    }
}

TEST_F(AnswerKeyTest, CapitalSetStillChoosesItsFirstKey) {
    keySets[1] = "YN";
    QueueKeys("y");
    EXPECT_TRUE(AnsweredKey(1, 1));
    keySets[1] = "yn";
    QueueKeys("y");
    EXPECT_FALSE(AnsweredKey(1, 1));
}

}  // namespace
