// Saves killed at every step of writing: the settings file, the practice totals, the list of
// wrong answers, a merged list and a large list are each their old or their new content after
// the kill, the browser never offers what the killed save left, and the next save clears it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "chooser/choosefile.h"
#include "driver/config.h"
#include "e2e/practice_support.h"
#include "lists/listfile.h"
#include "lists/store.h"
#include "maintenance/merge.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "practice/shared.h"
#include "practice/singlepass.h"
#include "support/fixture.h"

namespace {

// One kind of save: the file it replaces, its old content, and the save itself (run in a child
// process that may be killed, and once more in the test afterwards).
struct CrashCase {
    const char* what;
    const char* file;
    std::function<void()> prepare;   // lays out the directory with the old content
    std::function<void()> save;
};

class CrashSaveTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        PrepareAction();
    }
    void TearDown() override {
        ReleaseList();
        ScriptedTest::TearDown();
    }

    // Runs the save in a child killed at step `step`; true when the child was killed, false
    // when it got through every step and ended by itself.
    bool SaveKilledAt(const CrashCase& c, long step) {
        pid_t child = fork();
        if (child == 0) {
            int code = 0;
            try {
                faults.killAtStep = step;
                c.save();
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            return true;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed";
        return false;
    }

    // The names the list browser offers for list language `language`.
    std::vector<std::string> Offered(std::uint8_t language) {
        listLanguage = language;
        std::vector<std::string> names;
        FileEntry* entries = ScanListFiles();
        for (FileEntry* entry = entries; entry != nullptr; entry = entry->next) names.push_back(entry->name);
        FreeFileEntries(entries);
        return names;
    }

    void CheckEveryStep(const CrashCase& c) {
        SCOPED_TRACE(c.what);
        // The content the save writes when it is not disturbed.
        c.prepare();
        const std::string oldBytes = ReadFile(c.file);
        RestartScript();
        c.save();
        const std::string newBytes = ReadFile(c.file);
        ASSERT_NE(oldBytes, newBytes);

        int kills = 0;
        for (long step = 1;; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            // Emptied, not removed: it is the current directory.
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                std::filesystem::remove_all(entry.path());
            c.prepare();
            RestartScript();
            if (!SaveKilledAt(c, step)) break;
            ++kills;
            const std::string now = ReadFile(c.file);
            EXPECT_TRUE(now == oldBytes || now == newBytes) << "a mixture of " << now.size() << " bytes";
            for (const std::string& name : Offered(listLanguage)) EXPECT_NE(name[0], '.') << name;
            for (const std::string& name : DosFindFiles("*.*")) EXPECT_NE(name[0], '.') << name;
            // The next save puts the new content in place and leaves nothing behind.
            RestartScript();
            c.save();
            EXPECT_EQ(ReadFile(c.file), newBytes);
            EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
            if (step > 200) break;
        }
        // The save has its create, at least one write, the sync and the rename to die in.
        EXPECT_GE(kills, 5);
    }

    // The scripted screen afresh with the case's keys, as each run of a save needs.
    void RestartScript() {
        StartScriptedScreen();
        FillTestMessages();
        PrepareAction();
        QueueKeys(keys);
    }

    std::string keys;   // what each run of the save is given to type
};

TEST_F(CrashSaveTest, SettingsFile) {
    const CrashCase c{"KXCONFIG.DAT", "KXCONFIG.DAT",
                      [this] { WriteFile("KXCONFIG.DAT", std::string("\x05" "E.KXL\x00\x00\x04LPT1\x02\x00\x00\x00", 16)); },
                      [] {
                          languageDriverName = "NEDERL.KXL";
                          colourMode = true;
                          printerPort = "COM2";
                          printerDriverPresent = true;
                          WriteConfigFile("EPSON.KXD");
                      }};
    CheckEveryStep(c);
}

TEST_F(CrashSaveTest, PracticeTotals) {
    const CrashCase c{"TOTGOED.DAT", "TOTGOED.DAT",
                      [this] { WriteFile("TOTGOED.DAT", std::string("\x10\x00\x00\x00\x08\x00\x00\x00", 8)); },
                      [] { SavePracticeTotals(TotalsRecord{17, 9}); }};
    CheckEveryStep(c);
}

TEST_F(CrashSaveTest, WrongAnswersList) {
    // A single pass over four pairs, two answered wrongly, saved over an older WRONG.KXL.
    const PracticePairs pairs = {{"ok", "x"}, {"ok", "ok"}, {"no", "nope"}, {"ok", "ok"}};
    keys = StartKeys("LIST.KXL", '1');
    for (int i = 0; i < 4; ++i) keys += "ok\r";
    // Save them, under the older list's name, with a description, overwriting it; no new pass.
    keys += std::string("Y") + "WRONG.KXL\r" + "to do\r" + "Y" + "N";
    const CrashCase c{"the wrong answers", "WRONG.KXL",
                      [this, pairs] {
                          WriteFile("LIST.KXL", ListFileBytes(0, "four", pairs));
                          WriteFile("WRONG.KXL", ListFileBytes(0, "older", {{"a", "b"}}));
                          WriteFile("TOTGOED.DAT", std::string(8, '\0'));
                      },
                      [] { SinglePassTest(); }};
    CheckEveryStep(c);
}

TEST_F(CrashSaveTest, MergedList) {
    // M.KX is there already: the merge asks before it replaces it.
    keys = std::string("1") + "A.KX\r" + "B.KX\r" + "N" + "M.KX\r" + "merged\r" + "Y";
    const CrashCase c{"a merged list", "M.KX",
                      [this] {
                          WriteFile("A.KX", ListFileBytes(0, "a", {{"w1", "t1"}, {"w2", "t2"}}));
                          WriteFile("B.KX", ListFileBytes(0, "b", {{"w3", "t3"}}));
                          WriteFile("M.KX", ListFileBytes(0, "older merge", {{"x", "y"}}));
                      },
                      [] { MergeLists(); }};
    CheckEveryStep(c);
}

TEST_F(CrashSaveTest, LargeList) {
    // The largest list, every text 80 characters, replacing a list of other letters.
    auto fill = [](char letter) {
        ReleaseList();
        entryCount = 0;
        listLanguage = 2;
        listDescription = std::string(1, letter);
        const std::string text(80, letter);
        while (entryCount < maxListEntries) {
            AppendEntry();
            SetForeignWord(entryCount, text);
            SetTranslation(entryCount, text);
        }
        listFileName = "EBIG.KXL";
    };
    const CrashCase c{"a large list", "EBIG.KXL",
                      [fill] {
                          fill('a');
                          static_cast<void>(SaveList());
                      },
                      [fill] {
                          fill('b');
                          static_cast<void>(SaveList());
                      }};
    CheckEveryStep(c);
}

}  // namespace
