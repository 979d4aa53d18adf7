// Main menu item A, the update from another drive, run through the scripted screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "package/filelist.h"
#include "platform/runerror.h"
#include "platform/scripted.h"
#include "shell/trainer.h"
#include "shell/update.h"
#include "support/driver_bytes.h"
#include "support/filelist_bytes.h"
#include "support/fixture.h"

namespace {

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
        unsetenv("KWENDRIX_DRIVE_B");
        ScriptedTest::TearDown();
    }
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
    std::filesystem::path drive;
    std::string endLine;
};

TEST_F(UpdateTest, DecliningReturnsWithoutAskingForADrive) {
    EXPECT_EQ(Update("N"), -1);
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(1), "M88 N");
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
    EXPECT_EQ(scriptedBells, 2);
    EXPECT_EQ(RowTrimmed(1), "M43");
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
    QueueKeys("YB");
    try {
        UpdateFromDisk();
    } catch (const KeysExhausted&) {
    }
    EXPECT_EQ(RowTrimmed(1), "What is new");
    EXPECT_EQ(RowTrimmed(2), "Second line");
    EXPECT_EQ(RowTrimmed(3), "");
    EXPECT_EQ(RowTrimmed(4), "M22");
}

TEST_F(UpdateTest, NoFileListIsReportedAndNothingChanges) {
    EXPECT_EQ(Update("YB "), -1);
    EXPECT_EQ(RowTrimmed(3), "M50 M37");
    EXPECT_EQ(CellAttr(1, 3) & 0x0F, 4);
    EXPECT_EQ(scriptedBells, 1);
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, AListNamingAPathOutsideIsRefusedBeforeAnyCopy) {
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("EVIL.DAT", "evil");
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT") + FileListRecord("../EVIL.DAT"));
    EXPECT_EQ(Update("YB "), -1);
    EXPECT_EQ(RowTrimmed(3), "M50 M37");
    EXPECT_FALSE(FileThere("GOOD.DAT"));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "EVIL.DAT"));
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, MissingListedFileStopsWithEarlierCopiesKept) {
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT") + FileListRecord("GONE.DAT"));
    EXPECT_EQ(Update("YB"), 2);
    EXPECT_EQ(endLine.rfind("Runtime error 2 at ", 0), 0u) << endLine;
    EXPECT_EQ(ReadFile("GOOD.DAT"), "good");
    EXPECT_EQ(ReadFile("KXCONFIG.DAT"), "old settings");
}

TEST_F(UpdateTest, IncompleteRecordStopsAfterTheEarlierCopies) {
    WriteDisk("GOOD.DAT", "good");
    WriteDisk("INSTFI.DAT", FileListRecord("GOOD.DAT") + "\x04GO");
    EXPECT_EQ(Update("YB"), 100);
    EXPECT_EQ(ReadFile("GOOD.DAT"), "good");
    EXPECT_TRUE(FileThere("KXCONFIG.DAT"));
}

}  // namespace
