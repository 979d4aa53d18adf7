// Printing a list end to end: the printout byte for byte, the driver's sequences, printer failures.
#include <string>
#include <vector>

#include "e2e/print_support.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"

namespace {

// Foreign words with codes the font redraws (209 ã, 224, 230, 255) and code 225 (ß), which is
// printed as itself; the translation is sent unchanged whatever it holds.
const std::vector<TestPair> fontPairs = {
    {"a\xE1" "b", "x\xE0y"}, {"\xE0", "t2"}, {"c\xE6" "d", "t3"}, {"\xD1", "t4"}, {"\xFF", "t5"},
};

TEST_F(PrintTest, PrintsTheListWithTheDriversSequences) {
    // A device (a pseudo-terminal for a serial port) gets the bytes exactly; a file gets UTF-8
    // text in which only the bytes the driver does not replace are characters: the translation's
    // 0xE0 is the font's letter, 225 the sharp s.
    struct Case {
        const char* name;
        bool device;
        bool driver;
        std::string expected;
    };
    const Case cases[] = {
        {"a device, with a driver", true, true,
         "D!ABC.B01 7-3-1996 14:05\r\n"
         "\r\n"
         "    a\xE1" "b - x\xE0y\r\n"
         "    {224} - t2\r\n"
         "    cd - t3\r\n"
         "    ~a - t4\r\n"
         "  5 FF - t5\r\n"
         "\r\n"},
        {"a device without a driver: the covered codes are left out", true, false,
         "D!ABC.B01 7-3-1996 14:05\r\n"
         "\r\n"
         "    a\xE1" "b - x\xE0y\r\n"
         "     - t2\r\n"
         "    cd - t3\r\n"
         "     - t4\r\n"
         "  5  - t5\r\n"
         "\r\n"},
        {"a file, with a driver", false, true,
         "D!ABC.B01 7-3-1996 14:05\r\n"
         "\r\n"
         "    aßb - xЭy\r\n"
         "    {224} - t2\r\n"
         "    cd - t3\r\n"
         "    ~a - t4\r\n"
         "  5 FF - t5\r\n"
         "\r\n"},
        {"a file without a driver", false, false,
         "D!ABC.B01 7-3-1996 14:05\r\n"
         "\r\n"
         "    aßb - xЭy\r\n"
         "     - t2\r\n"
         "    cd - t3\r\n"
         "     - t4\r\n"
         "  5  - t5\r\n"
         "\r\n"},
    };
    WriteFile("D!ABC.B01", ListFileBytes(1, "", fontPairs));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPrinterSequences();
        if (c.driver) LoadDriver({{209, "~a"}, {224, "{224}"}, {255, "FF"}});
        PrinterPty pty;
        std::filesystem::remove(dir / "PRINTER.OUT");
        UsePrinter(c.device ? pty.path : (dir / "PRINTER.OUT").string());
        StartScriptedScreen();
        QueueKeys(PickList("D!ABC.B01"));
        PrintList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(c.device ? pty.Received() : Printout(), c.expected);
        EXPECT_EQ(RowTrimmed(2), "5 entries printed.");
        EXPECT_EQ(firstBlock->next, nullptr);   // the list was released
    }
}

TEST_F(PrintTest, HeaderCarriesTheDateAndTimeOfTheStart) {
    struct Case {
        DosDate date;
        DosTime time;
        const char* header;
    };
    const Case cases[] = {
        {{1996, 3, 7, 4}, {14, 5, 0, 0}, "L.KX 7-3-1996 14:05\r\n"},
        {{2003, 12, 25, 4}, {9, 30, 59, 99}, "L.KX 25-12-2003 9:30\r\n"},
        {{2000, 1, 1, 6}, {0, 0, 0, 0}, "L.KX 1-1-2000 0:00\r\n"},
        {{2000, 1, 1, 6}, {11, 9, 0, 0}, "L.KX 1-1-2000 11:09\r\n"},    // the last minute with a 0
        {{2000, 1, 1, 6}, {10, 10, 0, 0}, "L.KX 1-1-2000 10:10\r\n"},   // the first without
    };
    WriteFile("L.KX", ListFileBytes(0, "", {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        std::filesystem::remove(dir / "PRINTER.OUT");
        faults.scriptedDate = c.date;
        faults.scriptedTimes = {c.time};
        faults.scriptedTimeIndex = 0;
        QueueKeys(PickList("L.KX"));
        PrintList();
        // An empty list: the header, the empty line after it and the closing empty line.
        EXPECT_EQ(Printout(), std::string(c.header) + "\r\n\r\n");
        EXPECT_EQ(RowTrimmed(2), "0 entries printed.");
    }
}

TEST_F(PrintTest, EveryFifthEntryCarriesItsNumber) {
    WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(1000)));
    QueueKeys(PickList("L.KX"));
    PrintList();
    std::vector<std::string> lines;
    std::string out = Printout();
    for (std::size_t start = 0, end; (end = out.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(out.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 1003u);   // header, empty line, 1000 entries, empty line
    EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
    struct Case {
        int entry;
        const char* line;
    };
    const Case cases[] = {
        {1, "    w1 - t1"},       {4, "    w4 - t4"},           {5, "  5 w5 - t5"},
        {10, " 10 w10 - t10"},    {15, " 15 w15 - t15"},       {64, "    w64 - t64"},
        {100, "100 w100 - t100"}, {999, "    w999 - t999"},    {1000, "1000 w1000 - t1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(lines[1 + c.entry], c.line);
    }
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[1002], "");
}

TEST_F(PrintTest, APrinterThatRefusesWritesAsksTryAgainOrStop) {
    UsePrinter("/dev/full");
    WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(3)));
    QueueKeys(PickList("L.KX") + "r" + "S");
    PrintList();
    EXPECT_EQ(KeysLeft(), 0u);
    // Each try of the first write step fails again; the stop returns without the report.
    ExpectTriedAgainThenStopped(2, "3 entries printed.");
    // Set directly, so a monochrome screen shows them too.
    EXPECT_EQ(CellAttr(1, 2), 4);
    EXPECT_EQ(CellAttr(1, 3), 14);
    EXPECT_EQ(firstBlock->next, nullptr);
}

TEST_F(PrintTest, APrinterThatCannotBeOpenedIsRetriedLikeAFailedWrite) {
    WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(2)));
    faults.openDeviceFailures = 2;
    QueueKeys(PickList("L.KX") + "R" + "R");
    PrintList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(RowTrimmed(2), "Printer not ready.");
    EXPECT_EQ(RowTrimmed(4), "Printer not ready.");
    // The retry prints the whole list with its header once.
    EXPECT_EQ(Printout(), "L.KX 7-3-1996 14:05\r\n\r\n    w1 - t1\r\n    w2 - t2\r\n\r\n");
    EXPECT_EQ(RowTrimmed(6), "2 entries printed.");
}

TEST_F(PrintTest, StopAtAPrinterThatCannotBeOpenedSendsNothing) {
    WriteFile("L.KX", ListFileBytes(0, "", NumberedPairs(2)));
    faults.openDeviceFailures = 1;
    QueueKeys(PickList("L.KX") + "S");
    PrintList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_FALSE(FileThere("PRINTER.OUT"));
    EXPECT_EQ(firstBlock->next, nullptr);
}

TEST_F(PrintTest, StopInTheMiddleOfALineLeavesItIncomplete) {
    WriteFile("L.KX", ListFileBytes(0, "", {{"abc", "x"}, {"def", "y"}}));
    const std::string printed = "L.KX 7-3-1996 14:05\r\n\r\n    ab";
    faults.writeBytesLeft = static_cast<long>(printed.size());   // the c fails
    QueueKeys(PickList("L.KX") + "S");
    PrintList();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(Printout(), printed);
    EXPECT_EQ(RowTrimmed(2), "Printer not ready.");
    EXPECT_EQ(RowOf("2 entries printed."), 0);
}

}  // namespace
