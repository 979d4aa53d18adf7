// Looking up a word end to end: the matching pairs in list order, msgLookUpNotFound, and a file never written.
#include <string>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "maintenance/lookup.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "support/fixture.h"

namespace {

class LookUpTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        messageTable[msgLookUpNotFound] = "Not found.";
    }

    // The trimmed rows of the window from row `first` on, as long as they are not empty.
    std::vector<std::string> RowsFrom(int first) {
        std::vector<std::string> rows;
        for (int y = first; y <= 24 && !RowTrimmed(y).empty(); ++y) rows.push_back(RowTrimmed(y));
        return rows;
    }
};

TEST_F(LookUpTest, PrintsEveryMatchingPairInListOrder) {
    std::vector<TestPair> pairs = NumberedPairs(130);
    pairs[4] = {"kat", "poes"};     // entry 5, first block
    pairs[128] = {"kat", "cat"};    // entry 129, third block
    pairs[63] = {"", "leeg"};       // entry 64, first slot of the second block
    const std::string list = ListFileBytes(3, "dieren", pairs);
    WriteFile("L.KX", list);
    QueueKeys(PickList("L.KX") +
              "F" + Typed("kat") + "Y" +
              "T" + Typed("cat") + "Y" +     // a translation prints its foreign word first
              "F" + Typed("Kat") + "Y" +     // other case: nothing
              "F" + Typed("") + "N");        // empty: the entries with an empty foreign word
    LookUpWord();
    EXPECT_EQ(KeysLeft(), 0u);
    const std::string side = Message(msgSideQuestion) + " ";
    const std::string word = Message(msgLookUpPrompt);
    const std::string again = Message(msgLookUpAgainQuestion) + " ";
    const std::vector<std::string> expected = {
        Message(msgFileNamePrompt) + " L.KX",
        side + "F", word + " kat", "kat, poes", "kat, cat", again + "Y",
        side + "T", word + " cat", "kat, cat", again + "Y",
        side + "F", word + " Kat", "Not found.", again + "Y",
        side + "F", word, ", leeg", again + "N",
    };
    EXPECT_EQ(RowsFrom(1), expected);
    EXPECT_EQ(ReadFile("L.KX"), list);
}

TEST_F(LookUpTest, AnEmptyListFindsNothing) {
    colourMode = true;
    WriteFile("L.KX", ListFileBytes(0, "", {}));
    QueueKeys(PickList("L.KX") + "F" + Typed("kat") + "N");
    LookUpWord();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(4), "Not found.");
    EXPECT_EQ(CellAttr(1, 4), 4);   // in red
}

TEST_F(LookUpTest, StopInTheSearchTextEndsTheLookUp) {
    const std::string list = ListFileBytes(0, "", NumberedPairs(3));
    WriteFile("L.KX", list);
    QueueKeys(PickList("L.KX") + "F" + Scan(scanEnd) + "Y");
    LookUpWord();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_TRUE(abortFlag);
    EXPECT_EQ(ReadFile("L.KX"), list);
}

}  // namespace
