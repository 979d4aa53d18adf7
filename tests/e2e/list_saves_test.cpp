// Saving a list never loses the typed pairs and never replaces a list unasked: failures are told
// and the name is asked again, existing files get the overwrite question, a partly loaded list
// is not written over its file, and a symlinked list is updated where it lives.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "e2e/save_actions.h"
#include "lists/import.h"
#include "lists/store.h"
#include "maintenance/editlist.h"
#include "maintenance/merge.h"
#include "maintenance/newlist.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/runerror.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

class ListSaveRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        SetSaveFailureTexts();
    }
    void TearDown() override {
        ReleaseList();
        unsetenv("KWENDRIX_DRIVE_B");
        ScriptedTest::TearDown();
    }
    void EmptyTheFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_symlink()) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add);
            }
            std::filesystem::remove_all(entry.path());
        }
    }
    // A fresh screen and store for the next case of a table.
    void Restart() {
        StartScriptedScreen();
        FillTestMessages();
        SetSaveFailureTexts();
        StartStore();
        Window(1, 1, 80, 24);
    }
    // The first screen row whose text starts with `start`, 0 when there is none.
    int FindRow(const std::string& start) {
        for (int y = 1; y <= 24; ++y)
            if (Row(y).compare(0, start.size(), start) == 0) return y;
        return 0;
    }
};

TEST_F(ListSaveRun, AFullDiskIsToldAndTheNameAskedAgainWithEveryPairKept) {
    for (const SaveCase& c : saveCases) {
        for (long bytesLeft : {0L, 5L}) {
            SCOPED_TRACE(std::string(c.what) + ", bytes written before the disk is full: " +
                         std::to_string(bytesLeft));
            Restart();
            EmptyTheFolder();
            c.prepare();
            const bool existed = FileThere(c.file);
            // The disk is full for one save; the user makes room and names the same file again.
            QueueKeys(c.keys + " " + Typed(c.file) + (existed ? c.overwrite : "") + c.after);
            faults.writeBytesLeft = bytesLeft;
            faults.writeFailuresLeft = 1;
            RunToTheEnd(c.run);
            EXPECT_EQ(KeysLeft(), 0u);
            EXPECT_EQ(RowsWith("protected key"), 1);
            EXPECT_EQ(ReadFile(c.file), c.saved);
            EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
            EXPECT_EQ(firstBlock->next, nullptr);
        }
    }
}

// A new list of one typed pair, first named `name`, which cannot be saved: told, and the name
// asked again, under which the pair is saved.
TEST_F(ListSaveRun, ANameNoFileCanHaveIsToldAndAskedAgain) {
    struct NameCase {
        const char* what;
        std::string name;
    };
    const NameCase cases[] = {
        {"the current folder", "."},
        {"an existing folder", "SUB"},
        {"a folder that does not exist", "nodir\\list"},
        {"a drive that is not there", "B:LIST"},
        {"a name too long for the disk", std::string(200, '\x82')},   // 400 bytes of UTF-8
        {"a link that leads to itself", "LOOP.KX"},
        {"a FIFO (never opened: it would wait for a reader)", "PIPE"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        EmptyTheFolder();
        std::filesystem::create_directory(dir / "SUB");
        std::filesystem::create_symlink("LOOP.KX", dir / "LOOP.KX");
        ASSERT_EQ(mkfifo("PIPE", 0644), 0);
        unsetenv("KWENDRIX_DRIVE_B");
        QueueKeys("1" + Typed("new") + Typed("pair") + Typed("") + Typed(c.name) + Typed("typed") + " " +
                  Typed("GOOD.KX"));
        RunToTheEnd(NewList);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowsWith("give a name key"), 1);
        EXPECT_EQ(ReadFile("GOOD.KX"), ListFileBytes(0, "typed", {{"new", "pair"}}));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"GOOD.KX", "LOOP.KX", "PIPE", "SUB"}));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "LOOP.KX"));
    }
}

TEST_F(ListSaveRun, ANameThatJustFitsTheDiskIsSaved) {
    // The hidden file of the save must fit as well.
    for (std::size_t length : {249u, 255u}) {
        SCOPED_TRACE(length);
        Restart();
        EmptyTheFolder();
        const std::string name(length, 'n');
        QueueKeys("1" + Typed("new") + Typed("pair") + Typed("") + Typed(name) + Typed("typed"));
        RunToTheEnd(NewList);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile(name), ListFileBytes(0, "typed", {{"new", "pair"}}));
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
    }
}

TEST_F(ListSaveRun, AReadOnlyListGetsTheOverwriteQuestionAndIsNeverReplacedUnasked) {
    struct ReadOnlyCase {
        const char* what;
        std::string answer;   // to the overwrite question, and on to the other name
        int told;             // write protection told
    };
    const ReadOnlyCase cases[] = {
        {"not replaced: named again", "N" + Typed("OTHER.KX") + Typed("other"), 0},
        {"replace it: told until Esc, then named again", "Y" "x" "\x1B" + Typed("OTHER.KX"), 2},
    };
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        EmptyTheFolder();
        Put("RO.KX", oldList);
        chmod("RO.KX", 0444);
        QueueKeys("1" + Typed("new") + Typed("pair") + Typed("") + Typed("RO.KX") + Typed("typed") + c.answer);
        RunToTheEnd(NewList);
        EXPECT_EQ(KeysLeft(), 0u);
        if (c.told > 0) {
            // "no" names the file again on a cleared screen
            EXPECT_GT(FindRow(Message(msgOverwriteListQuestion) + " Y"), 0);
        }
        EXPECT_EQ(RowsWith("protected key"), c.told);
        EXPECT_EQ(ReadFile("RO.KX"), oldList);
        const char* description = c.told == 0 ? "other" : "typed";   // a name asked again keeps it
        EXPECT_EQ(ReadFile("OTHER.KX"), ListFileBytes(0, description, {{"new", "pair"}}));
    }
}

TEST_F(ListSaveRun, APartlyLoadedListIsNeverSavedOverItsFile) {
    struct PartCase {
        const char* what;
        void (*run)();
        int pairs;        // in the file
        long heapLimit;   // -1 none
    };
    const PartCase cases[] = {
        {"appending to a list over the limit", AppendToList, 16384, -1},
        {"editing a list over the limit", EditList, 16384, -1},
        {"searching a list over the limit", SearchAndEdit, 16384, -1},
        {"appending to a list that fills memory", AppendToList, 100, 0},
        {"editing a list that fills memory", EditList, 100, 0},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        EmptyTheFolder();
        const std::string whole = ListFileBytes(0, "big", NumberedPairs(c.pairs));
        Put("BIG.KX", whole);
        faults.heapLimitBytes = c.heapLimit == 0 ? heapUsedBytes : -1;   // no block beyond the first
        // The limit notice takes a key; then the action is over: no pair, no search, no name.
        QueueKeys(PickList("BIG.KX") + " ");
        RunToTheEnd(c.run);
        faults.heapLimitBytes = -1;
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GT(FindRow(Message(msgMemoryFull) + " key"), 0);
        EXPECT_EQ(FindRow(Message(msgPairsInstruction1)), 0);   // the typing of pairs never began
        EXPECT_EQ(ReadFile("BIG.KX"), whole);
        EXPECT_EQ(firstBlock->next, nullptr);
    }
}

TEST_F(ListSaveRun, MergeAndImportAskBeforeTheyReplaceAList) {
    struct ReplaceCase {
        const char* what;
        void (*run)();
        std::string keys;        // up to the overwrite question
        std::string refused;     // "N" and another name
        const char* file;
        const char* other;
        std::string saved;       // under the name that was accepted
    };
    const std::string merged = ListFileBytes(0, "merged", With(NumberedPairs(2, "a"), NumberedPairs(2, "b")));
    const ReplaceCase cases[] = {
        {"merge", MergeLists, PickList("A.KX") + Typed("B.KX") + "N" + Typed("OLD.KX") + Typed("merged"),
         "N" + Typed("NEW.KX") + Typed("merged"), "OLD.KX", "NEW.KX", merged},
        {"import", ImportOldList, "61" + Typed("OLD") + Typed("OLD.KX"), "N" + Typed("NEW.KX"), "OLD.KX", "NEW.KX",
         ListFileBytes(0, Message(msgNoLanguageName), NumberedPairs(4))},
    };
    for (const ReplaceCase& c : cases) {
        for (bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replace ? ", replaced" : ", named again"));
            Restart();
            EmptyTheFolder();
            Put("A.KX", ListFileBytes(0, "a", NumberedPairs(2, "a")));
            Put("B.KX", ListFileBytes(0, "b", NumberedPairs(2, "b")));
            Put("OLD", ListFileBytes(0, "", NumberedPairs(4)).substr(6));   // layout 6: records only
            Put(c.file, oldList);
            QueueKeys(c.keys + (replace ? "Y" : c.refused));
            RunToTheEnd(c.run);
            EXPECT_EQ(KeysLeft(), 0u);
            EXPECT_GT(FindRow(Message(msgOverwriteListQuestion) + " "), 0);
            EXPECT_EQ(ReadFile(c.file), replace ? c.saved : oldList);
            EXPECT_EQ(FileThere(c.other), !replace);
            if (!replace) {
                EXPECT_EQ(ReadFile(c.other), c.saved);
            }
        }
    }
}

TEST_F(ListSaveRun, TheWrongAnswersUnderAReadOnlyNameOrAFolderAreToldAndNamedAgain) {
    struct WrongCase {
        const char* what;
        void (*prepare)();
        std::string keys;   // from the name of the list of wrong answers on
        const char* told;
    };
    const WrongCase cases[] = {
        {"a read-only list", [] { Put("WRONG.KXL", oldList); chmod("WRONG.KXL", 0444); },
         Typed("WRONG.KXL") + Typed("to do") + "Y" + "\x1B" + Typed("OTHER.KXL"), "protected key"},
        {"a folder", [] { std::filesystem::create_directory("WRONG.KXL"); },
         Typed("WRONG.KXL") + Typed("to do") + " " + Typed("OTHER.KXL"), "give a name key"},
    };
    for (const WrongCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        EmptyTheFolder();
        Put("LIST.KXL", ListFileBytes(0, "two", {{"ok", "x"}, {"no", "nope"}}));
        c.prepare();
        QueueKeys("1" + Typed("LIST.KXL") + "1" + Typed("ok") + Typed("ok") + "Y" + c.keys + "N");
        RunToTheEnd(SinglePassTest);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowsWith(c.told), 1);
        EXPECT_EQ(ReadFile("OTHER.KXL"), ListFileBytes(0, "to do", {{"no", "nope"}}));
        if (!std::filesystem::is_directory(dir / "WRONG.KXL")) {
            EXPECT_EQ(ReadFile("WRONG.KXL"), oldList);
        }
        // The visit's totals are written as the pass left them: two asked, one right.
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x02\x00\x00\x00\x01\x00\x00\x00", 8));
    }
}

TEST_F(ListSaveRun, SavingThroughASymlinkReplacesTheLinkedFileAndKeepsItsModeAndOwner) {
    struct LinkCase {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;   // link name, what it points to
    };
    const LinkCase cases[] = {
        {"a relative link into another folder", {{"LIST.KXL", "real/list.kxl"}}},
        {"an absolute link", {{"LIST.KXL", "@/real/list.kxl"}}},
        {"a chain of two links", {{"LIST.KXL", "other.kxl"}, {"other.kxl", "real/list.kxl"}}},
    };
    const std::string old = ListFileBytes(0, "linked", NumberedPairs(2));
    std::vector<TestPair> added = NumberedPairs(2);
    added.push_back({"new", "pair"});
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
        std::filesystem::create_directory(dir / "real");
        WriteFile("real/list.kxl", old);
        ASSERT_EQ(chmod("real/list.kxl", 0640), 0);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown("real/list.kxl", 4321, 4322), 0);
        }
        for (const auto& [name, target] : c.links) {
            std::string to = target[0] == '@' ? (dir / target.substr(2)).string() : target;
            std::filesystem::create_symlink(to, dir / name);
        }
        QueueKeys(PickList("LIST.KXL") + Typed("new") + Typed("pair") + Typed(""));
        RunToTheEnd(AppendToList);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("real/list.kxl"), ListFileBytes(0, "linked", added));
        for (const auto& [name, target] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir / name)) << name;
        }
        struct stat st {};
        ASSERT_EQ(stat("real/list.kxl", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 4322u);
        }
        // Nothing was left beside the link or the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 1);
    }
}

}  // namespace
