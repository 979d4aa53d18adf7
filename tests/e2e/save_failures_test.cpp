// A failed list save tells its cause, and the user always has a way out: End after a failure asks
// the stop question, and a save given up leaves its pairs in the rescue place. Real file systems
// where the cause needs one (a full and a read-only tmpfs, a folder the user may not write, a
// sticky folder), the fault switches for the last steps of a save, and typed names whose
// trailing blanks are no part of them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/maintenance_lists_test.h"
#include "e2e/save_actions.h"
#include "platform/faults.h"
#include "platform/keys.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string endKey = Scan(scanEnd);
// The rescue file's name by the scripted clock (7 March 1996, 14:05:00).
const std::string rescueName = "rescue-19960307-140500.kxl";

class SaveFailureRun : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            savedVariables.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
        }
        Restart();
    }
    void TearDown() override {
        ReleaseList();
        Unmount();
        for (std::size_t i = 0; i < std::size(variables); ++i) {
            if (savedVariables[i]) setenv(variables[i], savedVariables[i]->c_str(), 1);
            else unsetenv(variables[i]);
        }
        ScriptedTest::TearDown();
    }
    // A fresh screen, store, folder and rescue place for the next case of a table: the state
    // folder, the home and the temporary folder all inside the test's folder.
    void Restart() {
        ReleaseList();
        Unmount();
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        StartScriptedScreen();
        ResetMessages();
        FillTestMessages();
        SetSaveFailureTexts();
        StartStore();
        Window(1, 1, 80, 24);
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "tmp");
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    }
    // A driver with the extension block, whose texts are then the built-in English ones.
    void UseExtensionTexts() { driverHasExtensions = true; }

    // A tmpfs of 64 KB at `name` in the test folder, read-only when asked; false where the
    // system lets no test mount one.
    bool MountTmpfs(const std::string& name, bool readOnly) {
        fs::create_directories(dir / name);
        const std::string path = (dir / name).string();
        if (mount("tmpfs", path.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=64k") != 0) return false;
        mounts.push_back(path);
        return true;
    }
    void Unmount() {
        for (const std::string& path : mounts) umount2(path.c_str(), MNT_DETACH);
        mounts.clear();
    }

    // How a run as the user nobody went.
    enum class NobodyRun { ran, noSuchUser, broken };
    // Runs the action as the user nobody in a child process, whose screen is then this one's.
    NobodyRun RunAsNobody(void (*run)()) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return NobodyRun::broken;
        const pid_t child = fork();
        if (child < 0) return NobodyRun::broken;
        if (child == 0) {
            close(pipeEnds[0]);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            try {
                run();
            } catch (...) {
            }
            ScreenImage cells{};
            SaveScreen(cells);
            const std::size_t left = KeysLeft();
            bool sent = write(pipeEnds[1], &cells, sizeof cells) == static_cast<ssize_t>(sizeof cells) &&
                        write(pipeEnds[1], &left, sizeof left) == static_cast<ssize_t>(sizeof left);
            _exit(sent ? 0 : 4);
        }
        close(pipeEnds[1]);
        ScreenImage cells{};
        std::size_t left = 0;
        const bool got = read(pipeEnds[0], &cells, sizeof cells) == static_cast<ssize_t>(sizeof cells) &&
                         read(pipeEnds[0], &left, sizeof left) == static_cast<ssize_t>(sizeof left);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return NobodyRun::noSuchUser;
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return NobodyRun::broken;
        RestoreScreen(cells);
        nobodyKeysLeft = left;
        return NobodyRun::ran;
    }

    // Rows that tell `text` with the request for a key: on the text's row, or on the row below.
    int TimesTold(const std::string& text) {
        int told = 0;
        for (int y = 1; y <= 24; ++y) {
            if (RowTrimmed(y) == text + " key") ++told;
            if (RowTrimmed(y) == text && y < 24 && RowTrimmed(y + 1) == "key") ++told;
        }
        return told;
    }
    // The text from the row that starts with `start` on, up to the request for a key: rows
    // broken at a blank joined by one, a full row (a path broken where the row ends) by none.
    std::string TextFrom(const std::string& start) {
        int y = RowStarting(start);
        if (y == 0) return {};
        std::string text = RowTrimmed(y);
        while (y < 24 && text.find(" key") == std::string::npos && RowTrimmed(y) != "key") {
            const bool full = RowTrimmed(y).size() == screenWidth;
            ++y;
            text += (full ? "" : " ") + RowTrimmed(y);
        }
        return text;
    }
    std::string RescueText(const fs::path& path) {
        return ExpandTemplate(Message(msgPairsRescued), path.string(), "", "") + " key";
    }
    // Every file below `folder` (relative to the test folder).
    std::vector<std::string> FilesBelow(const std::string& folder) {
        std::vector<std::string> names;
        if (!fs::is_directory(dir / folder)) return names;
        for (const auto& entry : fs::recursive_directory_iterator(dir / folder))
            if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void RunToTheEnd(void (*run)()) {
        try {
            run();
        } catch (const ProgramEnd& end) {
            FAIL() << "the program stopped: " << end.line;
        } catch (const KeysExhausted&) {
            FAIL() << "the action waits for a key: no way out";
        }
    }

    static constexpr const char* variables[] = {"XDG_STATE_HOME", "HOME", "TMPDIR"};
    std::vector<std::optional<std::string>> savedVariables;
    std::vector<std::string> mounts;
    std::size_t nobodyKeysLeft = 0;
};

const std::string newPairKeys = Typed("new") + Typed("pair") + Typed("");
const std::string newListSaved = ListFileBytes(0, "typed", {{"new", "pair"}});

// Every action that saves a list, its first save failing (a write-protected disk): Esc gives up
// the retry and the name is asked again, where End and yes give the save up. The rescue file
// then holds what the save would have written, and a list the save would have replaced keeps its
// bytes.
TEST_F(SaveFailureRun, EndAfterAFailedSaveGivesItUpAndRescuesThePairsOfEveryAction) {
    std::vector<SaveCase> cases(std::begin(saveCases), std::end(saveCases));
    cases.push_back(leechCase);
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string giveUp = c.keys + "\x1B" + endKey + "Y";
        // Up to the key the rescue's line waits for: the screen as the user reads it.
        Restart();
        c.prepare();
        const bool existed = FileThere(c.file);
        const std::string kept = ReadFile(c.file);
        faults.createWriteProtected = 1;
        QueueKeys(giveUp);
        EXPECT_THROW(c.run(), KeysExhausted);
        EXPECT_EQ(TimesTold("protected"), 1);
        const fs::path rescue = dir / "state" / "kwendrix" / rescueName;
        EXPECT_EQ(ReadFile("state/kwendrix/" + rescueName), c.saved);
        EXPECT_EQ(TextFrom("Your pairs were saved in"), RescueText(rescue));
        struct stat st{};
        ASSERT_EQ(stat(rescue.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);   // the user's pairs, for the user alone
        // After the key the action ends as it ends after a save.
        Restart();
        c.prepare();
        faults.createWriteProtected = 1;
        QueueKeys(giveUp + " " + c.after);
        RunToTheEnd(c.run);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("state/kwendrix/" + rescueName), c.saved);
        EXPECT_EQ(FileThere(c.file), existed);
        EXPECT_EQ(ReadFile(c.file), kept);
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
        EXPECT_EQ(firstBlock->next, nullptr);
    }
}

TEST_F(SaveFailureRun, TheSinglePassWritesItsTotalsAfterASaveGivenUp) {
    Put("LIST.KXL", ListFileBytes(0, "two", {{"ok", "x"}, {"no", "nope"}}));
    Put("TOTGOED.DAT", std::string(8, '\0'));   // not made while the disk is protected
    faults.createWriteProtected = 1;
    QueueKeys("1" + Typed("LIST.KXL") + "1" + Typed("ok") + Typed("ok") + "Y" + Typed("WRONG.KXL") + Typed("to do") +
              "\x1B" + endKey + "Y" + " " + "N");
    RunToTheEnd(SinglePassTest);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("state/kwendrix/" + rescueName), ListFileBytes(0, "to do", {{"no", "nope"}}));
    EXPECT_FALSE(FileThere("WRONG.KXL"));
    // Two asked, one right, as the pass left them.
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), std::string("\x02\x00\x00\x00\x01\x00\x00\x00", 8));
}

// A new list whose first save fails (the disk write-protected once, or full): what End, the
// stop question and the keys after it do at each prompt that follows the failure.
TEST_F(SaveFailureRun, EveryPromptAfterAFailureTakesEnd) {
    struct PromptCase {
        const char* what;
        char language;          // menu item of the list language: 1 none (a typed name), 2 German
        std::string naming;     // the first name and the description
        std::string after;      // keys after the failure's report
        const char* saved;      // the file saved in the end, nullptr: the pairs rescued
    };
    const std::string typedName = Typed("NEW.KX") + Typed("typed");
    const std::string schemeName = "N" + typedName;   // German: the name scheme refused
    const PromptCase cases[] = {
        {"End at the key after the failure, yes", '1', typedName, endKey + "Y", nullptr},
        {"End at the key after the failure, no: the save is tried again", '1', typedName, endKey + "N", "NEW.KX"},
        {"End at the typed name, no: the name goes on", '1', typedName,
         "\x1B" "GO" + endKey + "N" + Typed("OD.KX"), "GOOD.KX"},
        {"End at the typed name of a list language, yes", '2', schemeName, "\x1B" "N" + endKey + "Y", nullptr},
        {"End at the extension part, yes", '2', schemeName, "\x1B" "Y" + endKey + "Y", nullptr},
        {"End at the first part, yes", '2', schemeName, "\x1B" "Y" + Typed("1") + endKey + "Y", nullptr},
        {"End at the second part, yes", '2', schemeName, "\x1B" "Y" + Typed("1") + Typed("ab") + endKey + "Y", nullptr},
        {"End at the second part, no: the parts go on", '2', schemeName,
         "\x1B" "Y" + Typed("1") + Typed("ab") + "c" + endKey + "N" + Typed("d"), "Dab!cd.B1"},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        faults.createWriteProtected = 1;
        QueueKeys(std::string(1, c.language) + newPairKeys + c.naming + c.after + (c.saved == nullptr ? " " : ""));
        RunToTheEnd(NewList);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_GE(TimesTold("protected"), 1);
        const std::uint8_t language = c.language == '2' ? 1 : 0;
        const std::string bytes = ListFileBytes(language, "typed", {{"new", "pair"}});
        if (c.saved != nullptr) {
            EXPECT_EQ(ReadFile(c.saved), bytes);
            EXPECT_EQ(FilesBelow("state"), std::vector<std::string>{});
        } else {
            EXPECT_EQ(FilesBelow("state"), std::vector<std::string>{"state/kwendrix/" + rescueName});
            EXPECT_EQ(ReadFile("state/kwendrix/" + rescueName), bytes);
            EXPECT_EQ(RowOf(Message(msgStopQuestion) + " Y"), 0);   // the screen came back after the question
        }
    }
}

TEST_F(SaveFailureRun, ARescueThatFailsTooIsToldAndLeavesNothing) {
    struct LossCase {
        const char* what;
        void (*prepare)();
        long bytesLeft;   // of the disk's room, -1 room enough
    };
    const LossCase cases[] = {
        {"the disk full for the rescue too", [] {}, 0},
        {"no rescue folder takes a file",
         [] {
             Put("state", "a file where the folder would be");
             fs::create_directories("home/.local");
             Put("home/.local/state", "a file");
             setenv("TMPDIR", "/nonexistent-kw-folder", 1);
         },
         -1},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        UseExtensionTexts();
        c.prepare();
        if (c.bytesLeft >= 0) faults.writeBytesLeft = c.bytesLeft;
        else faults.createWriteProtected = 1;
        const std::string explicitKey = c.bytesLeft >= 0 ? "" : "\x1B";
        QueueKeys("1" + newPairKeys + Typed("NEW.KX") + Typed("typed") + explicitKey + endKey + "Y" + " ");
        RunToTheEnd(NewList);
        faults.writeBytesLeft = -1;
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(TimesTold(Message(msgRescueFailed)), 1);
        EXPECT_EQ(RowStarting("Your pairs were saved in"), 0);
        EXPECT_EQ(FilesBelow("state"), std::vector<std::string>{});
        EXPECT_EQ(FilesBelow("home/.local/state"), std::vector<std::string>{});
        EXPECT_EQ(FilesBelow("tmp"), std::vector<std::string>{});
        EXPECT_FALSE(FileThere("NEW.KX"));
    }
}

TEST_F(SaveFailureRun, TheRescueFileGoesToTheFirstFolderThatTakesIt) {
    struct PlaceCase {
        const char* what;
        void (*prepare)();
        std::string file;   // where the pairs are, in the test folder
    };
    const PlaceCase cases[] = {
        {"the state folder of XDG_STATE_HOME, made", [] {}, "state/kwendrix/" + rescueName},
        {"a relative XDG_STATE_HOME is passed over", [] { setenv("XDG_STATE_HOME", "state", 1); },
         "home/.local/state/kwendrix/" + rescueName},
        {"without XDG_STATE_HOME: the home's state folder, made", [] { unsetenv("XDG_STATE_HOME"); },
         "home/.local/state/kwendrix/" + rescueName},
        {"a file where the state folder would be", [] { Put("state", "x"); },
         "home/.local/state/kwendrix/" + rescueName},
        {"a name taken already: a number added",
         [] {
             fs::create_directories("state/kwendrix");
             Put("state/kwendrix/" + rescueName, "older pairs");
         },
         "state/kwendrix/rescue-19960307-140500-2.kxl"},
        {"no state folder: the temporary folder",
         [] {
             Put("state", "x");
             fs::create_directories("home/.local");
             Put("home/.local/state", "x");
         },
         "tmp/kwendrix-" + rescueName},
        {"a link planted in the temporary folder under the name is not followed",
         [] {
             Put("state", "x");
             fs::create_directories("home/.local");
             Put("home/.local/state", "x");
             Put("victim", "not yours");
             fs::create_symlink(fs::current_path() / "victim", "tmp/kwendrix-" + rescueName);
         },
         "tmp/kwendrix-rescue-19960307-140500-2.kxl"},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        c.prepare();
        faults.createWriteProtected = 1;
        QueueKeys("1" + newPairKeys + Typed("NEW.KX") + Typed("typed") + "\x1B" + endKey + "Y" + " ");
        RunToTheEnd(NewList);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile(c.file), newListSaved);
        EXPECT_EQ(TextFrom("Your pairs were saved in"), RescueText(dir / c.file));
        if (fs::exists(dir / "victim")) {
            EXPECT_EQ(ReadFile("victim"), "not yours");
            EXPECT_TRUE(fs::is_symlink(dir / "tmp" / ("kwendrix-" + rescueName)));
        }
        if (fs::exists(dir / "state/kwendrix" / rescueName) && c.file != "state/kwendrix/" + rescueName) {
            EXPECT_EQ(ReadFile("state/kwendrix/" + rescueName), "older pairs");
        }
    }
}

// The causes on real file systems, each told with its own text where the driver has the
// extension block and as message 20 where it has not; the name asked again saves the pairs.
TEST_F(SaveFailureRun, TheCauseOfAFailedSaveIsTold) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: mounts, and the user nobody";
    struct CauseCase {
        const char* what;
        const char* tmpfs;       // a tmpfs mounted there first, or nullptr
        bool readOnlyMount;
        void (*prepare)();       // in the test folder, the current directory
        bool asNobody;
        std::string name;        // typed for the first save, with the overwrite question's answer
        std::string after;       // keys after the failure up to the name asked again
        int told;                // times the failure is told
        MessageNumber text;
        const char* kept;        // a file the failed save must leave as it was
        std::string other;       // the name asked again
    };
    const CauseCase cases[] = {
        {"a full disk", "FULL", false,
         [] {
             std::ofstream filler("FULL/filler", std::ios::binary);
             const std::string block(4096, 'x');
             while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
             }
         },
         false, Typed("FULL\\LIST.KX") + Typed("typed"), " ", 1, msgDiskFull, nullptr, "GOOD.KX"},
        {"a read-only disk: tried again after a key, Esc gives it up", "RO", true, [] {}, false,
         Typed("RO\\LIST.KX") + Typed("typed"), " \x1B", 2, msgReadOnlyDisk, nullptr, "GOOD.KX"},
        {"a read-only list: tried again after a key, Esc gives it up", nullptr, false,
         [] {
             Put("RO.KX", oldList);
             chmod("RO.KX", 0444);
         },
         false, Typed("RO.KX") + Typed("typed") + "Y", " \x1B", 2, msgListReadOnly, "RO.KX", "GOOD.KX"},
        {"a folder the user may not write", nullptr, false,
         [] {
             fs::create_directories("OPEN");
             chmod(".", 0755);
             chmod("OPEN", 0777);
         },
         true, Typed("LIST.KX") + Typed("typed"), " ", 1, msgNoWritePermission, nullptr, "OPEN\\GOOD.KX"},
        {"another user's list in a sticky folder: the rename is refused", nullptr, false,
         [] {
             fs::create_directories("STICKY");
             Put("STICKY/LIST.KX", oldList);
             chmod(".", 0755);
             chmod("STICKY", 01777);
             chmod("STICKY/LIST.KX", 0644);
         },
         true, Typed("STICKY\\LIST.KX") + Typed("typed") + "Y", " ", 1, msgNoWritePermission, "STICKY/LIST.KX",
         "STICKY\\GOOD.KX"},
    };
    for (const CauseCase& c : cases) {
        for (bool extensions : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (extensions ? ", a driver with the extension block" : ", an older driver"));
            Restart();
            if (extensions) UseExtensionTexts();
            if (c.tmpfs != nullptr && !MountTmpfs(c.tmpfs, c.readOnlyMount)) GTEST_SKIP() << "no tmpfs can be mounted here";
            c.prepare();
            const std::string kept = c.kept != nullptr ? ReadFile(c.kept) : "";
            QueueKeys("1" + newPairKeys + c.name + c.after + Typed(c.other));
            if (c.asNobody) {
                const NobodyRun ran = RunAsNobody(NewList);
                if (ran == NobodyRun::noSuchUser) GTEST_SKIP() << "cannot become the user nobody here";
                ASSERT_EQ(ran, NobodyRun::ran) << "the run as nobody broke off";
                EXPECT_EQ(nobodyKeysLeft, 0u);
            } else {
                RunToTheEnd(NewList);
                EXPECT_EQ(KeysLeft(), 0u);
            }
            const std::string text = extensions ? Message(c.text) : "protected";
            EXPECT_EQ(TimesTold(text), c.told);
            std::string other = c.other;
            std::replace(other.begin(), other.end(), '\\', '/');
            EXPECT_EQ(ReadFile(other), newListSaved);
            if (c.kept != nullptr) {
                EXPECT_EQ(ReadFile(c.kept), kept);
            }
            EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
            EXPECT_EQ(FilesBelow("state"), std::vector<std::string>{});
        }
    }
}

// The last steps of replacing a list, failing as the system can make them fail: the failure is
// told with its cause, the old list keeps its bytes and nothing is left beside it; the name
// asked again takes the save.
TEST_F(SaveFailureRun, ASyncCloseOrRenameThatFailsKeepsTheOldList) {
    struct StepCase {
        const char* what;
        int FaultSwitches::*step;
        int error;
        MessageNumber text;
    };
    const StepCase cases[] = {
        {"the sync: no room (a quota filled late, the browser's storage refused)", &FaultSwitches::syncFailsWith,
         ENOSPC, msgDiskFull},
        {"the sync: the disk fails", &FaultSwitches::syncFailsWith, EIO, msgWriteProtected},
        {"the close: the quota used up", &FaultSwitches::closeFailsWith, EDQUOT, msgDiskFull},
        {"the close: the disk fails", &FaultSwitches::closeFailsWith, EIO, msgWriteProtected},
        {"the rename: a sticky folder", &FaultSwitches::renameFailsWith, EPERM, msgNoWritePermission},
        {"the rename: no permission", &FaultSwitches::renameFailsWith, EACCES, msgNoWritePermission},
        {"the rename: a read-only disk", &FaultSwitches::renameFailsWith, EROFS, msgReadOnlyDisk},
    };
    const std::string appended = ListFileBytes(0, "old", With(NumberedPairs(3, "old"), {{"new", "pair"}}));
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        UseExtensionTexts();
        Put("L.KX", oldList);
        faults.*c.step = c.error;
        QueueKeys(PickList("L.KX") + newPairKeys + " " + Typed("OTHER.KX"));
        RunToTheEnd(AppendToList);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(TimesTold(Message(c.text)), 1);
        EXPECT_EQ(ReadFile("L.KX"), oldList);
        EXPECT_EQ(ReadFile("OTHER.KX"), appended);
        EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
    }
}

TEST_F(SaveFailureRun, TrailingBlanksOfATypedNameAreNoPartOfIt) {
    // An action that saves, and how often message 59 asks for a name on the way.
    struct BlankCase {
        SaveCase save;
        int noName;
    };
    const std::string imported = ListFileBytes(0, TestMessage(msgNoLanguageName), NumberedPairs(2));
    const BlankCase cases[] = {
        {{"a new list's name", [] {}, NewList, "1" + newPairKeys + Typed("NEW.KX  ") + Typed("typed"), "NEW.KX",
          newListSaved, ""},
         0},
        {{"a name of blanks is no name", [] {}, NewList,
          "1" + newPairKeys + Typed("   ") + Typed("NEW.KX") + Typed("typed"), "NEW.KX", newListSaved, ""},
         1},
        {{"the name of a list to add to", [] { Put("L.KX", oldList); }, AppendToList, PickList("L.KX ") + newPairKeys,
          "L.KX", ListFileBytes(0, "old", With(NumberedPairs(3, "old"), {{"new", "pair"}})), ""},
         0},
        {{"an extension part that ends the name", [] {}, NewList,
          "2" + newPairKeys + "Y" + Typed("1 ") + Typed("ab") + Typed("cd") + "T" + Typed("typed"), "Dab!cd.B1",
          ListFileBytes(1, "typed", {{"new", "pair"}}), ""},
         0},
        {{"an old list and its new name in the import",
          [] { Put("OLD", ListFileBytes(0, "", NumberedPairs(2)).substr(6)); }, ImportOldList,
          "61" + Typed("OLD ") + Typed("NEW.KX "), "NEW.KX", imported, ""},
         0},
        {{"a new name of blanks in the import", [] { Put("OLD", ListFileBytes(0, "", NumberedPairs(2)).substr(6)); },
          ImportOldList, "61" + Typed("OLD") + Typed(" ") + Typed("NEW.KX"), "NEW.KX", imported, ""},
         1},
    };
    for (const auto& [c, noName] : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        c.prepare();
        QueueKeys(c.keys);
        RunToTheEnd(c.run);
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile(c.file), c.saved);
        EXPECT_EQ(RowsWith("give a name"), noName);
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.back(), ' ') << "a file named with a trailing blank: \"" << name << "\"";
        }
    }
}

}  // namespace
