// Failures met while saving, printing and updating, end to end: a full disk in the middle of
// writing each kind of file, a write-protected disk under the list save, a printer that fails
// at the end of the printout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver/config.h"
#include "driver/printerdriver.h"
#include "e2e/maintenance_lists_test.h"
#include "lists/import.h"
#include "lists/store.h"
#include "maintenance/editlist.h"
#include "maintenance/merge.h"
#include "package/filelist.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/runerror.h"
#include "practice/singlepass.h"
#include "printing/printlist.h"
#include "shell/update.h"
#include "support/filelist_bytes.h"
#include "support/fixture.h"

namespace {

// A file of the current directory with these bytes.
void Put(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FaultPathTest : public ScriptedTest {
protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        StartStore();
        Window(1, 1, 80, 24);
    }
    void TearDown() override {
        ReleaseList();
        unsetenv("KWENDRIX_DRIVE_B");
        unsetenv("KWENDRIX_LPT1");
        ScriptedTest::TearDown();
    }
};

// One kind of file an action writes, and the older file of that name the action replaces.
struct FullDiskCase {
    const char* what;
    const char* file;
    std::function<void()> prepare;   // the directory before the action, old file included
    std::string keys;
    std::function<void()> action;
};

const std::string oldList = ListFileBytes(0, "old", NumberedPairs(3, "old"));
const std::string oldTotals("\x09\x00\x00\x00\x04\x00\x00\x00", 8);
// A single pass over two pairs asking the foreign words: the first right, the second wrong.
// (A list that cannot be saved is told and named again: the list saves' own tests.)
const std::string passKeys = std::string("1") + "LIST.KXL\r" + "1" + "ok\rok\r";

void PreparePass() {
    Put("LIST.KXL", ListFileBytes(0, "two", {{"ok", "x"}, {"no", "nope"}}));
    Put("TOTGOED.DAT", oldTotals);
    Put("WRONG.KXL", oldList);
}

const FullDiskCase fullDiskCases[] = {
    {"the practice totals", "TOTGOED.DAT", PreparePass, passKeys + "N" + "N", [] { SinglePassTest(); }},
    {"the settings file", "KXCONFIG.DAT", [] { Put("KXCONFIG.DAT", std::string("\x05" "E.KXL\x01\x01\x04LPT2\x02\x01\x01\x00", 16)); },
     "", [] {
         languageDriverName = "NEDERL.KXL";
         WriteConfigFile("");
     }},
    {"a file copied by the update", "A.KXL",
     [] {
         std::filesystem::create_directories("disk");
         Put("disk/INSTFI.DAT", FileListRecord("A.KXL"));
         Put("disk/A.KXL", std::string(200, 'n'));
         Put("A.KXL", std::string(150, 'o'));
         setenv("KWENDRIX_DRIVE_B", (std::filesystem::current_path() / "disk").c_str(), 1);
     },
     "YB", [] { UpdateFromDisk(); }},
};

TEST_F(FaultPathTest, AFullDiskStopsTheProgramAndKeepsTheOldFileWhole) {
    for (const FullDiskCase& c : fullDiskCases) {
        for (long bytesLeft : {0L, 5L}) {
            SCOPED_TRACE(std::string(c.what) + ", bytes written before the disk is full: " +
                         std::to_string(bytesLeft));
            StartScriptedScreen();
            FillTestMessages();
            StartStore();
            Window(1, 1, 80, 24);
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                std::filesystem::remove_all(entry.path());
            c.prepare();
            const std::string before = ReadFile(c.file);
            QueueKeys(c.keys);
            faults.writeBytesLeft = bytesLeft;
            try {
                c.action();
                ADD_FAILURE() << "the action ended as if the file had been written";
            } catch (const ProgramEnd& end) {
                EXPECT_EQ(end.exitCode, dosWriteFault);
                EXPECT_EQ(end.line.rfind("Runtime error 101 at ", 0), 0u) << end.line;
            }
            faults.writeBytesLeft = -1;
            EXPECT_EQ(ReadFile(c.file), before);
            EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
            EXPECT_EQ(KeysLeft(), 0u);
        }
    }
}

TEST_F(FaultPathTest, AWriteProtectedDiskIsToldUntilTheListCanBeSaved) {
    // The first four bytes are not the signature; the save writes a proper header.
    const std::string before = "XXXX" + ListFileBytes(0, "old", NumberedPairs(2)).substr(4);
    WriteFile("L.KX", before);
    faults.createWriteProtected = 2;
    messageTable[msgWriteProtected] = "Write-protected.";
    messageTable[msgPressAKey] = "Press a key.";
    QueueKeys("1L.KX\rNN" + std::string("x") + Scan(0x3B));
    EditList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("L.KX"), ListFileBytes(0, "old", NumberedPairs(2)));
    int told = 0;
    for (int y = 1; y <= 24; ++y) told += RowTrimmed(y) == "Write-protected. Press a key." ? 1 : 0;
    EXPECT_EQ(told, 2);
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

TEST_F(FaultPathTest, APrinterFailingAtTheEndKeepsWhatWasPrintedAndGivesNoReport) {
    setenv("KWENDRIX_LPT1", (dir / "PRINTER.OUT").c_str(), 1);
    messageTable[msgPrintedCount] = "#1 entries printed.";
    const std::string header = "L.KX 7-3-1996 14:05\r\n\r\n";
    const std::string whole = header + "    w1 - t1\r\n    w2 - t2\r\n\r\n";
    struct Case {
        const char* where;
        std::size_t printed;   // bytes the printer takes before it fails
    };
    const Case cases[] = {
        {"in the last pair's translation", header.size() + 13 + 8},
        {"at the last pair's line end", whole.size() - 3},
        {"at the closing empty line", whole.size() - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::filesystem::remove(dir / "PRINTER.OUT");
        WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(2)));
        faults.writeBytesLeft = static_cast<long>(c.printed);
        QueueKeys(PickList("L.KX") + "S");
        PrintList();
        faults.writeBytesLeft = -1;
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(ReadFile("PRINTER.OUT"), whole.substr(0, c.printed));
        EXPECT_GT(RowOf(Message(msgPrinterFailure)), 0);
        EXPECT_EQ(RowOf("2 entries printed."), 0);
        EXPECT_EQ(firstBlock->next, nullptr);
        ClrScr();
    }
    // Undisturbed, the same list prints whole with its report.
    std::filesystem::remove(dir / "PRINTER.OUT");
    QueueKeys(PickList("L.KX"));
    PrintList();
    EXPECT_EQ(ReadFile("PRINTER.OUT"), whole);
    EXPECT_GT(RowOf("2 entries printed."), 0);
}

}  // namespace
