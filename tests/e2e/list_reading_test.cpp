// Reading a list end to end: a damaged list is loaded up to its damage in every action, told,
// and never saved over; a read-only list is read by the actions that read and told with its own
// text where a save would go over it; a list over the limit says that a list holds no more.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/config.h"
#include "e2e/maintenance_lists_test.h"
#include "lists/store.h"
#include "maintenance/editlist.h"
#include "maintenance/lookup.h"
#include "maintenance/merge.h"
#include "maintenance/newlist.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/runerror.h"
#include "practice/drill.h"
#include "practice/singlepass.h"
#include "printing/printlist.h"
#include "support/fixture.h"

namespace {

class ListReadingRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        Restart();
    }
    void TearDown() override {
        ReleaseList();
        unsetenv("KWENDRIX_LPT1");
        ScriptedTest::TearDown();
    }
    // A fresh screen, store and folder for the next case of a table; the driver has the newer
    // texts (its extension block) when `newer`.
    void Restart(bool newer = true) {
        StartScriptedScreen();
        FillTestMessages();
        ResetMessagesExtensions(newer);
        messageTable[msgPressAKey] = "key";
        messageTable[msgWriteProtected] = "protected";
        messageTable[msgMemoryFull] = "memory full";
        messageTable[msgPrintedCount] = "#1 printed";
        browseByDescription = false;
        StartStore();
        Window(1, 1, 80, 24);
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
            std::filesystem::remove_all(entry.path());
        }
        setenv("KWENDRIX_LPT1", (dir / "PRINTER.OUT").c_str(), 1);
    }
    static void ResetMessagesExtensions(bool newer) {
        driverHasExtensions = newer;
        extensionTable.clear();   // every newer text in its built-in wording
    }
    // The action run with `keys` until it waits for the next key: the row above the cursor,
    // where a notice that waits for its key stands, and whether that row is red.
    std::string WaitingNotice(void (*run)(), const std::string& keys, bool& red) {
        QueueKeys(keys);
        EXPECT_THROW(run(), KeysExhausted);
        std::string row = ScreenRowText(cursorY - 1);
        red = (CellAttr(1, cursorY - 1) & 0x0F) == 4;
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
    std::string Told(MessageNumber n) { return Message(n) + " key"; }
};

// The two whole pairs every list here begins with: "ok" is the foreign word of both.
const std::vector<TestPair> twoPairs = {{"ok", "a"}, {"ok", "b"}};
std::string Bytes(const std::string& description, const std::vector<TestPair>& pairs) {
    return ListFileBytes(0, description, pairs);
}
std::vector<TestPair> With(std::vector<TestPair> pairs, const std::vector<TestPair>& more) {
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

// ---- A damaged list ----

// How a list is damaged after its whole pairs.
struct Damage {
    const char* what;
    std::string bytes;
};
const Damage damages[] = {
    {"a record cut short", "\x02" "ok" "\x05" "cu"},
    {"a length past the end", "\xC8" "ok, and then the file ends"},
};

// An action on the damaged list D.KX, and what it leaves: the file it writes and its bytes.
struct DamagedCase {
    const char* what;
    void (*run)();
    std::string keys;     // a blank takes each notice's key
    int damageTold;       // lists told as damaged
    int partTold;         // saves refused as going over a list loaded in part
    const char* written;  // the file the action writes, or nullptr
    std::string saved;
};

const DamagedCase damagedCases[] = {
    // Reading: the two pairs before the damage, and no more, are practised, looked up, printed.
    {"the drill", DrillUntilRight, "1" + Typed("D.KX") + " " + "1" + Typed("ok") + Typed("ok") + "N", 1, 0,
     "TOTGOED.DAT", std::string("\x02\x00\x00\x00\x02\x00\x00\x00", 8)},
    {"the look-up", LookUpWord, PickList("D.KX") + " " + "F" + Typed("ok") + "N", 1, 0, nullptr, ""},
    {"the printout", PrintList, PickList("D.KX") + " ", 1, 0, "PRINTER.OUT", ""},
    {"the merge, both lists damaged", MergeLists,
     PickList("D.KX") + " " + Typed("E.KX") + " " + "N" + Typed("M.KX") + Typed("merged"), 2, 0, "M.KX",
     Bytes("merged", With(twoPairs, {{"x", "y"}}))},
    // Saving: over the damaged file refused (twice here, once in another case of its name),
    // then saved under a new name with the pairs before the damage.
    {"an edit", EditList,
     PickList("D.KX") + " " + "NN" + " " + Typed("d.kx") + "Y" + " " + Typed("NEW.KX"), 1, 2, "NEW.KX",
     Bytes("cut", twoPairs)},
    {"pairs appended", AppendToList,
     PickList("D.KX") + " " + Typed("new") + Typed("pair") + Typed("") + " " + Typed("NEW.KX"), 1, 1, "NEW.KX",
     Bytes("cut", With(twoPairs, {{"new", "pair"}}))},
    {"a search and edit", SearchAndEdit, PickList("D.KX") + " " + "F" + Typed("zz") + "N" + " " + Typed("NEW.KX"), 1,
     1, "NEW.KX", Bytes("cut", twoPairs)},
    {"the wrong answers saved over it", SinglePassTest,
     "1" + Typed("D.KX") + " " + "1" + Typed("ok") + Typed("no") + "Y" + Typed("D.KX") + Typed("wrong") + "Y" + " " +
         Typed("W.KX") + "N",
     1, 1, "W.KX", ""},
};

TEST_F(ListReadingRun, ADamagedListIsLoadedUpToItsDamageToldAndNeverSavedOverItsFile) {
    for (const Damage& damage : damages) {
        for (const DamagedCase& c : damagedCases) {
            SCOPED_TRACE(std::string(c.what) + ", " + damage.what);
            const std::string damaged = Bytes("cut", twoPairs) + damage.bytes;
            const std::string other = Bytes("other", {{"x", "y"}}) + damage.bytes;
            auto prepare = [&](bool newer) {
                Restart(newer);
                WriteFile("D.KX", damaged);
                WriteFile("E.KX", other);
            };
            // Each blank of the keys answers a notice, which waits for it in red: count them.
            int damageTold = 0, partTold = 0;
            for (std::size_t at = c.keys.find(' '); at != std::string::npos; at = c.keys.find(' ', at + 1)) {
                prepare(true);
                bool red = false;
                const std::string notice = WaitingNotice(c.run, c.keys.substr(0, at), red);
                damageTold += notice == Told(msgListDamaged) ? 1 : 0;
                partTold += notice == Told(msgListPartlyLoaded) ? 1 : 0;
                EXPECT_TRUE(red) << notice;
            }
            EXPECT_EQ(damageTold, c.damageTold);
            EXPECT_EQ(partTold, c.partTold);
            // A driver without the newer texts shows them all the same: no older screen had them.
            for (bool newer : {true, false}) {
                prepare(newer);
                QueueKeys(c.keys);
                RunToTheEnd(c.run);
                EXPECT_EQ(KeysLeft(), 0u);
                EXPECT_EQ(ReadFile("D.KX"), damaged);
                EXPECT_EQ(ReadFile("E.KX"), other);
                if (c.written != nullptr && !c.saved.empty()) {
                    EXPECT_EQ(ReadFile(c.written), c.saved);
                }
                EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
                EXPECT_EQ(firstBlock->next, nullptr);
                if (c.run == LookUpWord) {
                    EXPECT_GT(RowOf("ok, a"), 0);
                    EXPECT_GT(RowOf("ok, b"), 0);
                }
                if (c.run == PrintList) {
                    EXPECT_TRUE(ReadFile("PRINTER.OUT").ends_with(" 14:05\r\n\r\n    ok - a\r\n    ok - b\r\n\r\n"))
                        << ReadFile("PRINTER.OUT");
                    EXPECT_GT(RowOf("2 printed"), 0);
                }
                if (c.run == SinglePassTest) {
                    // One of the two pairs was answered wrongly, whichever came second.
                    const std::string wrong = ReadFile("W.KX");
                    EXPECT_TRUE(wrong == Bytes("wrong", {twoPairs[0]}) || wrong == Bytes("wrong", {twoPairs[1]}));
                }
            }
        }
    }
}

// Picked in the browser (its header is whole), a damaged list is loaded as a typed one is.
TEST_F(ListReadingRun, ADamagedListPickedInTheBrowserIsLoadedUpToItsDamage) {
    browseByDescription = true;
    const std::string damaged = Bytes("cut", twoPairs) + damages[0].bytes;
    WriteFile("D.KX", damaged);
    QueueKeys("1" "\r" " " "F" + Typed("ok") + "N");
    RunToTheEnd(LookUpWord);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), Told(msgListDamaged));
    EXPECT_EQ(CellAttr(1, 1) & 0x0F, 4);
    EXPECT_GT(RowOf("ok, a"), 0);
    EXPECT_GT(RowOf("ok, b"), 0);
    EXPECT_EQ(ReadFile("D.KX"), damaged);
}

// Through a link, the damaged file is still the file a save must not go over.
TEST_F(ListReadingRun, ALinkToADamagedListIsNotSavedOverEither) {
    const std::string damaged = Bytes("cut", twoPairs) + damages[1].bytes;
    WriteFile("D.KX", damaged);
    std::filesystem::create_symlink("D.KX", dir / "LINK.KX");
    QueueKeys(PickList("LINK.KX") + " " + "NN" + " " + Typed("D.KX") + "Y" + " " + Typed("NEW.KX"));
    RunToTheEnd(EditList);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowsWith(Told(msgListPartlyLoaded)), 2);
    EXPECT_EQ(ReadFile("D.KX"), damaged);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.KX"));
    EXPECT_EQ(ReadFile("NEW.KX"), Bytes("cut", twoPairs));
}

// ---- A read-only list ----

// An action that only reads the read-only list R.KX.
struct ReadOnlyReadCase {
    const char* what;
    void (*run)();
    std::string keys;
    const char* written;
    std::string saved;
};

const ReadOnlyReadCase readOnlyReadCases[] = {
    {"the drill", DrillUntilRight, "1" + Typed("R.KX") + "1" + Typed("ok") + Typed("ok") + "N", "TOTGOED.DAT",
     std::string("\x02\x00\x00\x00\x02\x00\x00\x00", 8)},
    {"the look-up", LookUpWord, PickList("R.KX") + "F" + Typed("ok") + "N", nullptr, ""},
    {"the printout", PrintList, PickList("R.KX"), nullptr, ""},
    {"the merge's sources", MergeLists, PickList("R.KX") + Typed("S.KX") + "N" + Typed("M.KX") + Typed("merged"),
     "M.KX", Bytes("merged", With(twoPairs, {{"x", "y"}}))},
};

TEST_F(ListReadingRun, AReadOnlyListIsReadByTheActionsThatRead) {
    for (bool browse : {false, true}) {
        for (const ReadOnlyReadCase& c : readOnlyReadCases) {
            if (browse && c.run == MergeLists) continue;   // its second list is typed here
            SCOPED_TRACE(std::string(c.what) + (browse ? ", picked in the browser" : ", typed"));
            Restart();
            browseByDescription = browse;
            const std::string list = Bytes("read-only", twoPairs);
            WriteFile("R.KX", list);
            WriteFile("S.KX", Bytes("second", {{"x", "y"}}));
            ASSERT_EQ(chmod("R.KX", 0444), 0);
            ASSERT_EQ(chmod("S.KX", 0444), 0);
            std::string keys = c.keys;
            // The browser offers R.KX first: Enter instead of the typed name.
            if (browse) keys.replace(1, Typed("R.KX").size(), "\r");
            QueueKeys(keys);
            RunToTheEnd(c.run);
            EXPECT_EQ(KeysLeft(), 0u);
            EXPECT_EQ(RowsWith(Told(msgFileNotFound)), 0);
            EXPECT_EQ(RowsWith(ErrorLine(msgFileNotFound)), 0);
            EXPECT_EQ(ReadFile("R.KX"), list);
            struct stat st {};
            ASSERT_EQ(stat("R.KX", &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0444u);
            if (c.written != nullptr) {
                EXPECT_EQ(ReadFile(c.written), c.saved);
            }
            if (c.run == LookUpWord) {
                EXPECT_GT(RowOf("ok, a"), 0);
            }
            if (c.run == PrintList) {
                EXPECT_NE(ReadFile("PRINTER.OUT").find("    ok - a\r\n    ok - b\r\n"), std::string::npos);
                EXPECT_GT(RowOf("2 printed"), 0);
            }
        }
    }
}

// An action that saves over the read-only list: read, then the save is told with the read-only
// list's own text (a driver without it: the protected disk, as always), tried again after a key
// the user may have lifted it with, and named anew after Esc.
struct ReadOnlySaveCase {
    const char* what;
    void (*run)();
    std::string keys;   // up to the first failed save
    std::string saved;  // under NEW.KX
};

const ReadOnlySaveCase readOnlySaveCases[] = {
    {"an edit", EditList, PickList("R.KX") + "NN", Bytes("read-only", twoPairs)},
    {"pairs appended", AppendToList, PickList("R.KX") + Typed("new") + Typed("pair") + Typed(""),
     Bytes("read-only", With(twoPairs, {{"new", "pair"}}))},
    {"a new list, overwrite answered yes", NewList,
     "1" + Typed("new") + Typed("pair") + Typed("") + Typed("R.KX") + Typed("typed") + "Y",
     Bytes("typed", {{"new", "pair"}})},
};

TEST_F(ListReadingRun, ASaveOverAReadOnlyListIsToldWithItsOwnText) {
    for (bool newer : {true, false}) {
        for (const ReadOnlySaveCase& c : readOnlySaveCases) {
            SCOPED_TRACE(std::string(c.what) + (newer ? "" : ", a driver of the older texts"));
            Restart(newer);
            const std::string list = Bytes("read-only", twoPairs);
            WriteFile("R.KX", list);
            ASSERT_EQ(chmod("R.KX", 0444), 0);
            QueueKeys(c.keys + "x" + "\x1B" + Typed("NEW.KX"));
            RunToTheEnd(c.run);
            EXPECT_EQ(KeysLeft(), 0u);
            const std::string told = newer ? Told(msgListReadOnly) : std::string("protected key");
            EXPECT_EQ(RowsWith(told), 2);
            EXPECT_EQ(RowsWith(Told(msgFileNotFound)), 0);
            if (c.run == NewList) {
                EXPECT_GT(RowOf(Message(msgOverwriteListQuestion) + " Y"), 0);
            }
            EXPECT_EQ(ReadFile("R.KX"), list);
            EXPECT_EQ(ReadFile("NEW.KX"), c.saved);
            EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
        }
    }
}

// A text too long for one row with the request for a key: the request on the row below, neither
// broken inside a word (the Dutch driver's wording).
TEST_F(ListReadingRun, AReadOnlyListsLongTextKeepsTheRequestForAKeyWhole) {
    const std::string text = "Dit lijstbestand is alleen-lezen. Sla het op onder een andere naam.";
    extensionTable.assign(extensionCount, "");
    extensionTable[msgListReadOnly - messageCount] = text;
    messageTable[msgPressAKey] = "Druk op een toets.";
    WriteFile("R.KX", Bytes("read-only", twoPairs));
    ASSERT_EQ(chmod("R.KX", 0444), 0);
    QueueKeys("1" + Typed("new") + Typed("pair") + Typed("") + Typed("R.KX") + Typed("typed") + "Y" + "\x1B" +
              Typed("NEW.KX"));
    RunToTheEnd(NewList);
    EXPECT_EQ(KeysLeft(), 0u);
    const int row = RowOf(text);
    ASSERT_GT(row, 0);
    EXPECT_EQ(RowTrimmed(row + 1), "Druk op een toets.");
    EXPECT_EQ(ReadFile("NEW.KX"), Bytes("typed", {{"new", "pair"}}));
}

// ---- The list's limit ----

struct LimitCase {
    const char* what;
    void (*run)();
    int pairs;         // in L.KX
    long heapBlocks;   // list blocks memory has room for beyond the first, -1 any number
    std::string keys;
    bool limit;        // told as the list's limit (else as a full memory)
};

const LimitCase limitCases[] = {
    {"looking up in a list over the limit", LookUpWord, maxListEntries + 1, -1,
     PickList("L.KX") + " " + "F" + Typed("w16383") + "N", true},
    {"editing a list over the limit", EditList, maxListEntries + 1, -1, PickList("L.KX") + " ", true},
    {"appending to a full list", AppendToList, maxListEntries, -1, PickList("L.KX") + " ", true},
    {"a memory that is full first", LookUpWord, 200, 1, PickList("L.KX") + " " + "F" + Typed("w1") + "N", false},
};

TEST_F(ListReadingRun, AListOverTheLimitSaysAListHoldsNoMore) {
    for (bool newer : {true, false}) {
        for (const LimitCase& c : limitCases) {
            SCOPED_TRACE(std::string(c.what) + (newer ? "" : ", a driver of the older texts"));
            Restart(newer);
            std::vector<TestPair> pairs = NumberedPairs(c.pairs);
            const std::string list = Bytes("long", pairs);
            WriteFile("L.KX", list);
            if (c.heapBlocks >= 0)
                faults.heapLimitBytes = heapUsedBytes + c.heapBlocks * static_cast<long>(sizeof(ListBlock));
            QueueKeys(c.keys);
            RunToTheEnd(c.run);
            faults.heapLimitBytes = -1;
            EXPECT_EQ(KeysLeft(), 0u);
            const bool limitText = c.limit && newer;
            EXPECT_EQ(RowsWith(limitText ? Told(msgListLimit) : "memory full key"), 1);
            EXPECT_EQ(RowsWith(limitText ? "memory full key" : Told(msgListLimit)), 0);
            EXPECT_EQ(ReadFile("L.KX"), list);
            if (c.run == LookUpWord && c.limit) {
                EXPECT_GT(RowOf("w16383, t16383"), 0);   // the last pair the list holds
            }
        }
    }
}

}  // namespace
