// Merging lists end to end: the merged file, the header with the list number, and the limits.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "maintenance/merge.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/screen.h"
#include "screen/text.h"
#include "support/fixture.h"

namespace {

class MergeTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        messageTable[msgMergeHeading] = "List #1 of the merge";
    }
};

// The naming of the merged list: a typed file name and a typed description.
const std::string nameMerged = Typed("M.KX") + Typed("merged");

std::vector<TestPair> Joined(std::vector<TestPair> first, const std::vector<TestPair>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(MergeTest, SavesTheJoinedListsAsANewList) {
    struct Case {
        const char* name;
        std::vector<TestPair> a, b;
        std::uint8_t languageA, languageB;
    };
    const Case cases[] = {
        {"a list with itself", NumberedPairs(5), NumberedPairs(5), 3, 3},
        {"63 and 1 entries cross into a second block", NumberedPairs(63, "a"), NumberedPairs(1, "b"), 1, 3},
        {"a list with only its header adds nothing", NumberedPairs(4, "a"), {}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = ListFileBytes(c.languageA, "first", c.a);
        const std::string b = ListFileBytes(c.languageB, "second", c.b);
        WriteFile("A.KX", a);
        WriteFile("B.KX", b);
        std::filesystem::remove(dir / "M.KX");   // a new name: no overwrite question
        QueueKeys(PickList("A.KX") + Typed("B.KX") + "N" + nameMerged);
        MergeLists();
        EXPECT_EQ(KeysLeft(), 0u);
        // The language of the last list read goes with the merged list.
        EXPECT_EQ(ReadFile("M.KX"), ListFileBytes(c.languageB, "merged", Joined(c.a, c.b)));
        EXPECT_EQ(ReadFile("A.KX"), a);
        EXPECT_EQ(ReadFile("B.KX"), b);
    }
}

TEST_F(MergeTest, ThreeListsFollowEachOther) {
    WriteFile("A.KX", ListFileBytes(1, "", NumberedPairs(2, "a")));
    WriteFile("B.KX", ListFileBytes(1, "", NumberedPairs(3, "b")));
    WriteFile("C.KX", ListFileBytes(1, "", NumberedPairs(1, "c")));
    QueueKeys(PickList("A.KX") + Typed("B.KX") + "Y" + Typed("C.KX") + "N" + nameMerged);
    MergeLists();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("M.KX"),
              ListFileBytes(1, "merged", Joined(Joined(NumberedPairs(2, "a"), NumberedPairs(3, "b")),
                                                NumberedPairs(1, "c"))));
}

TEST_F(MergeTest, AMissingFurtherListThenNoSavesWhatWasMerged) {
    const std::vector<TestPair> pairs = NumberedPairs(7);
    WriteFile("A.KX", ListFileBytes(2, "first", pairs));
    QueueKeys(PickList("A.KX") + Typed("NOPE.KX") + "x" + "N" + nameMerged);
    MergeLists();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("M.KX"), ListFileBytes(2, "merged", pairs));
    EXPECT_FALSE(FileThere("NOPE.KX"));
}

TEST_F(MergeTest, HeaderNamesTheListBeingChosenBelowTheKeyboardHelp) {
    keyboardHelp = true;
    WriteFile("DA.KX", ListFileBytes(1, "", NumberedPairs(3)));
    // German (prefix D, one help line and the footer row), the first list by a typed name, then
    // a missing list and yes to another one: the number stays 2.
    QueueKeys("2N" + Typed("DA.KX") + "N" + Typed("NOPE") + "x" + "Y");
    EXPECT_THROW(MergeLists(), KeysExhausted);
    ReleaseList();
    EXPECT_EQ(reservedTopLines, 3);
    EXPECT_EQ(Row(1, 8), "CTRL-A=\x84");   // the help stays above
    EXPECT_EQ(RowTrimmed(3), "List 2 of the merge");
    // The chooser starts from the prefix again: it offers the name scheme.
    EXPECT_EQ(RowTrimmed(4), Message(msgNameSchemeQuestion));
}

TEST_F(MergeTest, ListsThatDoNotFitAreCutWithANotice) {
    struct Case {
        const char* name;
        int entriesA, entriesB;
        long heapLimit;   // -1 none; else bytes beyond those out now: no further list block
        int kept;         // entries of the merged list
        std::string keys; // after the second list is named: the notices' keys
    };
    const Case cases[] = {
        {"the limit of 16383 entries", 16380, 5, -1, 16383, "x"},
        {"memory for no further block", 10, 60, 100, 63, "xx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TestPair> a = NumberedPairs(c.entriesA, "a");
        const std::vector<TestPair> b = NumberedPairs(c.entriesB, "b");
        WriteFile("A.KX", ListFileBytes(0, "", a));
        WriteFile("B.KX", ListFileBytes(0, "", b));
        std::filesystem::remove(dir / "M.KX");
        faults.heapLimitBytes = c.heapLimit < 0 ? -1 : heapUsedBytes + c.heapLimit;
        QueueKeys(PickList("A.KX") + Typed("B.KX") + c.keys + nameMerged);
        MergeLists();
        faults.heapLimitBytes = -1;
        EXPECT_EQ(KeysLeft(), 0u);
        std::vector<TestPair> kept = Joined(a, b);
        kept.resize(c.kept);
        EXPECT_EQ(ReadFile("M.KX"), ListFileBytes(0, "merged", kept));
    }
}

TEST_F(MergeTest, NoticeOfACutListWaitsForAKey) {
    messageTable[msgMergeIncomplete] = "Not everything merged.";
    messageTable[msgPressAKey] = "Press a key.";
    WriteFile("A.KX", ListFileBytes(0, "", NumberedPairs(16383)));
    WriteFile("B.KX", ListFileBytes(0, "", NumberedPairs(1)));
    QueueKeys(PickList("A.KX") + Typed("B.KX"));
    EXPECT_THROW(MergeLists(), KeysExhausted);
    ReleaseList();
    EXPECT_EQ(RowTrimmed(3), "Not everything merged. Press a key.");
}

}  // namespace
