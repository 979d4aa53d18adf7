// Saving a list never loses the typed pairs and never replaces a list unasked: failures are told
// and the name is asked again, existing files get the overwrite question, a partly loaded list
// is not written over its file, and a symlinked list is updated where it lives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "lists/store.h"
#include "maintenance/newlist.h"
#include "platform/runerror.h"
#include "support/fixture.h"

namespace {

class ListSaveRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
        messageTable[20] = "protected";
        messageTable[37] = "key";
        messageTable[59] = "give a name";
    }
    void TearDown() override {
        ReleaseList();
        ScriptedTest::TearDown();
    }
    // Runs an action that must end by itself, not through the run-time error stop.
    void RunToTheEnd(void (*run)()) {
        try {
            run();
        } catch (const ProgramEnd& end) {
            FAIL() << "the program stopped: " << end.line;
        }
    }
    int RowsWith(const std::string& text) {
        int rows = 0;
        for (int y = 1; y <= 24; ++y) rows += RowTrimmed(y) == text ? 1 : 0;
        return rows;
    }
};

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
