// Printing to what a Linux machine has as a printer: a file, a command, the print spooler, a pipe
// whose reader goes away, a serial line; and a printout after one that was stopped.
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/print_support.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/openfiles.h"
#include "platform/printerport.h"
#include "platform/scripted.h"

namespace {

// The screen font's letters of the codes 209-255 (225 is the sharp s, printed as itself).
const char* const fontLetters[] = {
    "ã", "Г", "Б", "Д", "Ж", "И", "Л", "П", "Ф", "Ч", "Ц", "Ш", "Щ", "Ъ", "Ь", "Э", "ß", "Ю", "Ы", "Я",
    "б", "в", "г", "д", "ж", "з", "и", "й", "к", "л", "м", "н", "п", "т", "ч", "ц", "ш", "щ", "ъ", "ю",
    "ь", "э", "ы", "я", "Й", "Ё", "ф",
};

// A Russian list: Latin look-alikes in words with Russian letters (м a м a), a word of look-alikes
// only (pa), a capital look-alike (K), the digit 3 for З, the e with diaeresis for ё, and an
// accented translation.
const std::vector<TestPair> russianPairs = {
    {"\xEF" "a" "\xEF" "a pa", "Mama \x81"},   // u umlaut
    {"\xE6" "o" "\xE8" "a", "water"},
    {"K" "\xEE" "\xFC" "\xF7", "3 cat"},
    {"3" "\xE9" "\xF3" "\xF6", "x"},
    {"\xEE\x89\xE4", "\xE0"},
};
const std::string russianText =
    "RLIST.B1 7-3-1996 14:05\r\n"
    "\r\n"
    "    мама pa - Mama ü\r\n"
    "    вода - water\r\n"
    "    Кляъ - 3 cat\r\n"
    "    Зжчщ - x\r\n"
    "  5 лёЯ - Э\r\n"
    "\r\n";

class PrintTargetTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The UTF-8 text driver: every font code as the UTF-8 of its letter.
        std::map<int, std::string> utf8;
        for (int code = 209; code <= 255; ++code) utf8[code] = fontLetters[code - 209];
        LoadDriver(utf8);
        WriteFile("RLIST.B1", ListFileBytes(4, "", russianPairs));
    }
    void TearDown() override {
        unsetenv("KWENDRIX_LPT4");
        PrintTest::TearDown();
    }
    // A program on PATH for this test only.
    void PutOnPath(const std::string& name, const std::string& script) {
        std::filesystem::create_directories(dir / "bin");
        WriteFile("bin/" + name, "#!/bin/sh\n" + script + "\n");
        chmod((dir / "bin" / name).c_str(), 0755);
        oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
        pathChanged = true;
    }
    void RestorePath() {
        if (pathChanged) setenv("PATH", oldPath.c_str(), 1);
        pathChanged = false;
    }
    ~PrintTargetTest() override { RestorePath(); }

    std::string oldPath;
    bool pathChanged = false;
};

TEST_F(PrintTargetTest, AFileAndACommandGetUtf8TextWithRussianWordsInOneScript) {
    struct Case {
        const char* what;
        std::string port;   // the value of KWENDRIX_LPT1
    };
    const Case cases[] = {
        {"a regular file", (dir / "PRINTER.OUT").string()},
        {"a command", "|cat > '" + (dir / "PRINTER.OUT").string() + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "PRINTER.OUT");
        UsePrinter(c.port);
        StartScriptedScreen();
        QueueKeys(PickList("RLIST.B1"));
        PrintList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Printout(), russianText);
        EXPECT_EQ(RowTrimmed(2), "5 entries printed.");
    }
}

TEST_F(PrintTargetTest, ADriverThatTransliteratesGivesAFileAndACommandItsOwnLatinLetters) {
    // The Russian letters of the list in the plain text printer's transliteration.
    ClearPrinterSequences();
    LoadDriver({{0xEF, "m"}, {0xE6, "v"}, {0xE8, "d"}, {0xEE, "l"}, {0xFC, "ya"}, {0xF7, "\""}, {0xE9, "zh"},
                {0xF3, "ch"}, {0xF6, "shch"}, {0xE4, "Ya"}, {0xE0, "E"}});
    // Look-alikes stay the Latin letters they are; the translations are text as before.
    const std::string latinText =
        "RLIST.B1 7-3-1996 14:05\r\n"
        "\r\n"
        "    mama pa - Mama ü\r\n"
        "    voda - water\r\n"
        "    Klya\" - 3 cat\r\n"
        "    3zhchshch - x\r\n"
        "  5 lëYa - Э\r\n"
        "\r\n";
    const std::string ports[] = {(dir / "PRINTER.OUT").string(), "|cat > '" + (dir / "PRINTER.OUT").string() + "'"};
    for (const std::string& port : ports) {
        SCOPED_TRACE(port);
        std::filesystem::remove(dir / "PRINTER.OUT");
        UsePrinter(port);
        StartScriptedScreen();
        QueueKeys(PickList("RLIST.B1"));
        PrintList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Printout(), latinText);
        EXPECT_EQ(RowTrimmed(2), "5 entries printed.");
    }
}

TEST_F(PrintTargetTest, APortWithoutItsDeviceIsThePrintSpooler) {
    // LPT4's default device; a machine that has one is no place for this test.
    if (std::filesystem::exists("/dev/lp3")) GTEST_SKIP() << "/dev/lp3 exists";
    PutOnPath("lp", "exec cat > '" + (dir / "SPOOLED.TXT").string() + "'");
    printerPort = "LPT4";
    QueueKeys(PickList("RLIST.B1"));
    PrintList();
    RestorePath();
    EXPECT_EQ(KeysLeft(), 0u);
    EXPECT_EQ(ReadFile("SPOOLED.TXT"), russianText);
    EXPECT_EQ(RowTrimmed(2), "5 entries printed.");
}

TEST_F(PrintTargetTest, ACommandThatFailsIsAPrinterFailureAndTryAgainPrintsItAllAgain) {
    const std::string log = (dir / "TRIES").string();
    UsePrinter("|cat >> '" + log + "'; exit 3");
    QueueKeys(PickList("RLIST.B1") + "R" + "S");
    PrintList();
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectTriedAgainThenStopped(2, "5 entries printed.");
    EXPECT_EQ(ReadFile("TRIES"), russianText + russianText);
    EXPECT_EQ(firstBlock->next, nullptr);
}

TEST_F(PrintTargetTest, APipeWhoseReaderGoesAwayIsAPrinterFailureNotTheEndOfTheProgram) {
    // A list longer than a pipe holds, so the printout cannot all wait in the pipe.
    const std::string listBytes = ListFileBytes(2, "", NumberedPairs(5000));
    WriteFile("LONG.KX", listBytes);
    ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0644), 0);
    int reader = open((dir / "PIPE").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The reader takes the first 100 bytes and goes away. Until the trainer opens the pipe
        // a read finds no writer and returns nothing.
        std::string got;
        char chunk[100];
        for (int tries = 0; got.size() < 100 && tries < 10000; ++tries) {
            ssize_t n = read(reader, chunk, 100 - got.size());
            if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
            else usleep(1000);
        }
        int out = open((dir / "READ").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t written = write(out, got.data(), got.size());
        _exit(written == static_cast<ssize_t>(got.size()) ? 0 : 1);
    }
    close(reader);   // the child holds the pipe's only reading end
    UsePrinter((dir / "PIPE").string());
    QueueKeys(PickList("LONG.KX") + "R" + "S");
    PrintList();
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(KeysLeft(), 0u);
    // Try again fails again, stop returns to the menu; the program is still here to say so.
    ExpectTriedAgainThenStopped(RowOf("Printer not ready."), "5000 entries printed.");
    EXPECT_EQ(ReadFile("READ"), "LONG.KX 7-3-1996 14:05\r\n\r\n    w1 - t1\r\n    w2 - t2\r\n    w3 - t3\r\n"
                                "    w4 - t4\r\n  5 w5 - t5\r\n    w6 - ");
    EXPECT_EQ(ReadFile("LONG.KX"), listBytes);
    EXPECT_EQ(firstBlock->next, nullptr);
}

TEST_F(PrintTargetTest, APrinterThatStopsTakingBytesIsNotReadyInsteadOfAHang) {
    WriteFile("LONG.KX", ListFileBytes(2, "", NumberedPairs(5000)));
    ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0644), 0);
    // A reader that never reads: once the pipe is full the printer takes nothing more.
    int reader = open((dir / "PIPE").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    UsePrinter((dir / "PIPE").string());
    printerStallMilliseconds = 100;
    QueueKeys(PickList("LONG.KX") + "R" + "S");
    PrintList();
    printerStallMilliseconds = 30000;
    close(reader);
    EXPECT_EQ(KeysLeft(), 0u);
    ExpectTriedAgainThenStopped(RowOf("Printer not ready."), "5000 entries printed.");
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

TEST_F(PrintTargetTest, ASerialLineGetsTheBytesUnchangedAndItsModesBack) {
    PrinterPty pty;
    ASSERT_FALSE(pty.path.empty());
    const termios before = pty.Modes();
    ClearPrinterSequences();
    LoadDriver({{0xE6, "<\n>"}, {0xEF, "\r\n"}});   // sequences with line ends of their own
    WriteFile("L.KX", ListFileBytes(4, "", {{"\xE6\xEF", "x"}}));
    UsePrinter(pty.path);
    QueueKeys(PickList("L.KX"));
    PrintList();
    EXPECT_EQ(pty.Received(), "L.KX 7-3-1996 14:05\r\n\r\n    <\n>\r\n - x\r\n\r\n");
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    EXPECT_EQ(RowTrimmed(2), "1 entries printed.");
}

TEST_F(PrintTargetTest, ASerialLineIsRawWhilePrintingAtItsOwnSpeedAndGivenBackAtAStop) {
    PrinterPty pty;
    ASSERT_FALSE(pty.path.empty());
    const termios before = pty.Modes();
    WriteFile("L.KX", ListFileBytes(2, "", {{"abc", "x"}}));
    UsePrinter(pty.path);
    faults.writeBytesLeft = 10;   // the header fails: the trainer waits for try again or stop
    QueueKeys(PickList("L.KX"));
    EXPECT_THROW(PrintList(), KeysExhausted);
    const termios during = pty.Modes();
    EXPECT_EQ(during.c_oflag & OPOST, 0u);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & (ICRNL | INLCR | IGNCR), 0u);
    EXPECT_EQ(cfgetospeed(&during), static_cast<speed_t>(B9600));
    EXPECT_EQ(during.c_cflag, before.c_cflag);
    // The program's end (here the test's fresh start) gives the line back as it was.
    CloseAllFiles();
    EXPECT_TRUE(SameModes(pty.Modes(), before));
}

struct CutCase {
    const char* what;
    std::string before;   // what the printer file holds before the printout
    bool newLine;         // whether the printout starts with a line end of its own
};

const CutCase cutCases[] = {
    {"an empty file", "", false},
    {"after a complete printout", "E.KX 7-3-1996 14:05\r\n\r\n\r\n", false},
    {"after a printout stopped inside a line", "E.KX 7-3-1996 14:05\r\n\r\n    ab", true},
    {"after other text without a line end", "notes", true},
};

TEST_F(PrintTargetTest, APrintoutAfterOneStoppedInsideALineStartsOnANewLine) {
    WriteFile("L.KX", ListFileBytes(2, "", {{"w", "t"}}));
    const std::string printout = "L.KX 7-3-1996 14:05\r\n\r\n    w - t\r\n\r\n";
    for (const CutCase& c : cutCases) {
        SCOPED_TRACE(c.what);
        WriteFile("PRINTER.OUT", c.before);
        StartScriptedScreen();
        QueueKeys(PickList("L.KX"));
        PrintList();
        EXPECT_EQ(KeysLeft(), 0u);
        EXPECT_EQ(Printout(), c.before + (c.newLine ? "\r\n" : "") + printout);
    }
}

TEST_F(PrintTargetTest, ADeviceStoppedInsideALineStartsTheNextPrintoutOnANewLine) {
    PrinterPty pty;
    ASSERT_FALSE(pty.path.empty());
    WriteFile("L.KX", ListFileBytes(2, "", {{"abc", "x"}}));
    UsePrinter(pty.path);
    const std::string printout = "L.KX 7-3-1996 14:05\r\n\r\n    abc - x\r\n\r\n";
    faults.writeBytesLeft = 30;   // stops inside the line of the pair
    QueueKeys(PickList("L.KX") + "S");
    PrintList();
    EXPECT_EQ(pty.Received(), printout.substr(0, 30));
    faults.writeBytesLeft = -1;
    QueueKeys(PickList("L.KX"));
    PrintList();
    EXPECT_EQ(pty.Received(), "\r\n" + printout);
    // A complete printout leaves the next one as it is.
    QueueKeys(PickList("L.KX"));
    PrintList();
    EXPECT_EQ(pty.Received(), printout);
}

}  // namespace
