// Main menu item A, the update from another drive, run through the scripted screen.
#include <gtest/gtest.h>
#include <sys/stat.h>


#include <cstdlib>
#include <filesystem>

#include "package/filelist.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "platform/screen.h"
#include "driver/config.h"
#include "shell/trainer.h"
#include "shell/update.h"
#include "support/driver_bytes.h"
#include "support/filelist_bytes.h"
#include "support/fixture.h"
#include "support/list_bytes.h"

namespace {

// Runs UpdateFromDisk on real files: drive B is a directory that an environment variable points
// to, and the program directory holds a settings file. A test writes the disk's files, queues
// keys, runs Update or UpdateWaits, and then compares screen rows, bells and files. Both helpers
// turn exceptions into results: ProgramEnd carries the exit code, and KeysExhausted means that the
// update was still waiting for a key. A test that runs the update more than once calls
// StartScriptedScreen in between and writes KXCONFIG.DAT again, because a completed update deletes
// it.
class UpdateTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        drive = dir / "update-disk";
        std::filesystem::create_directories(drive);
        setenv("KWENDRIX_DRIVE_B", drive.c_str(), 1);
        WriteFile("KXCONFIG.DAT", "old settings");
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a drive left set here would still be
        // there for later tests.
        unsetenv("KWENDRIX_DRIVE_B");
        ScriptedTest::TearDown();
    }
    // The stream closes on return, so the bytes are in the file before the update opens it. Binary
    // mode keeps the \r\n of a READ.ME as written.
    void WriteDisk(const std::string& name, std::string_view bytes) {
        std::ofstream out(drive / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs the update with the keys given; the exit code, or -1 when it returned to the menu.
    int Update(std::string_view keys) {
        QueueKeys(keys);
        try {
            UpdateFromDisk();
        } catch (const ProgramEnd& end) {
            endLine = end.line;
            return end.exitCode;
        }
        return -1;
    }
    // Runs the update until the keys run out; false when it ended or returned first.
    bool UpdateWaits(std::string_view keys) {
        QueueKeys(keys);
        try {
            UpdateFromDisk();
        } catch (const KeysExhausted&) {
            return true;
        } catch (const ProgramEnd&) {
        }
        return false;
    }
    std::filesystem::path drive;
    std::string endLine;
};

TEST_F(UpdateTest, DecliningReturnsWithoutAskingForADrive) {
    EXPECT_EQ(Update("N"), -1);
    EXPECT_EQ(KeysLeft(), 0u);
    // The answer is echoed after the question, and with no key left over the N alone was enough to
    // return.
    EXPECT_EQ(RowTrimmed(1), Message(msgUpdateQuestion) + " N");
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, CopiesShowsReadMeUntilEnterAndEnds) {
    const std::string driver = LanguageDriverBytes("Testish", NumberedMessages("T"), {"FT", "YN", "RS", "AT"});
    WriteDisk("NEW.KXL", driver);
    WriteDisk("READ.ME", "What is new\r\nSecond line\r\n");
    WriteDisk("INSTFI.DAT", FileListRecord("NEW.KXL") + FileListRecord("READ.ME"));

    // Yes, drive b (small letter), then two keys that only beep, then Enter.
    EXPECT_EQ(Update("yb" "x" + Scan(0x48) + "\r"), 0);

    EXPECT_EQ(ReadFile("NEW.KXL"), driver);
    EXPECT_FALSE(FileThere("READ.ME"));
    EXPECT_FALSE(FileThere("KXCONFIG.DAT"));
    // The x and the scan key beep once each; the small y and b and the final Enter add no bell.
    EXPECT_EQ(scriptedBells, 2);
    EXPECT_EQ(RowTrimmed(1), Message(msgUpdateDone));
    EXPECT_EQ(KeysLeft(), 0u);

    // The next start runs the setup.
    StartScriptedScreen();
    try {
        RunTrainer();
    } catch (const KeysExhausted&) {
    }
    EXPECT_EQ(RowTrimmed(1), "Selecteer taaldriver");
    EXPECT_EQ(RowTrimmed(2), "Select languagedriver");
}

TEST_F(UpdateTest, ReadMeIsShownWithItsLines) {
    WriteDisk("READ.ME", "What is new\r\nSecond line\r\n");
    WriteDisk("INSTFI.DAT", FileListRecord("READ.ME"));
    // Without an Enter the update stops at the closing message; with one, the done message would
    // have taken the place of the text.
    QueueKeys("YB");
    try {
        UpdateFromDisk();
    } catch (const KeysExhausted&) {
    }
    EXPECT_EQ(RowTrimmed(1), "What is new");
    EXPECT_EQ(RowTrimmed(2), "Second line");
    EXPECT_EQ(RowTrimmed(3), "");
    EXPECT_EQ(RowTrimmed(4), Message(msgReadMeClosing));
}

TEST_F(UpdateTest, NoFileListIsReportedAndNothingChanges) {
    // The space answers the error message, after which the update returns to the menu instead of
    // ending the program.
    EXPECT_EQ(Update("YB "), -1);
    EXPECT_EQ(RowTrimmed(3), ErrorLine(msgUpdateNoFileList));
    // The low four bits of a text mode attribute are the foreground colour; the mask leaves the
    // background out of the comparison.
    EXPECT_EQ(CellAttr(1, 3) & 0x0F, 4);
    EXPECT_EQ(scriptedBells, 1);
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, AListNamingAPathOutsideIsRefusedBeforeAnyCopy) {
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("EVIL.DAT", "evil");
    // The good name comes first on purpose: its absence afterwards shows that the whole list is
    // checked before the first file is copied.
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT") + FileListRecord("../EVIL.DAT"));
    EXPECT_EQ(Update("YB "), -1);
    EXPECT_EQ(RowTrimmed(3), ErrorLine(msgUpdateNoFileList));
    EXPECT_FALSE(FileThere("GOOD.DAT"));
    // The program directory is dir, so a copy to ../EVIL.DAT would land in its parent.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "EVIL.DAT"));
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, MissingListedFileStopsWithEarlierCopiesKept) {
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT") + FileListRecord("GONE.DAT"));
    EXPECT_EQ(Update("YB"), 2);
    // A search with rfind from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(endLine.rfind("Runtime error 2 at ", 0), 0u) << endLine;
    EXPECT_EQ(ReadFile("GOOD.DAT"), "good");
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, IncompleteRecordStopsAfterTheEarlierCopies) {
    WriteDisk("GOOD.DAT", "good");
    // A whole record is 13 bytes, a length byte and 12 name bytes. This last one has 3: a length
    // of 4 and two letters. It must end the program and not pass for the end of the list.
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT") + "\x04GO");
    EXPECT_EQ(Update("YB"), 100);
    EXPECT_EQ(ReadFile("GOOD.DAT"), "good");
    EXPECT_TRUE(FileThere("KXCONFIG.DAT"));
}

// A damaged record whose length byte says more than the 12 name bytes it has: the name is those
// 12, and the next record is read in step.
TEST_F(UpdateTest, ARecordLengthOverTwelveNamesTheTwelveNameBytes) {
    // 13 is the first length over the limit and 255 the largest a byte can hold.
    for (char length : {'\x0D', '\xFF'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(length)));
        StartScriptedScreen();
        // Copies from the first length would let the second pass without copying anything, so they
        // are removed.
        for (const char* name : {"LONGNAME.DAT", "NEXT.DAT", "READ.ME"}) std::filesystem::remove(dir / name);
        WriteFile("KXCONFIG.DAT", "old settings");
        WriteDisk("LONGNAME.DAT", "long");
        WriteDisk("NEXT.DAT", "next");
        // LONGNAME.DAT is exactly 12 characters and fills the name field without padding, so the
        // record for NEXT.DAT starts at byte 13 whatever the length byte says.
        WriteDisk("INSTFI.DAT", std::string(1, length) + "LONGNAME.DAT" + FileListRecord("NEXT.DAT"));
        EXPECT_EQ(Update("YB"), 0) << endLine;
        EXPECT_EQ(ReadFile("LONGNAME.DAT"), "long");
        EXPECT_EQ(ReadFile("NEXT.DAT"), "next");
        EXPECT_FALSE(FileThere("KXCONFIG.DAT"));
        EXPECT_EQ(RowTrimmed(1), Message(msgUpdateDone));
    }
}

TEST_F(UpdateTest, TheStatusLineIsBackAfterTheVideoModeResetWhenTheTrainerGoesOn) {
    struct Case {
        const char* what;
        std::uint8_t display;
        const char* keys;
    };
    const Case cases[] = {
        {"EGA, declined", 0, "N"},
        {"VGA, declined", 1, "N"},
        {"VGA, no file list", 1, "YB "},
        {"neither adapter, declined", 2, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartScriptedScreen();
        WriteFile("RUSSISCH.EGA", std::string(752, '\x18'));
        WriteFile("RUSSISCH.VGA", std::string(752, '\x18'));
        displayType = c.display;
        DrawStatusLine();
        // The window ends at row 24, which keeps the status line on row 25 out of reach of the
        // update's own text.
        Window(1, 1, 80, 24);
        const std::string statusRow = Row(25);
        // An empty row would equal a wiped one, and the comparison after the update would then
        // prove nothing.
        ASSERT_NE(RowTrimmed(25), "");
        EXPECT_EQ(Update(c.keys), -1);
        EXPECT_EQ(Row(25), statusRow);
        EXPECT_EQ(CellAttr(1, 25), 0x70);
    }
}

TEST_F(UpdateTest, ALongReadMeIsShownAWindowAtATime) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\r\n";
    WriteDisk("READ.ME", text);
    WriteDisk("INSTFI.DAT", FileListRecord("READ.ME"));
    // Each run starts again from the menu's window, with the settings file the update deletes.
    auto again = [this] {
        StartScriptedScreen();
        WriteFile("KXCONFIG.DAT", "old settings");
        Window(1, 1, 80, 24);
    };
    again();
    // The first page: as many lines as leave the window's last row for the request.
    ASSERT_TRUE(UpdateWaits("YB"));
    EXPECT_EQ(RowTrimmed(1), "Line 1");
    EXPECT_EQ(RowTrimmed(23), "Line 23");
    EXPECT_EQ(RowTrimmed(24), Message(msgPressAKey));
    EXPECT_EQ(scriptedBells, 0);
    // Any key turns the page; the rest of the text, then msgReadMeClosing, which waits for Enter.
    again();
    ASSERT_TRUE(UpdateWaits("YB" "x"));
    EXPECT_EQ(RowTrimmed(1), "Line 24");
    EXPECT_EQ(RowTrimmed(7), "Line 30");
    EXPECT_EQ(RowTrimmed(8), "");
    EXPECT_EQ(RowTrimmed(9), Message(msgReadMeClosing));
    EXPECT_EQ(scriptedBells, 0);
    // At the end, other keys still only beep.
    again();
    // The x turns the page without a bell, the q beeps at the closing message, and Enter ends the
    // update: one bell in all.
    EXPECT_EQ(Update("YB" "x" "q" "\r"), 0);
    EXPECT_EQ(scriptedBells, 1);
    EXPECT_FALSE(FileThere("READ.ME"));
}

TEST_F(UpdateTest, AReadMeThisUpdateDidNotBringIsNotShownNorDeleted) {
    WriteFile("READ.ME", "News of the last install\r\n");
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT"));
    // No Enter is queued: had the old READ.ME been shown, the wait for a key would have thrown
    // KeysExhausted.
    EXPECT_EQ(Update("YB"), 0);
    EXPECT_EQ(RowTrimmed(1), Message(msgUpdateDone));
    EXPECT_EQ(ReadFile("GOOD.DAT"), "good");
    EXPECT_EQ(ReadFile("READ.ME"), "News of the last install\r\n");
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(UpdateTest, AReadOnlyFileListIsRead) {
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT"));
    // Opening these files for writing as well as reading would be refused, unless the tests run as
    // root.
    chmod((drive / "INSTFI.DAT").c_str(), 0444);
    chmod((drive / "GOOD.DAT").c_str(), 0444);
    EXPECT_EQ(Update("YB"), 0);
    EXPECT_EQ(ReadFile("GOOD.DAT"), "good");
    EXPECT_EQ(RowTrimmed(1), Message(msgUpdateDone));
}

TEST_F(UpdateTest, TheUsersWordListsAreKeptAndNamedOtherFilesReplaced) {
    const std::string edited = ListFileBytes(2, "edited", {{"a", "b"}});
    WriteFile("OWN.KXL", edited);
    WriteFile("PROG.DAT", "old program file");
    // This file has a list's extension but not its contents. It is replaced, so the extension
    // alone does not protect a file.
    WriteFile("NOTLIST.KXL", "KX08 not a list of this kind");
    WriteDisk("OWN.KXL", ListHeaderBytes(2, "sample"));
    WriteDisk("NEW.KXL", ListHeaderBytes(2, "new"));
    WriteDisk("PROG.DAT", "new program file");
    WriteDisk("NOTLIST.KXL", ListHeaderBytes(2, "list"));
    WriteDisk("INSTFI.DAT", FileListRecord("OWN.KXL") + FileListRecord("NEW.KXL") + FileListRecord("PROG.DAT") +
                                FileListRecord("NOTLIST.KXL"));
    ASSERT_TRUE(UpdateWaits("YB"));
    EXPECT_EQ(RowTrimmed(1), "Deze woordenlijsten waren er al en zijn niet vervangen:");
    EXPECT_EQ(RowTrimmed(2), "These word lists were there already and were not replaced:");
    EXPECT_EQ(RowTrimmed(3), "  OWN.KXL");
    EXPECT_EQ(RowTrimmed(5), Message(msgPressAKey));

    StartScriptedScreen();
    WriteFile("KXCONFIG.DAT", "old settings");
    // The space answers the notice about the kept list, and the update then runs to its end.
    EXPECT_EQ(Update("YB "), 0);
    EXPECT_EQ(RowTrimmed(1), Message(msgUpdateDone));
    EXPECT_EQ(ReadFile("OWN.KXL"), edited);
    EXPECT_EQ(ReadFile("NEW.KXL"), ListHeaderBytes(2, "new"));
    EXPECT_EQ(ReadFile("PROG.DAT"), "new program file");
    EXPECT_EQ(ReadFile("NOTLIST.KXL"), ListHeaderBytes(2, "list"));
}

}  // namespace
