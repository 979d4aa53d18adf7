// The installer run through the scripted screen: copies, replacement, refusals and failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "package/filelist.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "support/filelist_bytes.h"
#include "support/fixture.h"
#include "tools/install/installer.h"

namespace {

// Maps drive D: to a directory of the test's own through KWENDRIX_DRIVE_D, so that a run with the
// key "d" installs into drive/kwendrix, where Installed looks for the copies.
class InstallerTest : public ScriptedTest {
protected:
    void SetUp() override {
        // The base class is set up first, because drive is built from the dir it provides.
        ScriptedTest::SetUp();
        drive = dir / "drive-d";
        // The directory must exist before a run: a variable that names no folder counts as a drive
        // that maps nowhere.
        std::filesystem::create_directories(drive);
        setenv("KWENDRIX_DRIVE_D", drive.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the mapping would otherwise still be
        // there for the next test.
        unsetenv("KWENDRIX_DRIVE_D");
        ScriptedTest::TearDown();
    }
    // Runs the installer with the keys given; returns its exit code, -1 while it waits for a key.
    int Install(std::string_view keys) {
        QueueKeys(keys);
        try {
            RunInstaller();
        } catch (const ProgramEnd& end) {
            // Kept for the tests that look at the text of a run-time error; a run that ends in
            // KeysExhausted leaves the value of the run before.
            endLine = end.line;
            return end.exitCode;
        } catch (const KeysExhausted&) {
            return -1;
        }
        // Reached only if RunInstaller returns: both expected endings, a program end and a wait
        // for a key, arrive as exceptions.
        ADD_FAILURE() << "the installer did not end the program";
        return -1;
    }
    std::string Installed(const std::string& name) {
        // A file that can't be opened gives an empty string, the same as an empty file, so a test
        // of an empty copy must also ask whether the file exists.
        std::ifstream in(drive / "kwendrix" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path drive;
    std::string endLine;
};

TEST_F(InstallerTest, CopiesEveryListedFileAndTellsHowToStart) {
    WriteFile("ENGLISH.KXL", "driver bytes");
    // 196606 bytes, one more than three times 65535: a copy made in pieces of 65535 bytes needs a
    // fourth piece of a single byte.
    WriteFile("BIG.DAT", std::string(3 * 65535 + 1, 'x'));
    WriteFile("EMPTY.DAT", "");
    WriteFile("instfi.dat", FileListRecord("ENGLISH.KXL") + FileListRecord("BIG.DAT") + FileListRecord("EMPTY.DAT"));

    EXPECT_EQ(Install("d"), 0);

    EXPECT_EQ(Installed("ENGLISH.KXL"), "driver bytes");
    EXPECT_EQ(Installed("BIG.DAT"), std::string(3 * 65535 + 1, 'x'));
    EXPECT_TRUE(std::filesystem::exists(drive / "kwendrix" / "EMPTY.DAT"));
    EXPECT_EQ(RowTrimmed(1), "Kwendrix geinstalleerd. Om Kwendrix te starten, type:");
    EXPECT_EQ(RowTrimmed(2), "Kwendrix installed. To start Kwendrix, type:");
    // The commands of a shell, for the directory made.
    EXPECT_EQ(RowTrimmed(3), "cd " + (drive / "kwendrix").string() + " && kwendrix");
    EXPECT_EQ(RowTrimmed(4), "");
}

TEST_F(InstallerTest, IntoTheHomeDirectoryTheClosingLineNamesItAsTilde) {
    WriteFile("READ.ME", "news");
    WriteFile("instfi.dat", FileListRecord("READ.ME"));
    const char* home = std::getenv("HOME");
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    const std::string oldHome = home != nullptr ? home : "";
    // Drive C: is the home folder, so HOME has to point into the test's directory before the
    // installer runs with "c".
    setenv("HOME", (dir / "home").c_str(), 1);
    std::filesystem::create_directories(dir / "home");
    EXPECT_EQ(Install("c"), 0);
    setenv("HOME", oldHome.c_str(), 1);
    EXPECT_EQ(ReadFile("home/kwendrix/READ.ME"), "news");
    EXPECT_EQ(RowTrimmed(3), "cd ~/kwendrix && kwendrix");
}

TEST_F(InstallerTest, SecondRunAcceptsTheDirectoryAndReplacesTheCopies) {
    WriteFile("READ.ME", "first");
    WriteFile("instfi.dat", FileListRecord("READ.ME"));
    // ASSERT rather than EXPECT, since without a first installation the second run would replace
    // nothing.
    ASSERT_EQ(Install("D"), 0);
    ASSERT_EQ(Installed("READ.ME"), "first");

    // A fresh screen, so that the row numbers below count the lines of the second run only.
    StartScriptedScreen();
    // Differs from "first" in both content and length, so an old copy left in place or a copy
    // ended at the old length would show.
    WriteFile("READ.ME", "second, longer");
    EXPECT_EQ(Install("D"), 0);
    EXPECT_EQ(Installed("READ.ME"), "second, longer");
    EXPECT_EQ(RowTrimmed(3), "cd " + (drive / "kwendrix").string() + " && kwendrix");
}

TEST_F(InstallerTest, AnotherRunKeepsTheUsersWordListsAndNamesThem) {
    // The byte \x06 counts the six letters of "sample". The file has the same extension as the
    // driver in the first test, so the extension alone does not mark it as a word list.
    WriteFile("SAMPLE.KXL", "KX09\x02\x06sample");
    WriteFile("READ.ME", "news");
    WriteFile("instfi.dat", FileListRecord("SAMPLE.KXL") + FileListRecord("READ.ME"));
    ASSERT_EQ(Install("d"), 0);
    EXPECT_EQ(Installed("SAMPLE.KXL"), "KX09\x02\x06sample");
    EXPECT_EQ(RowTrimmed(1), "Kwendrix geinstalleerd. Om Kwendrix te starten, type:");

    // The learner edits the list; installing again keeps it and says so first.
    const std::string edited = "KX09\x02\x06" "edited" "\x01" "x" "\x01" "y";
    {
        // The block closes the stream at its end, which puts the edited bytes on disk before the
        // installer looks at the file.
        std::ofstream out(drive / "kwendrix" / "SAMPLE.KXL", std::ios::binary);
        out << edited;
    }
    StartScriptedScreen();
    WriteFile("READ.ME", "newer news");
    ASSERT_EQ(Install("d"), 0);
    EXPECT_EQ(Installed("SAMPLE.KXL"), edited);
    EXPECT_EQ(Installed("READ.ME"), "newer news");
    EXPECT_EQ(RowTrimmed(1), "Deze woordenlijsten waren er al en zijn niet vervangen:");
    EXPECT_EQ(RowTrimmed(2), "These word lists were there already and were not replaced:");
    EXPECT_EQ(RowTrimmed(3), "  SAMPLE.KXL");
    // The notice comes first and pushes the closing lines down from row 1 to row 5.
    EXPECT_EQ(RowTrimmed(5), "Kwendrix geinstalleerd. Om Kwendrix te starten, type:");
}

TEST_F(InstallerTest, AReadOnlyFileListAndSourcesAreRead) {
    WriteFile("HERE.DAT", "here");
    WriteFile("instfi.dat", FileListRecord("HERE.DAT"));
    // Mode 0444 makes an open for writing fail for an ordinary user, so the installer has to open
    // the list and the sources for reading only.
    chmod((dir / "instfi.dat").c_str(), 0444);
    chmod((dir / "HERE.DAT").c_str(), 0444);
    EXPECT_EQ(Install("d"), 0);
    EXPECT_EQ(Installed("HERE.DAT"), "here");
    EXPECT_EQ(RowTrimmed(1), "Kwendrix geinstalleerd. Om Kwendrix te starten, type:");
}

// One failing installation. With hasList false no instfi.dat is written and list is ignored; dutch
// and english are the texts expected on rows 1 and 2.
struct FailureCase {
    const char* what;
    bool hasList;
    std::string list;   // the records of instfi.dat
    const char* dutch;
    const char* english;
};

TEST_F(InstallerTest, FailuresAreReportedInBothLanguagesAndEndWithOne) {
    const FailureCase cases[] = {
        {"no list", false, "", "Kan instfi.dat niet openen", "Cannot open instfi.dat"},
        {"missing source", true, FileListRecord("HERE.DAT") + FileListRecord("GONE.DAT"), "Kan het bestand niet vinden: GONE.DAT",
         "Can't find file: GONE.DAT"},
        {"parent directory", true, FileListRecord("HERE.DAT") + FileListRecord("..\\EVIL.DAT"),
         "Ongeldige bestandsnaam in instfi.dat", "Invalid file name in instfi.dat"},
        {"drive in a name", true, FileListRecord("C:EVIL.DAT"), "Ongeldige bestandsnaam in instfi.dat",
         "Invalid file name in instfi.dat"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        // Clears the list of the case before, so a case without a list does not depend on its
        // place in the table.
        std::filesystem::remove(dir / "instfi.dat");
        WriteFile("HERE.DAT", "here");
        // A source of this name exists, so an installer that merely dropped the "..\" or "C:"
        // would find something to copy instead of failing.
        WriteFile("EVIL.DAT", "evil");
        if (c.hasList) WriteFile("instfi.dat", c.list);
        EXPECT_EQ(Install("d"), 1);
        EXPECT_EQ(RowTrimmed(1), c.dutch);
        EXPECT_EQ(RowTrimmed(2), c.english);
        // Seen from drive/kwendrix, "..\EVIL.DAT" would land in drive itself, which is why the
        // check looks there.
        EXPECT_FALSE(std::filesystem::exists(drive / "EVIL.DAT"));
    }
}

TEST_F(InstallerTest, FilesBeforeAMissingSourceStayCopied) {
    WriteFile("HERE.DAT", "here");
    // The good record stands first: it is copied before the missing one is met, and the failure
    // does not undo it.
    WriteFile("instfi.dat", FileListRecord("HERE.DAT") + FileListRecord("GONE.DAT"));
    EXPECT_EQ(Install("d"), 1);
    EXPECT_EQ(RowTrimmed(2), "Can't find file: GONE.DAT");
    EXPECT_EQ(Installed("HERE.DAT"), "here");
}

TEST_F(InstallerTest, BeforeTheDriveQuestionTheDrivesAreExplained) {
    // HERE.DAT is not created on purpose: a search for the sources before the drive question would
    // end the run with 1 instead of -1.
    WriteFile("instfi.dat", FileListRecord("HERE.DAT"));
    EXPECT_EQ(Install(""), -1);   // waiting for the drive key
    EXPECT_EQ(RowTrimmed(9), "     C: is je thuismap; met KWENDRIX_DRIVE_X=/een/map is drive X: die map.");
    EXPECT_EQ(RowTrimmed(10), " C: is your home folder; KWENDRIX_DRIVE_X=/a/folder makes drive X: that folder.");
    EXPECT_EQ(RowTrimmed(15), "Geef de drive waar Kwendrix geinstalleerd moet worden:");
}

TEST_F(InstallerTest, UnwritableTargetIsReportedAndADriveThatMapsNowhereNamesItsVariable) {
    WriteFile("HERE.DAT", "here");
    WriteFile("instfi.dat", FileListRecord("HERE.DAT"));
    unsetenv("KWENDRIX_DRIVE_D");   // no disk in the drive
    EXPECT_EQ(Install("d"), 1);
    EXPECT_EQ(RowTrimmed(1), "Kan doelbestand niet schrijven");
    EXPECT_EQ(RowTrimmed(2), "Can't write destination file");
    EXPECT_EQ(RowTrimmed(3), "Drive D: is hier geen map: zet KWENDRIX_DRIVE_D=/een/map en start opnieuw.");
    EXPECT_EQ(RowTrimmed(4), "Drive D: is no folder here: set KWENDRIX_DRIVE_D=/a/folder and start again.");

    // A variable naming no folder maps nowhere as well.
    StartScriptedScreen();
    setenv("KWENDRIX_DRIVE_D", (dir / "no-such-folder").c_str(), 1);
    EXPECT_EQ(Install("d"), 1);
    EXPECT_EQ(RowTrimmed(4), "Drive D: is no folder here: set KWENDRIX_DRIVE_D=/a/folder and start again.");

    // A mapped drive whose KWENDRIX is a file, and a key that is no letter: no variable to set.
    for (const char* key : {"d", "1"}) {
        SCOPED_TRACE(key);
        StartScriptedScreen();
        // Undoes the bad mapping set above, so that the failure for "d" comes from the file in the
        // way and not from the drive.
        setenv("KWENDRIX_DRIVE_D", drive.c_str(), 1);
        // Written in capitals although the installer's directory is read as kwendrix elsewhere:
        // the run with "d" fails only if both spellings count as the same name.
        WriteFile("drive-d/KWENDRIX", "a file, not a folder");
        EXPECT_EQ(Install(key), 1);
        EXPECT_EQ(RowTrimmed(2), "Can't write destination file");
        // The advice to set a variable is given only for a drive letter that maps nowhere, so this
        // row stays blank.
        EXPECT_EQ(RowTrimmed(3), "");
    }
}

TEST_F(InstallerTest, IncompleteRecordIsARunTimeErrorAfterTheEarlierCopies) {
    WriteFile("HERE.DAT", "here");
    // The last record has its length byte and 4 name bytes, 5 bytes in place of the 13 of a whole
    // record.
    WriteFile("instfi.dat", FileListRecord("HERE.DAT") + "\x08TAIL");
    EXPECT_EQ(Install("d"), 100);
    // rfind with position 0 tests only the start of the line; what follows "at " is left out of
    // the comparison.
    EXPECT_EQ(endLine.rfind("Runtime error 100 at ", 0), 0u) << endLine;
    EXPECT_EQ(Installed("HERE.DAT"), "here");

    StartScriptedScreen();
    // An empty list has no whole record either, and ends in the same error rather than in an
    // installation of nothing.
    WriteFile("instfi.dat", "");
    EXPECT_EQ(Install("d"), 100);
}

// A damaged record whose length byte says more than the 12 name bytes it has: the name is those
// 12, and the next record is read in step.
TEST_F(InstallerTest, ARecordLengthOverTwelveNamesTheTwelveNameBytes) {
    // 13 is the first length past the limit and 255 the largest a byte can hold.
    for (char length : {'\x0D', '\xFF'}) {
        // The cast through unsigned char shows \xFF as 255 where char is signed, not as -1.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(length)));
        StartScriptedScreen();
        // Copies from the first length would otherwise satisfy the checks for the second.
        std::filesystem::remove_all(drive / "kwendrix");
        WriteFile("LONGNAME.DAT", "long");
        WriteFile("NEXT.DAT", "next");
        // Built by hand: one length byte and exactly 12 name bytes, so the next record starts at
        // byte 13. Taking 13 name bytes would swallow its length byte and put the reading out of
        // step.
        WriteFile("instfi.dat", std::string(1, length) + "LONGNAME.DAT" + FileListRecord("NEXT.DAT"));
        EXPECT_EQ(Install("d"), 0) << endLine;
        EXPECT_EQ(RowTrimmed(1), "Kwendrix geinstalleerd. Om Kwendrix te starten, type:");
        EXPECT_EQ(Installed("LONGNAME.DAT"), "long");
        EXPECT_EQ(Installed("NEXT.DAT"), "next");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drive / "kwendrix"))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order. Comparing the whole listing also rules out an
        // extra file under a misread name.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"LONGNAME.DAT", "NEXT.DAT"}));
    }
}

// The blanks around a name wipe the one before. On 80 columns the 24 characters of the first text
// put its name in columns 35 to 46; the 13 of the second start after (80 - 13) / 2 = 33 columns
// and fill 34 to 46, just enough to cover it.
TEST_F(InstallerTest, ShortNameAfterALongOneLeavesNoTrace) {
    GotoXY(1, 11);
    CentredLine("      ABCDEFGH.XYZ      ");
    GotoXY(1, 11);
    CentredLine("      A      ");
    EXPECT_EQ(RowTrimmed(11), std::string(33, ' ') + "      A");
}

struct BarCase {
    std::uint32_t copied, size;
    int cells;
};

// The full bar is 78 cells, so the length is copied * 78 / size, rounded: 1 of 156 gives 0.5 and
// becomes 1, 1 of 157 gives 0.497 and becomes 0. Size 0 can't be divided by and counts as
// complete. In the last case 4000000000 * 78 is far beyond 32 bits, so a product kept in 32 bits
// would wrap and give a wrong length.
TEST(ProgressBar, LengthIsRoundedHalvesUp) {
    const BarCase cases[] = {
        // copied  size     cells
        {0, 100, 0},
        {1, 156, 1},            // 0.5 rounds up
        {1, 157, 0},            // just under a half
        {65535, 65535, 78},
        {65535, 4 * 65535, 20}, // 19.5 rounds up
        {2 * 65535, 4 * 65535, 39},
        {4 * 65535, 4 * 65535, 78},
        {0, 0, 78},             // an empty file is complete at once
        {4000000000u, 4000000000u, 78},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.copied) + " of " + std::to_string(c.size));
        EXPECT_EQ(ProgressBarLength(c.copied, c.size), c.cells);
    }
}

TEST(PlainNames, OnlyAFileOfTheTargetDirectory) {
    EXPECT_TRUE(IsPlainDosName("ENGLISH.KXL"));
    EXPECT_TRUE(IsPlainDosName("READ.ME"));
    // Both slashes are refused, as is a colon anywhere, even with nothing after it as in "X:"; "."
    // and ".." have no separator but name directories.
    for (const char* name : {"", ".", "..", "..\\X", "../X", "A\\B", "A/B", "C:X", "X:"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsPlainDosName(name));
    }
}

}  // namespace
