// The list actions on a missing list file, or cancelled at the language menu, write nothing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/maintenance_lists_test.h"
#include "maintenance/editlist.h"
#include "maintenance/lookup.h"
#include "maintenance/merge.h"
#include "platform/screen.h"
#include "printing/printlist.h"
#include "screen/text.h"
#include "support/fixture.h"

namespace {

// Runs five list actions from one table with scripted keys, first naming a list that does not
// exist, then leaving at the language menu. The fixture starts the list store and points the
// printer at a file in the test directory, so stray printing shows up there like any other written
// file. Both tests also check that the action used up its keys.
class MissingListTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        setenv("KWENDRIX_LPT1", (dir / "PRINTER.OUT").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("KWENDRIX_LPT1");
        ScriptedTest::TearDown();
    }

    bool ScreenShows(const std::string& line) {
        for (int y = 1; y <= 24; ++y) {
            if (RowTrimmed(y) == line) return true;
        }
        return false;
    }
};

struct ActionCase {
    const char* name;
    void (*action)();
};
const ActionCase actions[] = {
    {"edit", EditList}, {"search and edit", SearchAndEdit}, {"look up", LookUpWord},
    {"merge", MergeLists}, {"print", PrintList},
};

TEST_F(MissingListTest, AMissingListIsReportedAndNothingIsWritten) {
    for (const ActionCase& c : actions) {
        SCOPED_TRACE(c.name);
        // Without a fresh screen the message left by the previous action would satisfy ScreenShows
        // for this one.
        ResetScreenState();
        Window(1, 1, 80, 24);
        reservedTopLines = 0;
        QueueKeys(PickList("NOPE.KX") + "x");
        c.action();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_TRUE(ScreenShows(ErrorLine(msgFileNotFound)));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
}

TEST_F(MissingListTest, CancelAtTheLanguageMenuEndsTheAction) {
    WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(2)));
    for (const ActionCase& c : actions) {
        SCOPED_TRACE(c.name);
        // The previous action leaves the flag true, so without this reset the check below would
        // pass on a stale value.
        abortFlag = false;
        QueueKeys("7");
        c.action();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_TRUE(abortFlag);
        EXPECT_FALSE(FileThere("PRINTER.OUT"));
        EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(0, "", NumberedPairs(2)));
    }
}

}  // namespace
