// Editing a list end to end: every entry in turn, search and edit, and the stop that keeps the file.
#include <filesystem>
#include <string>
#include <vector>

#include "driver/messages.h"
#include "e2e/maintenance_lists_test.h"
#include "keyboard/editline.h"
#include "maintenance/editlist.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted.h"
#include "support/fixture.h"

namespace {

// Fixture for both editing actions, EditList and SearchAndEdit. The window starts at column 1, row
// 1, so the row numbers in the expectations are screen rows and window rows alike.
class EditListTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
    }
};

// With times 0 the result is an empty string, which the run over a list of 0 entries relies on.
std::string Repeated(const std::string& keys, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += keys;
    return all;
}

// The keys account for all 100 entries: 69 times N, Y with two typed lines for entry 70, then 30
// times N. A question too many or too few would shift every later key, so KeysLeft() and the file
// comparison both guard the count. A block holds 63 entries, so entry 70 lies in the second one,
// at its seventh slot.
TEST_F(EditListTest, RetypingEntry70ChangesOnlyThatPair) {
    std::vector<TestPair> pairs = NumberedPairs(100);
    WriteFile("L.KX", ListFileBytes(3, "French words", pairs));
    QueueKeys(PickList("L.KX") + Repeated("N", 69) + "Y" + Typed("neu") + Typed("new") +
              Repeated("N", 30));
    EditList();
    EXPECT_EQ(KeysLeft(), 0u);
    // Entry numbers start at 1 and the vector at 0, so entry 70 is pairs[69].
    pairs[69] = {"neu", "new"};
    EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(3, "French words", pairs));
}

TEST_F(EditListTest, AnsweringNoToEveryEntryRewritesTheSameList) {
    struct Case {
        int entries;
    };
    // Sizes around the block borders: no entry, one entry, a first block exactly full at 63, a
    // second block opened by entry 64, and 130 entries reaching into a third block.
    const Case cases[] = {{0}, {1}, {63}, {64}, {130}};
    for (const Case& c : cases) {
        SCOPED_TRACE("entries " + std::to_string(c.entries));
        std::string list = ListFileBytes(1, "Deutsch", NumberedPairs(c.entries));
        // Another signature than the one the trainer writes shows that the file was rewritten.
        WriteFile("L.KX", "XXXX" + list.substr(4));
        // The lower-case n also shows that the question accepts either case.
        QueueKeys(PickList("L.KX") + Repeated("n", c.entries));
        EditList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("L.KX"), list);
    }
}

TEST_F(EditListTest, ShowsEachEntryWithItsNumberAndAsksAboutIt) {
    colourMode = true;
    messageTable[msgChangeEntryQuestion] = "Change?";
    WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(2)));
    QueueKeys(PickList("L.KX") + "N" + "N");
    EditList();
    // The chooser's lines were cleared away: the entries start at the top of the window.
    EXPECT_EQ(RowTrimmed(1), "1 w1, t1");
    EXPECT_EQ(RowTrimmed(2), "Change? N");
    EXPECT_EQ(RowTrimmed(3), "2 w2, t2");
    EXPECT_EQ(RowTrimmed(4), "Change? N");
    EXPECT_EQ(CellAttr(1, 1), 5);   // the number in magenta
    // CellAttr takes the column first, then the row. The number and the blank behind it fill
    // columns 1 and 2, so the pair starts at column 3.
    EXPECT_EQ(CellAttr(3, 1), 7);   // the pair in light grey
    EXPECT_EQ(CellAttr(1, 2), 3);   // the question in cyan
}

TEST_F(EditListTest, EnterOnAnEmptyFieldKeepsThatSide) {
    struct Case {
        const char* name;
        // Both actions have the same signature, so one table can drive them with the same checks.
        void (*action)();
        std::string keys;   // after the list is picked
        TestPair first;     // entry 1 as saved
        TestPair second;    // entry 2 as saved
    };
    // In the edit cases Y or N answers for each of the two entries; in the search cases the keys
    // are the side, the search text, the two new texts and N to another search. With "NY", entry 1
    // is passed over, Esc empties the typed "abc" in entry 2, and Enter then keeps "w2".
    const Case cases[] = {
        {"edit, foreign word", EditList, "Y" + Typed("") + Typed("uno") + "N", {"w1", "uno"}, {"w2", "t2"}},
        {"edit, translation", EditList, "Y" + Typed("eins") + Typed("") + "N", {"eins", "t1"}, {"w2", "t2"}},
        {"edit, both", EditList, "Y" + Typed("") + Typed("") + "N", {"w1", "t1"}, {"w2", "t2"}},
        {"edit, a text erased with Esc", EditList, "NY" + Typed("abc\x1B") + Typed("zwei"),
         {"w1", "t1"}, {"w2", "zwei"}},
        {"search, foreign word", SearchAndEdit, "F" + Typed("w2") + Typed("") + Typed("due") + "N",
         {"w1", "t1"}, {"w2", "due"}},
        {"search, translation", SearchAndEdit, "T" + Typed("t1") + Typed("een") + Typed("") + "N",
         {"een", "t1"}, {"w2", "t2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClrScr();
        // Written again for each case, since the case before may have saved changed pairs.
        WriteFile("L.KX", ListFileBytes(1, "Deutsch", NumberedPairs(2)));
        QueueKeys(PickList("L.KX") + c.keys);
        c.action();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(1, "Deutsch", std::vector<TestPair>{c.first, c.second}));
    }
}

TEST_F(EditListTest, ASideKeptByAnEmptyEnterIsFoundByTheNextSearch) {
    messageTable[msgSearchAgainQuestion] = "Again?";
    WriteFile("L.KX", ListFileBytes(1, "Deutsch", NumberedPairs(3)));
    // The first search leaves entry 2 as w2/due. The second can find "w2" only if the empty Enter
    // really kept it, and then turns the pair into zwei/due.
    QueueKeys(PickList("L.KX") + "F" + Typed("w2") + Typed("") + Typed("due") + "Y" +
              "F" + Typed("w2") + Typed("zwei") + Typed("") + "N");
    SearchAndEdit();
    EXPECT_EQ(KeysLeft(), 0u);
    // The first retyping left an empty field on screen; the second search still shows the
    // foreign word it kept, beside the new translation.
    const int again = RowOf("Again? Y");
    // The rows below are counted from this one, so the test must end here if the question was not
    // found.
    ASSERT_GT(again, 0);
    EXPECT_EQ(RowTrimmed(again - 2), Message(msgForeignWordPrompt));
    EXPECT_EQ(RowTrimmed(again - 1), Message(msgTranslationPrompt) + " due");
    // Below the answered question come the side question, the search text and then the match,
    // hence three rows down.
    EXPECT_EQ(RowTrimmed(again + 3), "w2, due");
    EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(1, "Deutsch", {{"w1", "t1"}, {"zwei", "due"}, {"w3", "t3"}}));
}

// Entries 2, 5 and 9 hold "huis"; entry 3 and 7 differ from it only in case or accent.
std::vector<TestPair> HouseList() {
    std::vector<TestPair> pairs = NumberedPairs(10);
    pairs[1].foreign = pairs[4].foreign = pairs[8].foreign = "huis";
    pairs[2].foreign = "Huis";
    pairs[6].foreign = "h\x81is";   // u with diaeresis
    return pairs;
}

TEST_F(EditListTest, SearchOffersEveryExactMatchInListOrder) {
    std::vector<TestPair> pairs = HouseList();
    WriteFile("L.KX", ListFileBytes(4, "huizen", pairs));
    // A search without a match goes straight to the question about another one, so only Y follows
    // "HUIS". A search with matches asks for two new texts per match before that question.
    QueueKeys(PickList("L.KX") +
              "F" + Typed("HUIS") + "Y" +                        // no entry is HUIS
              "F" + Typed("huis") + Typed("a1") + Typed("b1") +   // entry 2
              Typed("a2") + Typed("b2") +                         // entry 5
              Typed("a3") + Typed("b3") + "Y" +                   // entry 9
              "F" + Typed("a2") + Typed("c2") + Typed("d2") + "Y" +   // found by its new text
              "F" + Typed("huis") + "Y" +                         // no longer there
              "T" + Typed("t4") + Typed("x4") + Typed("y4") + "N");   // the translation side
    SearchAndEdit();
    EXPECT_EQ(KeysLeft(), 0u);
    pairs[1] = {"a1", "b1"};
    // Entry 5 changes twice: the second search makes it a2/b2, and the search for "a2" makes it
    // c2/d2.
    pairs[4] = {"c2", "d2"};
    pairs[8] = {"a3", "b3"};
    pairs[3] = {"x4", "y4"};
    EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(4, "huizen", pairs));
}

TEST_F(EditListTest, SearchShowsTheMatchBeforeAskingForItsNewText) {
    WriteFile("L.KX", ListFileBytes(0, "", HouseList()));
    QueueKeys(PickList("L.KX") + "F" + Typed("huis"));
    // The keys end where the new foreign word is asked for, which freezes the screen at that
    // moment for the checks below.
    EXPECT_THROW(SearchAndEdit(), KeysExhausted);
    // The exception left the action before its end, so the test gives the loaded list back itself.
    ReleaseList();
    EXPECT_EQ(RowTrimmed(4), "huis, t2");
    EXPECT_EQ(RowTrimmed(5), Message(msgForeignWordPrompt));
}

TEST_F(EditListTest, SearchInAnEmptyListFindsNothingAndKeepsTheList) {
    std::string list = ListFileBytes(2, "empty", {});
    // Only the four signature bytes differ, so the final comparison shows that the list is saved
    // even when no search matched.
    WriteFile("L.KX", "XXXX" + list.substr(4));
    QueueKeys(PickList("L.KX") + "F" + Typed("") + "N");
    SearchAndEdit();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("L.KX"), list);
}

TEST_F(EditListTest, StopAfterChangesLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        void (*action)();
        std::string keys;   // after the list is picked
    };
    const std::string stop = Scan(scanEnd) + "Y";   // End, and yes to the stop question
    // Every case finishes at least one changed pair before the stop, so a save made on the way out
    // would show in the file.
    const Case cases[] = {
        {"edit, in a translation", EditList,
         "Y" + Typed("a") + Typed("b") + "Y" + Typed("c") + stop},
        {"edit, in a foreign word", EditList, "NY" + Typed("a") + Typed("b") + "Y" + stop},
        {"edit, at the change question", EditList, "Y" + Typed("a") + Typed("b") + stop},
        {"search, in a new text", SearchAndEdit,
         "F" + Typed("w1") + Typed("a") + Typed("b") + "Y" + "T" + Typed("t2") + Typed("c") + stop},
        {"search, in the search text", SearchAndEdit,
         "F" + Typed("w1") + Typed("a") + Typed("b") + "Y" + "F" + stop},
    };
    const std::string list = ListFileBytes(1, "Deutsch", NumberedPairs(5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("L.KX", list);
        QueueKeys(PickList("L.KX") + c.keys);
        c.action();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("L.KX"), list);
        EXPECT_TRUE(abortFlag);
        // The directory must hold the list alone, so a stopped action may not leave another file
        // beside it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"L.KX"});
    }
}

// End at "Change this pair?" asks the stop question; no goes on with the same question.
TEST_F(EditListTest, EndAtTheChangeQuestionAsksTheStopQuestionAndNoGoesOn) {
    messageTable[msgChangeEntryQuestion] = "Change?";
    messageTable[msgStopQuestion] = "Stop?";
    const std::vector<TestPair> pairs = NumberedPairs(3);
    WriteFile("L.KX", ListFileBytes(1, "Deutsch", pairs));
    QueueKeys(PickList("L.KX") + Scan(scanEnd));
    EXPECT_THROW(EditList(), KeysExhausted);
    EXPECT_EQ(RowTrimmed(1), "Stop?");

    // The first run ended in an exception, so the list is released and the screen and window are
    // set up afresh before the second.
    ReleaseList();
    StartScriptedScreen();
    Window(1, 1, 80, 24);
    // After End and N, the Y answers the change question for entry 1, still the current one. Two
    // typed lines and an N each for entries 2 and 3 complete the run.
    QueueKeys(PickList("L.KX") + Scan(scanEnd) + "N" + "Y" + Typed("a") + Typed("b") + "N" + "N");
    EditList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_FALSE(abortFlag);
    // Row 1 shows the entry again where the first run had the stop question, and the change
    // question stands once below it.
    EXPECT_EQ(RowTrimmed(1), "1 w1, t1");
    EXPECT_EQ(RowTrimmed(2), "Change? Y");
    std::vector<TestPair> changed = pairs;
    changed[0] = {"a", "b"};
    EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(1, "Deutsch", changed));
}

}  // namespace
