// TOTGOED.DAT where it cannot be written, on real file systems: a folder the user may not write
// (as the user nobody when run as root) and a read-only mount. Practice goes on without totals,
// told once; a file that can be written but not replaced is written in place. A short file is
// told as damaged and kept as TOTGOED.BAK before a new one is begun.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/practice_support.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "practice/drill.h"
#include "practice/hangman.h"
#include "practice/markedtest.h"
#include "practice/reviewmemory.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

const std::string totals10of7("\x0A\x00\x00\x00\x07\x00\x00\x00", 8);
const std::string shortTotals("\x0A\x00\x00\x00\x07", 5);
constexpr int cannotSwitch = 77;

class TotalsRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        Reset();
        // In direction 1 the foreign word "ok" is the answer to both pairs.
        WriteFile("LIST.KXL", ListFileBytes(0, "two", {{"ok", "a"}, {"ok", "b"}}));
    }
    void TearDown() override {
        std::filesystem::current_path(dir);
        if (!mounted.empty()) umount2(mounted.c_str(), MNT_DETACH);
        chmod(dir.c_str(), 0755);
        ScriptedTest::TearDown();
    }
    // A fresh screen and store; the driver has the newer texts when `newer`. The review file's
    // own notices are its tests' matter: told already.
    void Reset(bool newer = true) {
        StartScriptedScreen();
        PrepareAction();
        driverHasExtensions = newer;
        extensionTable.clear();
        messageTable[msgWriteProtected] = "protected";
        messageTable[msgPressAKey] = "key";
        messageTable[msgLifelongCounts] = "total #1/#2";
        reviewFileReported = true;
    }
    // The mode run with `keys` until it waits for the next key: the red row above the cursor.
    std::string WaitingNotice(void (*run)(), const std::string& keys) {
        QueueKeys(keys);
        EXPECT_THROW(run(), KeysExhausted);
        EXPECT_EQ(CellAttr(1, cursorY - 1) & 0x0F, 4);
        std::string row = ScreenRowText(cursorY - 1);
        row.erase(row.find_last_not_of(' ') + 1);
        ReleaseList();
        return row;
    }
    std::string Told(MessageNumber n) { return Message(n) + " key"; }
    // Runs `body` in a child process as the user nobody (run as root), or as the user with the
    // test folder's write permission taken away; skipped when that cannot be arranged.
    void InAFolderTheUserMayNotWrite(const std::function<void()>& body) {
        const bool root = geteuid() == 0;
        if (root) {
            // The folder stays root's; what the test gives the user is nobody's.
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                if (entry.path().filename() != "LIST.KXL") {
                    ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
                }
            }
        } else {
            ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (root && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                         setresuid(65534, 65534, 65534) != 0))
                _exit(cannotSwitch);
            // A temporary folder of root's own may be closed to nobody; a folder nobody may
            // write is no test.
            if (access("LIST.KXL", R_OK) != 0 || access(".", W_OK) == 0) _exit(cannotSwitch);
            // Whatever happens, the child ends here: it must not go on with the other tests.
            try {
                body();
            } catch (...) {
                ADD_FAILURE() << "the modes in the child ended by an exception";
            }
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        chmod(dir.c_str(), 0755);
        if (WIFEXITED(status) && WEXITSTATUS(status) == cannotSwitch) GTEST_SKIP() << "cannot run as the user nobody";
        ASSERT_TRUE(WIFEXITED(status)) << "the child was killed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the modes in the child failed (see above)";
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
    }
    // A small tmpfs at `name` below the test folder with the list in it, for files put there
    // before it is made read-only; false when it cannot be mounted (not root, no permission).
    bool MountSmallDisk(const std::string& name) {
        const std::filesystem::path at = dir / name;
        std::filesystem::create_directory(at);
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return false;
        mounted = at.string();
        std::filesystem::copy_file(dir / "LIST.KXL", at / "LIST.KXL");
        return true;
    }
    bool MakeDiskReadOnly() {
        return mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::string mounted;
};

struct Mode {
    const char* name;
    void (*run)();
    std::string keys;   // from the direction on, to the mode's end
};

// Both answers right, then no other series or pass.
const Mode modes[] = {
    {"marked test", MarkedTest, "1" "2\r" "ok\rok\r" "N"},
    {"drill", DrillUntilRight, "1" "ok\rok\r" "N"},
    {"single pass", SinglePassTest, "1" "ok\rok\r" "N"},
    {"guessing game", HangmanGame, "1" "Y" "1\r" "ok"},
};
const std::string listKeys = "1" "LIST.KXL\r";

// No TOTGOED.DAT, and none can be made: the first mode says so, none says it again, each runs to
// its end, and nothing is left in the folder.
TEST_F(TotalsRun, WithoutTotalsInAFolderTheUserMayNotWriteEveryModeRunsAndItIsToldOnce) {
    InAFolderTheUserMayNotWrite([this] {
        EXPECT_EQ(WaitingNotice(MarkedTest, listKeys + "1"), Told(msgTotalsNotKept));
        for (const Mode& mode : modes) {
            SCOPED_TRACE(mode.name);
            Window(1, 1, 80, 24);
            ClrScr();
            QueueKeys(listKeys + mode.keys);
            RunToTheEnd(mode.run);
            EXPECT_EQ(KeysLeft(), 0u);
            EXPECT_EQ(RowsWith(Told(msgTotalsNotKept)), 0);
            if (mode.run != HangmanGame) {
                EXPECT_GT(FindRow("total 2/2"), 0);   // counted from 0 for the visit
            }
        }
    });
    EXPECT_FALSE(FileThere("TOTGOED.DAT"));
    EXPECT_FALSE(FileThere("KXREVIEW.DAT"));
}

// TOTGOED.DAT the user may write, in a folder that takes no new file: written in place, the
// same file, without a word.
TEST_F(TotalsRun, TotalsThatCannotBeReplacedAreWrittenInPlace) {
    WriteFile("TOTGOED.DAT", totals10of7);
    struct stat before {};
    ASSERT_EQ(stat("TOTGOED.DAT", &before), 0);
    InAFolderTheUserMayNotWrite([this] {
        QueueKeys(listKeys + modes[0].keys);
        RunToTheEnd(MarkedTest);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(RowsWith(Told(msgTotalsNotKept)), 0);
        EXPECT_EQ(RowsWith("protected key"), 0);
        EXPECT_GT(FindRow("total 9/12"), 0);
    });
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x0C\x00\x00\x00\x09\x00\x00\x00", 8));
    struct stat after {};
    ASSERT_EQ(stat("TOTGOED.DAT", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// A short TOTGOED.DAT in such a folder cannot be kept aside: it stays as it is, and the totals
// are not kept.
TEST_F(TotalsRun, AShortTotalsFileThatCannotBeKeptAsideIsLeftAsItIs) {
    WriteFile("TOTGOED.DAT", shortTotals);
    InAFolderTheUserMayNotWrite([this] {
        EXPECT_EQ(WaitingNotice(MarkedTest, listKeys + "1"), Told(msgTotalsNotKept));
        QueueKeys(listKeys + modes[0].keys);
        RunToTheEnd(MarkedTest);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GT(FindRow("total 2/2"), 0);
    });
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), shortTotals);
    EXPECT_FALSE(FileThere("TOTGOED.BAK"));
}

// On a read-only mount, with and without a TOTGOED.DAT: told once, practised, nothing changed.
TEST_F(TotalsRun, OnAReadOnlyDiskThePracticeGoesOnWithoutTotals) {
    if (geteuid() != 0 || !MountSmallDisk("ro")) GTEST_SKIP() << "cannot mount a small disk (needs root)";
    std::filesystem::create_directory(dir / "ro" / "none");
    std::filesystem::copy_file(dir / "LIST.KXL", dir / "ro" / "none" / "LIST.KXL");
    WriteFile("ro/TOTGOED.DAT", totals10of7);
    ASSERT_TRUE(MakeDiskReadOnly());
    struct Folder {
        const char* what;
        const char* path;
        const char* total;
    };
    const Folder folders[] = {{"with totals", "ro", "total 9/12"}, {"without", "ro/none", "total 2/2"}};
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.what);
        std::filesystem::current_path(dir / f.path);
        ResetPracticeState();
        Reset();
        EXPECT_EQ(WaitingNotice(MarkedTest, listKeys + "1"), Told(msgTotalsNotKept));
        for (const Mode& mode : modes) {
            SCOPED_TRACE(mode.name);
            Reset();
            QueueKeys(listKeys + mode.keys);
            RunToTheEnd(mode.run);
            EXPECT_EQ(KeysLeft(), 0u);
            EXPECT_EQ(RowsWith(Told(msgTotalsNotKept)), 0);
            if (mode.run != HangmanGame) {
                EXPECT_GT(FindRow(f.total), 0);
            }
        }
    }
    std::filesystem::current_path(dir);
    EXPECT_EQ(ReadFile("ro/TOTGOED.DAT"), totals10of7);
    EXPECT_FALSE(FileThere("ro/none/TOTGOED.DAT"));
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

// A short TOTGOED.DAT where it can be written: told as damaged (a driver without the newer text
// shows the totals it starts from, as it always did), kept as TOTGOED.BAK in place of an older
// one, and the visit counted from 0 in a new file.
TEST_F(TotalsRun, AShortTotalsFileIsToldKeptAsideAndBegunAnew) {
    for (bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "a driver with the newer texts" : "a driver of the older texts");
        ResetPracticeState();
        Reset(newer);
        WriteFile("TOTGOED.DAT", shortTotals);
        WriteFile("TOTGOED.BAK", "an older damaged copy");
        EXPECT_EQ(WaitingNotice(MarkedTest, listKeys + "1"), newer ? Told(msgTotalsDamaged) : "total 0/0 key");
        EXPECT_EQ(ReadFile("TOTGOED.BAK"), shortTotals);
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string(8, '\0'));
        Reset(newer);
        QueueKeys(listKeys + modes[0].keys);
        RunToTheEnd(MarkedTest);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GT(FindRow("total 2/2"), 0);
        EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x02\x00\x00\x00\x02\x00\x00\x00", 8));
        EXPECT_EQ(ReadFile("TOTGOED.BAK"), shortTotals);
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
    }
}

}  // namespace
