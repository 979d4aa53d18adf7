// Tests of the DOS file services: names, the read-only attribute, search, drives, devices,
// crash-safe replacement, injected faults, reads and the text line rules.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/runerror.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
struct EnvSetting {
    // The variable's name, kept as an owned copy because the restore happens only in TearDown.
    std::string name;
    // Empty optional means the variable did not exist, so it is removed again. A variable that was
    // set to an empty text holds "" here and gets that back.
    std::optional<std::string> old;
};

// Fixture that adds environment changes and file helpers to ScriptedTest. The tests name files
// both by dir and by bare relative names, so they depend on dir being the current directory.
class DosFilesTest : public ScriptedTest {
protected:
    void TearDown() override {
        // Undone last to first, so a variable set twice in one test ends with the value from
        // before the test and not with the one from between the two calls.
        for (auto it = env.rbegin(); it != env.rend(); ++it) {
            if (it->old)
                setenv(it->name.c_str(), it->old->c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
        ScriptedTest::TearDown();
    }
    // Changes a variable until TearDown. A null value removes it, which lets a test rule out a
    // mapping that the caller's environment might hold.
    void SetEnv(const std::string& name, const std::string* value) {
        const char* old = std::getenv(name.c_str());
        // The old text must be copied before setenv or unsetenv runs, since the pointer from
        // getenv may no longer be valid after either.
        env.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // Lists the host's view of the test directory, hidden files included, so a forgotten temporary
    // copy shows up where DosFindFiles would pass over it. Sorted because a directory has no fixed
    // order.
    std::vector<std::string> DirEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads a file back through the DOS calls with one DosRead, so only the first 4096 bytes are
    // returned. It uses EXPECT because ASSERT cannot be used in a function that returns a value;
    // after a failure the text may be empty.
    std::string ReadAll(std::string_view name) {
        DosFile file;
        EXPECT_EQ(DosOpen(file, name, DosAccess::readOnly), dosOk);
        std::string text(4096, '\0');
        std::size_t got = 0;
        EXPECT_EQ(DosRead(file, text.data(), text.size(), got), dosOk);
        DosClose(file);
        return text.substr(0, got);
    }
    // Writes a whole file through create, write and close; the close is what puts it under its
    // name. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Create(std::string_view name, std::string_view content) {
        DosFile file;
        ASSERT_EQ(DosCreate(file, name), dosOk);
        ASSERT_EQ(DosWrite(file, content.data(), content.size()), dosOk);
        ASSERT_EQ(DosClose(file), dosOk);
    }

    // Changes in the order they were made, one entry per SetEnv call, even for a repeated name.
    std::vector<EnvSetting> env;
};

TEST_F(DosFilesTest, OpenIgnoresCase) {
    WriteFile("KXCONFIG.DAT", "settings");
    DosFile file;
    ASSERT_EQ(DosOpen(file, "kxconfig.dat", DosAccess::readWrite), dosOk);
    char text[16] = {};
    std::size_t got = 0;
    // Asks for 16 bytes of a file that has 8: the result is still dosOk and got tells the real
    // count.
    EXPECT_EQ(DosRead(file, text, sizeof text, got), dosOk);
    EXPECT_EQ(std::string(text, got), "settings");   // a short read is not an error
    std::uint32_t size = 0;
    EXPECT_EQ(DosFileSize(file, size), dosOk);
    EXPECT_EQ(size, 8u);
    EXPECT_TRUE(DosEof(file));
    EXPECT_EQ(DosClose(file), dosOk);
}

TEST_F(DosFilesTest, CreateReplacesTheFileOfAnyCase) {
    WriteFile("KXCONFIG.DAT", "old settings");
    Create("kxconfig.dat", "new");
    // The entry on disk keeps the spelling it had; the lower-case name asked for must not make a
    // second file beside it.
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"KXCONFIG.DAT"});
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "new");
}

TEST_F(DosFilesTest, OfNamesThatDifferOnlyInCaseTheFirstInByteOrderIsOpened) {
    // Made in an order a directory could give back; names differ from the one asked for.
    for (const char* name : {"words.kxl", "Words.kxl", "WORDS.KXL", "wordS.kxl", "WoRdS.KxL"}) WriteFile(name, name);
    // Neither spelling is among the five on disk, so an exact match cannot decide. Capitals sort
    // before small letters in byte order (O is 4F, o is 6F), which puts WORDS.KXL first whatever
    // order the directory gives.
    for (const char* asked : {"wOrDs.kXl", "worDS.KXL"}) {
        SCOPED_TRACE(asked);
        DosFile file;
        ASSERT_EQ(DosOpen(file, asked, DosAccess::readOnly), dosOk);
        char got[16] = {};
        std::size_t count = 0;
        EXPECT_EQ(DosRead(file, got, sizeof got, count), dosOk);
        EXPECT_EQ(std::string(got, count), "WORDS.KXL");
        DosClose(file);
    }
}

TEST_F(DosFilesTest, CreatedFileAppearsOnlyOnClose) {
    WriteFile("LIST.KXL", "old");
    DosFile file;
    ASSERT_EQ(DosCreate(file, "list.kxl"), dosOk);
    ASSERT_EQ(DosWrite(file, "new content", 11), dosOk);
    // The writes go to a separate copy until the close, so a crash at this point would leave the
    // old content in place.
    EXPECT_EQ(ReadFile("LIST.KXL"), "old");
    EXPECT_EQ(DosFindFiles("*.*"), std::vector<std::string>{"LIST.KXL"});   // the hidden copy is not offered
    ASSERT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(ReadFile("LIST.KXL"), "new content");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"LIST.KXL"});
}

TEST_F(DosFilesTest, StaleHiddenFileIsReplaced) {
    // The name a create of NEW.KXL uses for its unfinished copy. If an existing one made the
    // create fail, a single crash would block every later save of that file.
    WriteFile(".NEW.KXL.kwtmp", "left over from a crash");
    Create("NEW.KXL", "fresh");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"NEW.KXL"});
    EXPECT_EQ(ReadFile("NEW.KXL"), "fresh");
}

TEST_F(DosFilesTest, ReadOnlyAttributeHoldsEvenForRoot) {
    WriteFile("TOTGOED.DAT", "12345678");
    // Root passes the permission check of an ordinary open, so the refusals below can only come
    // from looking at the mode bits themselves.
    ASSERT_EQ(chmod((dir / "TOTGOED.DAT").c_str(), 0444), 0);
    DosFile file;
    EXPECT_EQ(DosOpen(file, "TOTGOED.DAT", DosAccess::readWrite), dosAccessDenied);
    // A refused open must leave the file marked as not open, or a later close would act on a
    // handle that was never obtained.
    EXPECT_EQ(file.handle, -1);
    // Replacing by rename needs write permission on the directory and not on the old file, so the
    // system alone would allow this; the attribute has to be checked before.
    EXPECT_EQ(DosCreate(file, "totgoed.dat"), dosAccessDenied);
    EXPECT_EQ(DosDelete("TOTGOED.DAT"), dosAccessDenied);
    ASSERT_EQ(DosOpen(file, "TOTGOED.DAT", DosAccess::readOnly), dosOk);
    EXPECT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(ReadFile("TOTGOED.DAT"), "12345678");
}

TEST_F(DosFilesTest, AnotherUsersFileWithoutTheAttributeOpensForReading) {
    // An installed package folder: the files belong to root, mode 644, and a user runs the
    // installer there. Needs root to make such a file and to become another user.
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    WriteFile("INSTFI.DAT", "records");
    // The other user must be able to enter the directory, and temporary directories are often made
    // for their owner alone.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir / "INSTFI.DAT").c_str(), 0644), 0);
    // The change of user cannot be taken back, so it happens in a child process and the remaining
    // tests keep running as root.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid would be refused. The
        // child leaves by _exit throughout, so it runs no exit handlers and does not flush test
        // output inherited from the parent.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        DosFile file;
        // Asks for reading and writing although this user may only read. The owner's write bit is
        // set, so the file does not count as read-only and the open must succeed with reading
        // alone.
        int opened = DosOpen(file, "INSTFI.DAT", DosAccess::readWrite);
        char bytes[7] = {};
        std::size_t got = 0;
        bool read = opened == dosOk && DosRead(file, bytes, sizeof bytes, got) == dosOk && got == 7;
        _exit(opened != dosOk ? 1 : read ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not opened, 2: not read, 3: could not change user";
}

TEST_F(DosFilesTest, ErrorNumbersOfMissingThings) {
    fs::create_directory(dir / "SUB");
    WriteFile("SUB/Inner.dat", "x");
    WriteFile("TWIN.DAT", "x");
    // Leaves two names that differ only in case: TWIN.DAT, a real file, and Twin.dat, a link to
    // nothing. The exact spelling Twin.dat picks the link and fails, while twin.DAT matches
    // neither exactly and gets TWIN.DAT, the first in byte order.
    fs::create_symlink("GONE.DAT", dir / "Twin.dat");
    const std::string* none = nullptr;
    // Drive Q must have no directory for the path errors below, whatever the environment of the
    // test run says.
    SetEnv("KWENDRIX_DRIVE_Q", none);
    struct Case {
        const char* name;
        int error;
    } cases[] = {
        {"MISSING.DAT", dosFileNotFound},
        {"NODIR\\X.DAT", dosPathNotFound},
        {"Q:\\X.DAT", dosPathNotFound},
        {"q:X.DAT", dosPathNotFound},
        {"sub\\INNER.DAT", dosOk},
        {"SUB/inner.DAT", dosOk},
        {"SUB", dosAccessDenied},   // a directory is not a file
        // A dangling link is the name as written, even where another case names a file.
        {"Twin.dat", dosFileNotFound},
        {"twin.DAT", dosOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosFile file;
        EXPECT_EQ(DosOpen(file, c.name, DosAccess::readWrite), c.error);
        if (c.error == dosOk) DosClose(file);
    }
    DosFile file;
    EXPECT_EQ(DosCreate(file, "NODIR\\X.DAT"), dosPathNotFound);
    EXPECT_EQ(DosDelete("MISSING.DAT"), dosFileNotFound);
    // The create above failed, so there is nothing to close, and the close reports that instead of
    // passing for a success.
    EXPECT_EQ(DosClose(file), dosFileNotOpen);
}

TEST_F(DosFilesTest, SearchSkipsFifosDirectoriesAndHiddenFiles) {
    WriteFile("english.kxl", "driver");
    WriteFile("README", "text");
    WriteFile(".hidden.kxl", "x");
    fs::create_directory(dir / "DIR.KXL");
    ASSERT_EQ(mkfifo((dir / "PIPE.KXL").c_str(), 0644), 0);
    // A link is what it leads to: a file is offered, a directory or nothing is not.
    fs::create_symlink("english.kxl", dir / "LINKED.KXL");
    fs::create_directory_symlink("DIR.KXL", dir / "TODIR.KXL");
    fs::create_symlink("GONE.KXL", dir / "DANGLING.KXL");
    EXPECT_EQ(DosFindFiles("*.KXL"), (std::vector<std::string>{"english.kxl", "LINKED.KXL"}));
    // As in DOS, *.* also takes a name without a dot, here README.
    EXPECT_EQ(DosFindFiles("*.*"), (std::vector<std::string>{"english.kxl", "LINKED.KXL", "README"}));
    EXPECT_EQ(DosFindFiles("E?GLISH.*"), std::vector<std::string>{"english.kxl"});
    EXPECT_TRUE(DosFindFiles("*.KXD").empty());
    DosFile file;
    EXPECT_EQ(DosOpen(file, "PIPE.KXL", DosAccess::readOnly), dosAccessDenied);   // and no hang
}

TEST_F(DosFilesTest, SearchGivesNamesInOrderOfTheUpperCaseTable) {
    // Written in an order unlike the expected one (names on disk are UTF-8); a directory's own
    // order is not sorted.
    const char* const diskNames[] = {
        "b.kxl", "\xC3\xA0" "B.KXL",   // a grave (0x85) folds to A
        "A.KXL", "\xC3\x84" "A.KXL",   // capital a umlaut (0x8E) stays itself, after every letter
        "a.kxl", "C.KXL", "\xC3\xA4" "C.KXL", "10.KXL", "2.KXL", "_.KXL",   // a umlaut folds to 0x8E
    };
    for (const char* name : diskNames) WriteFile(name, "x");
    // Names compare by their folded bytes. 85 folds to A, so the second byte decides: "A." comes
    // before "AB" because the dot is 2E and B is 42. Names that fold alike, A.KXL and a.kxl,
    // follow in plain byte order. The underscore (5F) comes after Z (5A), and 8E after both.
    EXPECT_EQ(DosFindFiles("*.KXL"), (std::vector<std::string>{
                                         "10.KXL", "2.KXL", "A.KXL", "a.kxl", "\x85" "B.KXL", "b.kxl",
                                         "C.KXL", "_.KXL", "\x8E" "A.KXL", "\x84" "C.KXL"}));
}

TEST_F(DosFilesTest, CodePageNamesAreUtf8OnDisk) {
    Create("\x84RGER.KXL", "x");   // a umlaut
    // The program's one byte 84 becomes the two bytes C3 A4 in the directory; the search below
    // turns them back into 84.
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"\xC3\xA4RGER.KXL"});
    EXPECT_EQ(DosFindFiles("*.KXL"), std::vector<std::string>{"\x84RGER.KXL"});
    EXPECT_EQ(ReadAll("\x8Erger.kxl"), "x");   // capital A umlaut finds the small one
    // A disk name with a character that has no byte is not offered.
    WriteFile("\xE2\x82\xAC.KXL", "euro");
    EXPECT_EQ(DosFindFiles("*.KXL"), std::vector<std::string>{"\x84RGER.KXL"});
    // Nor one that is not well-formed UTF-8: an overlong "/" (C0 AF), a surrogate, a code point
    // above 10FFFF must not become a trainer name, least of all one holding a path separator.
    for (const char* bad : {"A\xC0\xAF" "B.KXL", "\xED\xA0\x80.KXL", "\xF4\x90\x80\x80.KXL"}) {
        SCOPED_TRACE(bad);
        WriteFile(bad, "bad");
        EXPECT_EQ(DosFindFiles("*.KXL"), std::vector<std::string>{"\x84RGER.KXL"});
        // Removed each round, so that every bad name is judged by itself.
        fs::remove(dir / bad);
    }
}

TEST_F(DosFilesTest, DrivesMapToDirectories) {
    fs::create_directory(dir / "floppy");
    std::string floppy = (dir / "floppy").string();
    SetEnv("KWENDRIX_DRIVE_A", &floppy);
    Create("A:\\TEST.DAT", "on the diskette");
    EXPECT_EQ(ReadFile("floppy/TEST.DAT"), "on the diskette");
    // A drive letter works in either case, and without a backslash the name is still looked up in
    // the drive's directory.
    EXPECT_EQ(ReadAll("a:test.dat"), "on the diskette");
    EXPECT_EQ(DosFindFiles("A:\\*.*"), std::vector<std::string>{"TEST.DAT"});
    EXPECT_EQ(DosFindFiles("a:*.DAT"), std::vector<std::string>{"TEST.DAT"});

    // C: is the home directory unless mapped.
    std::string home = dir.string();
    const std::string* none = nullptr;
    // The mapping has to be gone before HOME counts, since a set KWENDRIX_DRIVE_C would win.
    SetEnv("KWENDRIX_DRIVE_C", none);
    SetEnv("HOME", &home);
    EXPECT_EQ(DosMakeDir("C:\\KWENDRIX"), dosOk);
    EXPECT_EQ(DosMakeDir("c:\\kwendrix"), dosOk);   // already there
    Create("C:\\KWENDRIX\\KXCONFIG.DAT", "c");
    EXPECT_EQ(ReadFile("KWENDRIX/KXCONFIG.DAT"), "c");
    EXPECT_TRUE(DosFindFiles("Z:\\*.*").empty());
}

TEST_F(DosFilesTest, CreateFaultIsWriteProtected) {
    // Counts creates to refuse: the first uses it up, so the second one below goes through.
    faults.createWriteProtected = 1;
    DosFile file;
    EXPECT_EQ(DosCreate(file, "LIST.KXL"), dosWriteProtected);
    EXPECT_TRUE(DirEntries().empty());
    Create("LIST.KXL", "second try");
    EXPECT_EQ(ReadFile("LIST.KXL"), "second try");
}

TEST_F(DosFilesTest, WriteFaultLeavesTheOldFileWhole) {
    WriteFile("LIST.KXL", "old list");
    // A budget over all writes: "ab" takes 2 of the 4 bytes, and "cdef" needs 4 when only 2 are
    // left, so it fails and the budget ends at 0.
    faults.writeBytesLeft = 4;
    DosFile file;
    ASSERT_EQ(DosCreate(file, "LIST.KXL"), dosOk);
    EXPECT_EQ(DosWrite(file, "ab", 2), dosOk);
    EXPECT_EQ(DosWrite(file, "cdef", 4), dosWriteFault);
    EXPECT_EQ(faults.writeBytesLeft, 0);
    // Gives the new copy up instead of closing it; a close would put the incomplete text in place
    // of the old list.
    DosDiscard(file);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"LIST.KXL"});
    EXPECT_EQ(ReadFile("LIST.KXL"), "old list");
}

// The last steps of a replacement failing as the system can make them fail: the DOS number and
// the cause of the failure, the old file whole, nothing left beside it, no handle kept open; the
// switch is used up, so the next save goes through.
TEST_F(DosFilesTest, ASyncCloseOrRenameThatFailsIsTheCloseResultAndKeepsTheOldFile) {
    struct StepCase {
        const char* what;
        // Chooses the switch to set, so one loop can make the sync, the close or the rename fail.
        int FaultSwitches::*step;
        int error;
        int dosError;
        // Needed beside the DOS number, which is too coarse: a full disk and a failing disk both
        // give dosWriteFault and only the cause tells them apart.
        FailureCause cause;
    };
    const StepCase cases[] = {
        {"the sync, no room", &FaultSwitches::syncFailsWith, ENOSPC, dosWriteFault, FailureCause::diskFull},
        {"the sync, the disk fails", &FaultSwitches::syncFailsWith, EIO, dosWriteFault, FailureCause::other},
        {"the close, the quota used up", &FaultSwitches::closeFailsWith, EDQUOT, dosWriteFault, FailureCause::diskFull},
        {"the rename, a sticky folder", &FaultSwitches::renameFailsWith, EPERM, dosAccessDenied,
         FailureCause::noPermission},
        {"the rename, a read-only disk", &FaultSwitches::renameFailsWith, EROFS, dosWriteProtected,
         FailureCause::readOnlyDisk},
    };
    // Counts this process's open descriptors. The iterator's own descriptor is included in both
    // counts, so it does not disturb the comparison.
    const auto openHandles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("LIST.KXL", "old list");
        const auto handlesBefore = openHandles();
        // Set before the create but takes effect only in DosClose, where the sync, close and
        // rename are done; the create and the write must still succeed.
        faults.*c.step = c.error;
        DosFile file;
        ASSERT_EQ(DosCreate(file, "LIST.KXL"), dosOk);
        ASSERT_EQ(DosWrite(file, "new list", 8), dosOk);
        EXPECT_EQ(DosClose(file), c.dosError);
        EXPECT_EQ(file.cause, c.cause);
        EXPECT_EQ(file.handle, -1);
        EXPECT_EQ(openHandles(), handlesBefore);
        EXPECT_EQ(DirEntries(), std::vector<std::string>{"LIST.KXL"});
        EXPECT_EQ(ReadFile("LIST.KXL"), "old list");
        Create("LIST.KXL", "second try");
        EXPECT_EQ(ReadFile("LIST.KXL"), "second try");
    }
}

TEST_F(DosFilesTest, AFileMadeNewIsNeverOneThatStandsThere) {
    struct NewCase {
        const char* what;
        // Sets the scene in the current directory. A plain function pointer is enough because the
        // lambdas capture nothing.
        void (*prepare)();
        int error;
    };
    const NewCase cases[] = {
        {"a new name", [] {}, dosOk},
        {"a file of that name", [] { std::ofstream("NEW.KXL") << "older"; }, dosAccessDenied},
        {"a link of that name, to a file", [] {
             std::ofstream("target") << "not yours";
             fs::create_symlink("target", "NEW.KXL");
         },
         dosAccessDenied},
        {"a link of that name, to nothing", [] { fs::create_symlink("missing", "NEW.KXL"); }, dosAccessDenied},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        c.prepare();
        const std::vector<std::string> before = DirEntries();
        DosFile file;
        // Takes a host path and not a DOS name, and must refuse whatever already has that name,
        // links included.
        ASSERT_EQ(HostCreateNew(file, (dir / "NEW.KXL").string()), c.error);
        if (c.error != dosOk) {
            EXPECT_EQ(DirEntries(), before);
            if (FileThere("target")) {
                EXPECT_EQ(ReadFile("target"), "not yours");
            }
            // An open that followed the dangling link would have created its target, outside the
            // name that was asked for.
            EXPECT_FALSE(FileThere("missing"));
            continue;
        }
        ASSERT_EQ(DosWrite(file, "pairs", 5), dosOk);
        EXPECT_EQ(ReadFile("NEW.KXL"), "pairs");   // written in place, at once
        EXPECT_EQ(DosClose(file), dosOk);
        struct stat st{};
        ASSERT_EQ(stat("NEW.KXL", &st), 0);
        // Only the owner may read or write the new file.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Given up, it goes again.
        fs::remove(dir / "NEW.KXL");
        ASSERT_EQ(HostCreateNew(file, (dir / "NEW.KXL").string()), dosOk);
        // Here the discard has to remove the file under its real name, since no hidden copy was
        // used.
        DosDiscard(file);
        EXPECT_EQ(DirEntries(), std::vector<std::string>{});
    }
}

TEST_F(DosFilesTest, WriteOrStopStopsWith101) {
    // No bytes are left, so the very first one written fails.
    faults.writeBytesLeft = 0;
    DosFile file;
    ASSERT_EQ(DosCreate(file, "NEW.KXL"), dosOk);
    try {
        WriteByteOrStop(file, 1);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 101);
    }
    // The DosFile is still in scope here, so the unfinished copy must already have been removed
    // when the stop was thrown; no destructor can have done it.
    EXPECT_TRUE(DirEntries().empty());
}

TEST_F(DosFilesTest, PrinterDeviceAppends) {
    WriteFile("printer.out", "earlier ");
    std::string path = (dir / "printer.out").string();
    SetEnv("KWENDRIX_LPT2", &path);
    DosFile file;
    // The device name is found without regard to case: "lpt2" leads to the path in KWENDRIX_LPT2.
    ASSERT_EQ(DosOpenDevice(file, "lpt2"), dosOk);
    EXPECT_TRUE(file.device);
    EXPECT_EQ(DosWrite(file, "page", 4), dosOk);
    EXPECT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(ReadFile("printer.out"), "earlier page");

    // One refusal only: the next open fails and the one after it succeeds.
    faults.openDeviceFailures = 1;
    EXPECT_EQ(DosOpenDevice(file, "LPT2"), dosAccessDenied);
    ASSERT_EQ(DosOpenDevice(file, "LPT2"), dosOk);
    DosClose(file);
    // A device without a path is reported as not found, unlike one that is there but refuses.
    EXPECT_EQ(DosOpenDevice(file, "LPT9"), dosFileNotFound);

    // A FIFO nobody reads is a printer that is not ready, not a hang.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::string pipe = (dir / "pipe").string();
    SetEnv("KWENDRIX_COM1", &pipe);
    EXPECT_EQ(DosOpenDevice(file, "COM1"), dosAccessDenied);
}

TEST_F(DosFilesTest, CompletedChangesAreCounted) {
    // The counters run on across tests, so only differences from these starting values mean
    // anything. Each ++files below raises the expected count by one completed change.
    unsigned long files = filesChanged, printouts = printoutsDone;
    DosFile file;
    ASSERT_EQ(DosCreate(file, "LIST.B1"), dosOk);
    EXPECT_EQ(filesChanged, files);   // not complete while the file is open
    ASSERT_EQ(DosWrite(file, "KX09", 4), dosOk);
    ASSERT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(filesChanged, ++files);
    ASSERT_EQ(DosOpen(file, "LIST.B1", DosAccess::readOnly), dosOk);
    ASSERT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(filesChanged, files);   // reading changes nothing
    ASSERT_EQ(DosOpen(file, "LIST.B1", DosAccess::readWrite), dosOk);
    ASSERT_EQ(DosWrite(file, "X", 1), dosOk);
    ASSERT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(filesChanged, ++files);
    ASSERT_EQ(DosMakeDir("SUB"), dosOk);
    EXPECT_EQ(filesChanged, ++files);
    ASSERT_EQ(DosDelete("LIST.B1"), dosOk);
    EXPECT_EQ(filesChanged, ++files);
    EXPECT_EQ(DosDelete("LIST.B1"), dosFileNotFound);
    EXPECT_EQ(filesChanged, files);

    std::string path = (dir / "printer.out").string();
    SetEnv("KWENDRIX_LPT1", &path);
    ASSERT_EQ(DosOpenDevice(file, "LPT1"), dosOk);
    ASSERT_EQ(DosClose(file), dosOk);
    EXPECT_EQ(printoutsDone, printouts);   // nothing printed
    ASSERT_EQ(DosOpenDevice(file, "LPT1"), dosOk);
    ASSERT_EQ(DosWrite(file, "page", 4), dosOk);
    EXPECT_EQ(printoutsDone, printouts);
    ASSERT_EQ(DosClose(file), dosOk);
    // A printout counts at the close and only when something was written; it leaves filesChanged
    // alone.
    EXPECT_EQ(printoutsDone, printouts + 1);
    EXPECT_EQ(filesChanged, files);
}

TEST_F(DosFilesTest, CountedTextsAndShortReads) {
    // Two texts, each led by its length byte, then a single byte: 6 + 3 + 1 = 10. The literal is
    // split after \x02 because the letters a and b would otherwise be read as further hex digits.
    WriteFile("DATA.DAT", std::string("\x05hello\x02" "ab\x07", 10));
    DosFile file;
    OpenOrStop(file, "DATA.DAT", DosAccess::readWrite);
    EXPECT_EQ(ReadCountedOrStop(file, 3), "hel");   // every byte read, the first three kept
    EXPECT_EQ(ReadCountedOrStop(file, 80), "ab");
    EXPECT_EQ(ReadByteOrStop(file), 7);
    try {
        ReadByteOrStop(file);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, dosReadPastEnd);
    }

    CreateOrStop(file, "OUT.DAT");
    WriteCountedOrStop(file, "word");
    // One length byte can say at most 255, so 300 characters are cut to 255 and the byte written
    // is FF.
    WriteCountedOrStop(file, std::string(300, 'x'));
    CloseOrStop(file);
    EXPECT_EQ(ReadFile("OUT.DAT"), "\x04word\xFF" + std::string(255, 'x'));
    DeleteOrStop("out.dat");
    EXPECT_FALSE(FileThere("OUT.DAT"));
}

struct TextCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;   // then the text is used up and further lines are empty
};

// Whether a CR occurs decides which rule holds for the whole text: with one, a lone LF is
// ordinary; without one, LF ends lines. Only the part before Ctrl-Z counts, so "one\ntw\x1Ao\r\n"
// is still an LF text although a CR follows. A line over 255 characters loses its rest, and the
// next line starts after the line end.
const TextCase textCases[] = {
    {"CR ends a line", "one\rtwo\r", {"one", "two"}},
    {"CR LF ends a line", "one\r\ntwo\r\n", {"one", "two"}},
    {"with a CR in the file a lone LF is an ordinary character", "one\ntwo\r\n", {"one\ntwo"}},
    {"a CR anywhere keeps the DOS rule", "one\ntwo\nthree\r", {"one\ntwo\nthree"}},
    {"only one LF after a CR is skipped", "a\r\n\nb\r", {"a", "\nb"}},
    {"an empty line", "a\r\r\nb", {"a", "", "b"}},
    {"Ctrl-Z ends the text", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
    {"Ctrl-Z at a line start", "one\r\n\x1A", {"one"}},
    {"last line without an end", "one\r\ntwo", {"one", "two"}},
    {"a long line is cut at 255", std::string(300, 'x') + "\r\nnext\r\n", {std::string(255, 'x'), "next"}},
    {"an empty file", "", {}},
    {"without any CR LF ends a line", "one\ntwo\n", {"one", "two"}},
    {"LF lines: an empty line and a last line without an end", "a\n\nb", {"a", "", "b"}},
    {"LF lines: Ctrl-Z ends the text", "one\ntw\x1Ao\r\n", {"one", "tw"}},
    {"LF lines: a long line is cut at 255", std::string(300, 'y') + "\nnext\n", {std::string(255, 'y'), "next"}},
    {"a text of one LF", "\n", {""}},
};

TEST_F(DosFilesTest, TextLineRules) {
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.name);
        WriteFile("READ.ME", c.bytes);
        DosFile file;
        ASSERT_EQ(DosOpen(file, "read.me", DosAccess::readOnly), dosOk);
        for (const std::string& line : c.lines) {
            // Asked before each line, so an empty line in the middle of a text must not be taken
            // for its end.
            EXPECT_FALSE(DosTextEnd(file));
            EXPECT_EQ(ReadTextLine(file), line);
        }
        EXPECT_TRUE(DosTextEnd(file));
        EXPECT_EQ(ReadTextLine(file), "");
        // Reading on past the end keeps giving empty lines and does not fail.
        EXPECT_EQ(ReadTextLine(file), "");
        EXPECT_TRUE(DosTextEnd(file));
        DosClose(file);
    }
}

TEST_F(DosFilesTest, BytesAfterATextLineAreReadInOrder) {
    WriteFile("MIXED.DAT", "head\r\nBODY");
    DosFile file;
    ASSERT_EQ(DosOpen(file, "MIXED.DAT", DosAccess::readOnly), dosOk);
    EXPECT_EQ(ReadTextLine(file), "head");
    char body[4];
    // The text reader may have taken BODY into its buffer already; a byte read that went straight
    // to the file would miss it.
    ReadOrStop(file, body, 4);
    EXPECT_EQ(std::string(body, 4), "BODY");
    EXPECT_TRUE(DosEof(file));
    DosClose(file);
}

TEST_F(DosFilesTest, CanCreateTellsWhetherASaveCouldStartAndLeavesNothing) {
    WriteFile("LOCKED.DAT", "x");
    fs::permissions(dir / "LOCKED.DAT", fs::perms::owner_write, fs::perm_options::remove);
    WriteFile("OPEN.DAT", "x");
    fs::create_directory(dir / "SUB");
    // The probe has to try out a file of its own, so the listing is compared afterwards to prove
    // that it was removed and that nothing else changed.
    const std::vector<std::string> before = DirEntries();
    struct Case {
        std::string name;
        bool can;
    } cases[] = {
        {"NEW.DAT", true},
        {"open.dat", true},
        {"LOCKED.DAT", false},   // read-only, even for root
        {"SUB", false},
        {"NODIR\\NEW.DAT", false},
        // A name a save can take must pass the probe too, though "." and ".kwprobe" make the
        // probe's own name longer than a name may be.
        {std::string(250, 'L'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DosCanCreate(c.name), c.can);
    }
    EXPECT_EQ(DirEntries(), before);
    // The hidden copy meets the same limit: a dot, 250 letters and ".kwtmp" make 257, over the
    // usual 255 bytes for a name. So the save must shorten that name too, or the probe's answer
    // would be wrong.
    Create(std::string(250, 'L'), "saved");
    EXPECT_EQ(ReadFile(std::string(250, 'L')), "saved");
}

TEST_F(DosFilesTest, ReadingSomeGivesWhatIsThereAndNothingOnlyAtTheEnd) {
    WriteFile("MIXED.DAT", "head\r\nBODY");
    WriteFile("PLAIN.DAT", "0123456789");
    char some[16];
    std::size_t got = 0;
    DosFile file;
    ASSERT_EQ(DosOpen(file, "MIXED.DAT", DosAccess::readOnly), dosOk);
    EXPECT_EQ(ReadTextLine(file), "head");
    // What the text reader looked ahead at comes first, as DosRead gives it.
    ASSERT_EQ(DosReadSome(file, some, sizeof some, got), dosOk);
    EXPECT_EQ(std::string(some, got), "BODY");
    // The end is told by dosOk with a count of 0 and not by an error, so a reading loop must test
    // the count.
    ASSERT_EQ(DosReadSome(file, some, sizeof some, got), dosOk);
    EXPECT_EQ(got, 0u);
    DosClose(file);
    EXPECT_EQ(DosReadSome(file, some, sizeof some, got), dosFileNotOpen);

    ASSERT_EQ(DosOpen(file, "PLAIN.DAT", DosAccess::readOnly), dosOk);
    ASSERT_EQ(DosReadSome(file, some, 4, got), dosOk);
    EXPECT_EQ(std::string(some, got), "0123");
    // Asks for 16 bytes with 6 left and gets the 6; a count below the one asked for is not yet the
    // end.
    ASSERT_EQ(DosReadSome(file, some, sizeof some, got), dosOk);
    EXPECT_EQ(std::string(some, got), "456789");
    ASSERT_EQ(DosReadSome(file, some, sizeof some, got), dosOk);
    EXPECT_EQ(got, 0u);
    DosClose(file);
}

}  // namespace
